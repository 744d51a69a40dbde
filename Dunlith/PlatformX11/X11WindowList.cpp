/*
 * Answers both window questions over one xcb connection, which connection() opens on the first
 * query and m_connection then keeps. A query that gets null from it, or whose EWMH request fails,
 * returns nullopt, so callers can tell "unknown" from a real answer such as 0 windows.
 */
#include "PlatformX11/X11WindowList.h"

#include <QList>
#include <QtGlobal>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

struct X11WindowList::Connection
{
    xcb_connection_t *xcb = nullptr;
    xcb_ewmh_connection_t ewmh {};
    int screen = 0;
    bool atoms = false;

    ~Connection()
    {
        // Wiped only if the atoms were loaded, and before the connection they were set up on is
        // closed.
        if (atoms)
            xcb_ewmh_connection_wipe(&ewmh);
        if (xcb)
            xcb_disconnect(xcb);
    }

    bool usable() const { return xcb && atoms && !xcb_connection_has_error(xcb); }
};

X11WindowList::X11WindowList() = default;
X11WindowList::~X11WindowList() = default;

bool X11WindowList::isWaylandSession()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

X11WindowList::Connection *X11WindowList::connection()
{
    if (!m_tried) {
        // Set before the attempt, so a failed one is not repeated: later calls skip this block and
        // find m_connection null.
        m_tried = true;
        if (isWaylandSession() || qEnvironmentVariableIsEmpty("DISPLAY"))
            return nullptr;
        auto connection = std::make_unique<Connection>();
        connection->xcb = xcb_connect(nullptr, &connection->screen);
        // xcb_connect returns a non-null object even on failure, so the error has to be asked for;
        // the destructor then disconnects that object.
        if (xcb_connection_has_error(connection->xcb))
            return nullptr;
        xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(connection->xcb, &connection->ewmh);
        connection->atoms = cookies && xcb_ewmh_init_atoms_replies(&connection->ewmh, cookies, nullptr);
        if (connection->atoms)
            m_connection = std::move(connection);
    }
    // A connection that broke after setup gives null from here on and is not reopened, since
    // m_tried stays true.
    return m_connection && m_connection->usable() ? m_connection.get() : nullptr;
}

std::optional<pid_t> X11WindowList::frontmostPid()
{
    Connection *c = connection();
    if (!c)
        return std::nullopt;
    xcb_window_t active = XCB_WINDOW_NONE;
    if (!xcb_ewmh_get_active_window_reply(&c->ewmh, xcb_ewmh_get_active_window(&c->ewmh, c->screen), &active, nullptr)
        || active == XCB_WINDOW_NONE)
        return std::nullopt;
    uint32_t pid = 0;
    // A window without a readable process id has an unknown owner, which is not the same as
    // process 0.
    if (!xcb_ewmh_get_wm_pid_reply(&c->ewmh, xcb_ewmh_get_wm_pid(&c->ewmh, active), &pid, nullptr) || pid == 0)
        return std::nullopt;
    return pid_t(pid);
}

std::optional<int> X11WindowList::windowCount(pid_t pid)
{
    Connection *c = connection();
    if (!c)
        return std::nullopt;
    xcb_ewmh_get_windows_reply_t clients {};
    if (!xcb_ewmh_get_client_list_reply(&c->ewmh, xcb_ewmh_get_client_list(&c->ewmh, c->screen), &clients, nullptr))
        return std::nullopt;
    // All requests first, then the replies: one round trip for the whole list.
    QList<xcb_get_property_cookie_t> cookies;
    cookies.reserve(clients.windows_len);
    for (uint32_t i = 0; i < clients.windows_len; ++i)
        cookies.append(xcb_ewmh_get_wm_pid(&c->ewmh, clients.windows[i]));
    // The requests already carry the window ids, so the list can be freed before the replies are
    // read.
    xcb_ewmh_get_windows_reply_wipe(&clients);
    int count = 0;
    for (const xcb_get_property_cookie_t &cookie : std::as_const(cookies)) {
        uint32_t owner = 0;
        // Windows whose process cannot be read are left out: owners 10, 10, 7 and one unreadable
        // give 2 for pid 10.
        if (xcb_ewmh_get_wm_pid_reply(&c->ewmh, cookie, &owner, nullptr) && pid_t(owner) == pid)
            ++count;
    }
    // A connection lost on the way answers every request with nothing, not with 0.
    if (xcb_connection_has_error(c->xcb))
        return std::nullopt;
    return count;
}
