#include "Platform/Preferences.h"

#include "Platform/AppPaths.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcPreferences, "ai.kelvo.preferences")

struct Damage
{
    QString reason;
    // A regular file of ours within the size, only not INI: QSettings may read it.
    bool readable = false;
};

// What keeps the file from serving as preferences; none when it can or is missing.
std::optional<Damage> damage(const QString &path)
{
    const auto bytes = RegularFile::read(path, {.maxBytes = Preferences::maxFileBytes});
    if (!bytes) {
        if (bytes.error().reason() == FileError::Reason::missing)
            return std::nullopt;
        return Damage {bytes.error().description()};
    }
    // QSettings escapes every control character it writes: a NUL byte is damage.
    if (bytes->contains('\0'))
        return Damage {QStringLiteral("NUL bytes in the text"), true};
    if (QSettings(path, QSettings::IniFormat).status() == QSettings::FormatError)
        return Damage {QStringLiteral("not INI text"), true};
    return std::nullopt;
}

// The file QSettings may use: `path`, once an unreadable file there is set aside; none
// when the preferences must live in memory.
std::optional<QString> usableFile(const QString &path)
{
    const std::optional<Damage> found = damage(path);
    if (!found)
        return path;
    try {
        const std::optional<QString> aside = UnreadableFile::setAside(path);
        qCWarning(lcPreferences).noquote() << "the preferences file" << path << "was unreadable (" + found->reason
                                           << "); it was kept as" << aside.value_or(QString());
        return path;
    } catch (const std::exception &error) {
        qCWarning(lcPreferences).noquote() << "the unreadable preferences file" << path
                                           << "could not be set aside:" << error.what();
    }
    // A FIFO would block QSettings, a device or a link out of our folders would be
    // replaced: the preferences then live in memory, and every save fails visibly.
    return found->readable ? std::optional(path) : std::nullopt;
}

// Takes the permissions of the group and others off the file at `path` (a link is not
// followed): what it allows its owner stays, a stricter mode too. A file with another name (a
// hard link to a file of the user's) is replaced by a copy for the user alone, never narrowed
// in place: the other name keeps its mode.
void narrowToOwner(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int file = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return;
    const auto closeFile = qScopeGuard([file] { ::close(file); });
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || !(status.st_mode & (S_IRWXG | S_IRWXO)))
        return;
    if (status.st_nlink == 1) {
        ::fchmod(file, status.st_mode & 07700);
        return;
    }
    const auto contents = RegularFile::read(path, {.maxBytes = Preferences::maxFileBytes});
    if (!contents)
        return;
    if (const auto copied = AtomicFile::writeWithMode(path, *contents, AtomicFile::ownerOnly); !copied)
        qCWarning(lcPreferences).noquote() << "the preferences file" << path
                                           << "has another name and could not be copied for the user alone:"
                                           << copied.error().description();
}

} // namespace

std::unique_ptr<QSettings> Preferences::open()
{
    return std::make_unique<QSettings>(usableFile(AppPaths::preferencesFile()).value_or(QString()),
                                       QSettings::IniFormat);
}

void Preferences::keepOwnerOnly()
{
    const QString file = AppPaths::preferencesFile();
    const QString folder = QFileInfo(file).absolutePath();
    if (!Folders::create(folder, FolderAccess::ownerOnly))
        return;
    Folders::narrow(folder, FolderAccess::ownerOnly);
    RegularFile::createOwnerOnly(file);
    narrowToOwner(file);
}

std::unique_ptr<QSettings> Preferences::openLegacy()
{
    return std::make_unique<QSettings>(usableFile(AppPaths::legacyPreferencesFile()).value_or(QString()),
                                       QSettings::IniFormat);
}

QFuture<void> Preferences::saveInBackground(const QSettings &settings, QThreadPool &pool)
{
    return QtConcurrent::run(&pool, [file = settings.fileName(), format = settings.format()] {
        QSettings(file, format).sync();
    });
}
