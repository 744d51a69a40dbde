#include "Platform/Preferences.h"

#include "Platform/AppPaths.h"
#include "Platform/Folders.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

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

// Takes the permissions of the group and others off the folder or regular file at `path`
// (a link is not followed): what it allows its owner stays, a stricter mode too.
void narrowToOwner(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(encoded.constData(), &status) == 0 && (S_ISDIR(status.st_mode) || S_ISREG(status.st_mode))
        && status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)))
        ::chmod(encoded.constData(), status.st_mode & 07700);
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
    narrowToOwner(folder);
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
