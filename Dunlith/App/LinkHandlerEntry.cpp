/*
 * Registers the running program as the desktop's handler for its link scheme by writing a desktop
 * entry file. The install step builds the whole text from the program's path, compares it with the
 * file in place, and writes only when needed. The Exec value passes through two layers: quoting
 * for the command line first, then escaping for the key file.
 */
#include "App/LinkHandlerEntry.h"

#include "Platform/AppPaths.h"
#include "Platform/ChildProcess.h"
#include "Platform/RegularFile.h"
#include "Platform/DesktopEntry.h"
#include "Platform/Folders.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>

QString LinkHandlerEntry::execLine(const QString &executable)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool quote = std::any_of(executable.cbegin(), executable.cend(),
                                   [](QChar c) { return reserved.contains(c); });
    // Only the unquoted branch doubles percent signs here, since % starts a field code in Exec:
    // /opt/a%b becomes /opt/a%%b, and the finished line /opt/a%%b %u.
    const QString program = quote ? DesktopEntry::execLine({executable})
                                  : QString(executable).replace(QLatin1Char('%'), QStringLiteral("%%"));
    return program + QStringLiteral(" %u");
}

std::optional<QByteArray> LinkHandlerEntry::contents(const QString &executable)
{
    const std::optional<QString> exec = DesktopEntry::escapeValue(execLine(executable));
    if (!exec)
        return std::nullopt;
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kelvo AI\n"
                          "Comment=Claude accounts, project memory and usage\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "Categories=Development;\n"
                          "MimeType=x-scheme-handler/claude;\n")
        .arg(*exec)
        .toUtf8();
}

namespace {

// The entry holds a few lines; a larger file is none of ours.
constexpr qint64 maxEntryBytes = 64 * 1024;

} // namespace

tl::expected<void, KelvoError> LinkHandlerEntry::install(const QString &id, const QString &executable)
{
    const std::optional<QByteArray> text = contents(executable);
    if (!text) {
        return tl::make_unexpected(KelvoError(
            QStringLiteral("The program's path “%1” can't be written into a desktop entry.").arg(executable)));
    }
    const QString folder = AppPaths::desktopEntriesFolder();
    const QString path = folder + QLatin1Char('/') + id;
    // A matching text is not enough: an entry that others may change is written again even when
    // its content is already right.
    if (RegularFile::read(path, {.maxBytes = maxEntryBytes}) == *text && !DesktopEntry::othersMayChange(path))
        return {};
    if (auto created = Folders::create(folder, FolderAccess::ownerWritesOnly); !created)
        return created;
    if (auto written = DesktopEntry::write(path, *text); !written)
        return written;
    // The cache refresh is best effort. Without the tool it is skipped, and its outcome is not
    // looked at, so a written entry counts as success either way.
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!update.isEmpty())
        ChildProcess::run(update, {folder}, std::chrono::seconds(30));
    return {};
}
