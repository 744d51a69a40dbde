#pragma once

#include "Platform/WindowList.h"

#include <memory>

// Window facts from an X11 window manager through the EWMH root properties: the active
// window (_NET_ACTIVE_WINDOW), the managed windows (_NET_CLIENT_LIST) and each one's
// process (_NET_WM_PID). On a Wayland session, without a display, or when the window
// manager does not publish these properties, every answer is unknown.
class X11WindowList : public WindowList
{
public:
    X11WindowList();
    ~X11WindowList() override;

    std::optional<pid_t> frontmostPid() override;
    std::optional<int> windowCount(pid_t pid) override;

    // Whether the desktop session is a Wayland one (its native windows are not listed
    // on the X display, even where one exists).
    static bool isWaylandSession();

private:
    struct Connection;
    // Connects on first use; nothing when there is no usable display.
    Connection *connection();

    std::unique_ptr<Connection> m_connection;
    bool m_tried = false;
};
