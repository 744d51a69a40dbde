#pragma once

#include <QString>

#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace KelvoTest {

// A user and group other than the one running the test.
struct OtherUser
{
    uid_t uid;
    gid_t gid;
};

// "nobody", whom a test running as root can give files to and become; none when the test
// does not run as root, since only root can do either.
inline std::optional<OtherUser> otherUser()
{
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        return std::nullopt;
    return OtherUser {nobody->pw_uid, nobody->pw_gid};
}

// While it lives, a test that runs as root acts as "nobody", for whom permissions hold as
// for any user (root passes every permission check); a test that does not run as root
// already acts as such a user. The effective ids change for the whole process.
class ActingUnprivileged
{
public:
    ActingUnprivileged()
    {
        if (const auto other = otherUser()) {
            m_switched = ::setegid(other->gid) == 0 && ::seteuid(other->uid) == 0;
        }
    }
    ~ActingUnprivileged()
    {
        if (m_switched) {
            [[maybe_unused]] const int user = ::seteuid(0);
            [[maybe_unused]] const int group = ::setegid(0);
        }
    }
    ActingUnprivileged(const ActingUnprivileged &) = delete;
    ActingUnprivileged &operator=(const ActingUnprivileged &) = delete;

private:
    bool m_switched = false;
};

} // namespace KelvoTest
