#pragma once

#include "Platform/FileError.h"

#include <QString>

#include <tl/expected.hpp>

// Brings what was written to a file, or done in a folder (an entry created, renamed or
// removed), onto the disk, so that it survives a power cut.
class DiskSync
{
public:
    DiskSync() = delete;

    // fsync(2) of the file or folder at `path`; the system's refusal otherwise.
    static tl::expected<void, FileError> sync(const QString &path);
};
