#pragma once

#include "Base/KelvoError.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

#include <tl/expected.hpp>

// Replaces a file's contents all at once: the bytes go to a temporary file beside the
// target, which is flushed and renamed over it, so readers see the old file or the new
// one, never half of it. A symbolic link is written through (its target is replaced and
// the link stays); an existing file keeps its permissions.
class AtomicFile
{
public:
    AtomicFile() = delete;

    // Nothing on success, otherwise what went wrong (the target is left as it was then).
    // `newFileMode`, when given, is applied to a file that does not exist yet before its
    // first byte is written (0600 for files that hold secrets).
    static tl::expected<void, KelvoError> write(const QString &path, const QByteArray &bytes,
                         std::optional<QFileDevice::Permissions> newFileMode = std::nullopt);

    // As write(), but the file has exactly `mode` from before its first byte, also when it
    // replaces an older file with other permissions (files that hold secrets).
    static tl::expected<void, KelvoError> writeWithMode(const QString &path, const QByteArray &bytes,
                                                        QFileDevice::Permissions mode);

    // The file that a write to `path` really replaces: symbolic links followed.
    static QString resolvedTarget(const QString &path);

    static constexpr QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;
};
