#pragma once

#include <optional>
#include <sys/types.h>

// What the window-close watcher asks of the window system. Every answer may be unknown:
// no display, a session whose windows cannot be listed, a property that cannot be read.
class WindowList
{
public:
    virtual ~WindowList() = default;

    // The process that owns the active window.
    virtual std::optional<pid_t> frontmostPid() = 0;
    // How many top-level windows the process has (0 included).
    virtual std::optional<int> windowCount(pid_t pid) = 0;
};
