/*
 * Makes folders with a bounded mode and takes excess permissions off existing ones, both with the
 * bits of modeOf(). create() climbs to the nearest existing parent and makes the missing folders
 * on the way back. narrow() can only clear bits, and reports no failure.
 */
#include "Platform/Folders.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::filesystem::perms modeOf(FolderAccess access)
{
    using std::filesystem::perms;
    switch (access) {
    case FolderAccess::ownerWritesOnly:
        break;
    case FolderAccess::ownerOnly:
        return perms::owner_all;
    }
    // 0777 without 0022 is 0755.
    return perms::all & ~(perms::group_write | perms::others_write);
}

// Each missing folder of the path, outermost first, made with `mode` (less the umask) from
// its first moment: no other user catches it open while it is made.
void createWithMode(const std::filesystem::path &path, std::filesystem::perms mode, std::error_code &error)
{
    if (std::filesystem::is_directory(path, error) || path == path.parent_path())
        return;
    // A missing folder may have set the error, yet it is the normal case here.
    error.clear();
    if (path.has_parent_path())
        createWithMode(path.parent_path(), mode, error);
    if (error)
        return;
    if (::mkdir(path.c_str(), mode_t(mode)) == 0)
        return;
    const int made = errno;
    // Made by another program meanwhile.
    std::error_code ignored;
    // Also the way a trailing slash ends well: "a/b/" has the parent "a/b", which is made first,
    // and mkdir then finds "a/b/" there.
    if (made == EEXIST && std::filesystem::is_directory(path, ignored))
        return;
    error = std::error_code(made, std::generic_category());
}

} // namespace

tl::expected<void, KelvoError> Folders::create(const QString &path, FolderAccess access)
{
    std::error_code error;
    createWithMode(std::filesystem::path(QFile::encodeName(path).toStdString()).lexically_normal(), modeOf(access),
                   error);
    if (!error)
        return {};
    return tl::make_unexpected(KelvoError(QCoreApplication::translate("Folders", "Couldn't create the folder “%1”: %2")
                                              .arg(path, QString::fromLocal8Bit(error.message()))));
}

void Folders::narrow(const QString &path, FolderAccess access)
{
    // Held open, so that the check and the change below reach the same folder even if the path is
    // renamed meanwhile.
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat status {};
    const mode_t allowed = S_IRWXU | (mode_t(modeOf(access)) & (S_IRWXG | S_IRWXO));
    // With 0755 allowed, 02775 has the excess bit 0020 and becomes 02755, its setgid bit kept;
    // 0700 has no excess and is left alone.
    if (::fstat(folder, &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & 0777 & ~allowed) != 0)
        ::fchmod(folder, status.st_mode & 07777 & (allowed | ~mode_t(0777)));
    ::close(folder);
}
