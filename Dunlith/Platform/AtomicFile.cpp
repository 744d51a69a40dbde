#include "Platform/AtomicFile.h"

#include "Platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <utility>

QString AtomicFile::resolvedTarget(const QString &path)
{
    // A link to a file not yet created still creates that file.
    return RegularFile::linkTarget(path).value_or(QFileInfo(path).absoluteFilePath());
}

namespace {

constexpr QFileDevice::Permissions othersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;
constexpr mode_t defaultUmask = 022;

// The process's umask as the kernel reports it: umask(2) reads it only by changing it, which
// every other thread would see meanwhile.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return defaultUmask;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("Umask:"))
            continue;
        bool number = false;
        const uint mask = line.mid(6).trimmed().toUInt(&number, 8);
        return number ? mode_t(mask & 0777) : defaultUmask;
    }
    return defaultUmask;
}

// 0644 less the umask: readable as the user wants, never writable by anyone but the owner.
QFileDevice::Permissions defaultNewFileMode()
{
    const mode_t mode = 0644 & ~currentUmask();
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner}, {S_IRGRP, QFileDevice::ReadGroup},
        {S_IROTH, QFileDevice::ReadOther},
    };
    for (const auto &[bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

tl::expected<void, KelvoError> writeFile(const QString &path, const QByteArray &bytes,
                                         const AtomicFile::Options &options)
{
    const auto replaceable = RegularFile::replaceableTarget(path, options.links);
    if (!replaceable)
        return tl::make_unexpected(KelvoError(replaceable.error().description()));
    const QString &target = *replaceable;
    const QFileInfo targetInfo(target);
    // A new file is born with its mode (QSaveFile would create it as the umask allows and
    // narrow it only later, when another user may hold it open for writing already).
    if (!targetInfo.exists())
        return AtomicFile::writeWithMode(target, bytes, options.newFileMode.value_or(defaultNewFileMode()),
                                         options.links);
    QFileDevice::Permissions existingMode = targetInfo.permissions();
    if (options.existingMode == AtomicFile::ExistingMode::withoutOthersWrite)
        existingMode &= ~othersWrite;

    QSaveFile file(target);
    const auto failed = [&file] { return tl::make_unexpected(KelvoError(file.errorString())); };
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // Created for the owner alone: it is given the old file's mode before its first byte.
    if (!file.setPermissions(existingMode))
        return failed();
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
    return writeFile(path, bytes, options);
}

tl::expected<void, KelvoError> AtomicFile::write(const QString &path, const QByteArray &bytes)
{
    return write(path, bytes, Options());
}

