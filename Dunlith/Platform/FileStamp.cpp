/*
 * Turns stat results into stamps that compare field by field; the path and descriptor variants
 * share ofStatus(), so their stamps can be compared with each other.
 */
#include "Platform/FileStamp.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace {

qint64 nanoseconds(const timespec &time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

} // namespace

FileStamp FileStamp::ofStatus(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

std::optional<FileStamp> FileStamp::ofPath(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return ofStatus(info);
}

std::optional<FileStamp> FileStamp::ofDescriptor(int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return ofStatus(info);
}

qint64 FileStamp::nowNs()
{
    // The clock is read in whole milliseconds, so a file changed within the same millisecond can
    // carry a later time than this.
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}
