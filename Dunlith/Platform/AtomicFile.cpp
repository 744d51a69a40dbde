#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString AtomicFile::resolvedTarget(const QString &path)
{
    QFileInfo info(path);
    // Follow a chain of links by hand: canonicalFilePath() is empty for a dangling link,
    // and a link to a file not yet created should still create that file.
    for (int hops = 0; info.isSymLink() && hops < 32; ++hops) {
        QString target = info.symLinkTarget();
        if (target.isEmpty())
            break;
        info = QFileInfo(QDir::cleanPath(target));
    }
    return info.absoluteFilePath();
}

namespace {

enum class ModeRule { keepExisting, always };

tl::expected<void, KelvoError> writeFile(const QString &path, const QByteArray &bytes,
                                         std::optional<QFileDevice::Permissions> mode, ModeRule rule)
{
    const QString target = AtomicFile::resolvedTarget(path);
    const QFileInfo targetInfo(target);
    const bool keepExisting = rule == ModeRule::keepExisting && targetInfo.exists();
    const QFileDevice::Permissions existingMode = keepExisting ? targetInfo.permissions()
                                                               : QFileDevice::Permissions();

    QSaveFile file(target);
    const auto failed = [&file] { return tl::make_unexpected(KelvoError(file.errorString())); };
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (keepExisting) {
        if (!file.setPermissions(existingMode))
            return failed();
    } else if (mode && !file.setPermissions(*mode)) {
        return failed();
    }
    // The bytes may sit in QSaveFile's buffer until now: a failure to write them out (a
    // full disk) shows only here, and commit() would not notice it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const auto error = failed();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return failed();
    return {};
}

} // namespace

tl::expected<void, KelvoError> AtomicFile::write(const QString &path, const QByteArray &bytes,
                                                std::optional<QFileDevice::Permissions> newFileMode)
{
    return writeFile(path, bytes, newFileMode, ModeRule::keepExisting);
}

tl::expected<void, KelvoError> AtomicFile::writeWithMode(const QString &path, const QByteArray &bytes,
                                                        QFileDevice::Permissions mode)
{
    return writeFile(path, bytes, mode, ModeRule::always);
}
