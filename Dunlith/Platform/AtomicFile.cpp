#include "Platform/AtomicFile.h"

#include "Platform/RegularFile.h"

#include <QFileInfo>
#include <QSaveFile>

QString AtomicFile::resolvedTarget(const QString &path)
{
    // A link to a file not yet created still creates that file.
    return RegularFile::linkTarget(path).value_or(QFileInfo(path).absoluteFilePath());
}

namespace {

tl::expected<void, KelvoError> writeFile(const QString &path, const QByteArray &bytes,
                                         std::optional<QFileDevice::Permissions> mode, FileLinks links)
{
    const auto replaceable = RegularFile::replaceableTarget(path, links);
    if (!replaceable)
        return tl::make_unexpected(KelvoError(replaceable.error().description()));
    const QString &target = *replaceable;
    const QFileInfo targetInfo(target);
    const bool keepExisting = targetInfo.exists();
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
                                                const Options &options)
{
    return writeFile(path, bytes, options.newFileMode, options.links);
}

tl::expected<void, KelvoError> AtomicFile::write(const QString &path, const QByteArray &bytes)
{
    return write(path, bytes, Options());
}

