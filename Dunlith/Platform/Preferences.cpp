#include "Platform/Preferences.h"

#include "Platform/AppPaths.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableFile.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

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

std::unique_ptr<QSettings> openFile(const QString &path)
{
    const std::optional<Damage> found = damage(path);
    if (!found)
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    try {
        const std::optional<QString> aside = UnreadableFile::setAside(path);
        qCWarning(lcPreferences).noquote() << "the preferences file" << path << "was unreadable (" + found->reason
                                           << "); it was kept as" << aside.value_or(QString());
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    } catch (const std::exception &error) {
        qCWarning(lcPreferences).noquote() << "the unreadable preferences file" << path
                                           << "could not be set aside:" << error.what();
    }
    // A FIFO would block QSettings, a device or a link out of our folders would be
    // replaced: the preferences then live in memory, and every save fails visibly.
    return std::make_unique<QSettings>(found->readable ? path : QString(), QSettings::IniFormat);
}

} // namespace

std::unique_ptr<QSettings> Preferences::open()
{
    return openFile(AppPaths::preferencesFile());
}

std::unique_ptr<QSettings> Preferences::openLegacy()
{
    return openFile(AppPaths::legacyPreferencesFile());
}

QFuture<void> Preferences::saveInBackground(const QSettings &settings, QThreadPool &pool)
{
    return QtConcurrent::run(&pool, [file = settings.fileName(), format = settings.format()] {
        QSettings(file, format).sync();
    });
}
