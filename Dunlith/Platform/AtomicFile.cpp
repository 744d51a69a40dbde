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

tl::expected<void, KelvoError> AtomicFile::write(const QString &path, const QByteArray &bytes,
                                                std::optional<QFileDevice::Permissions> newFileMode)
{
    const QString target = resolvedTarget(path);
    const QFileInfo targetInfo(target);
    const bool existed = targetInfo.exists();
    const QFileDevice::Permissions existingMode = existed ? targetInfo.permissions()
                                                          : QFileDevice::Permissions();

    QSaveFile file(target);
    const auto failed = [&file] { return tl::make_unexpected(KelvoError(file.errorString())); };
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (existed) {
        if (!file.setPermissions(existingMode))
            return failed();
    } else if (newFileMode && !file.setPermissions(*newFileMode)) {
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
