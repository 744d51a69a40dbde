/*
 * Runs X11WindowList against a private Xvfb server whose window properties the test sets itself.
 * XServer starts the server and creates windows, manage() publishes the client list and the active
 * window, and Session points the environment at that display. X11WindowList then reports the
 * active process and counts windows per process. An empty optional means that nothing is known,
 * which differs from a count of 0.
 */
#include "PlatformX11/X11WindowList.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace {

// A private X server, with the test playing the window manager: it publishes the root
// properties a window manager keeps up to date.
class XServer
{
public:
    // Each step that fails returns early and leaves m_atoms false, so ready() covers the whole
    // start-up and the tests must check it before creating windows.
    XServer()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // -displayfd 1: the server picks a free display and writes its number on stdout.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("320x200x24")});
        m_server.start();
        if (!m_server.waitForStarted(10000))
            return;
        // Also stops waiting when the server has exited, so a failed start does not cost the full
        // ten seconds. The outcome needs no check here, because a missing number is caught below.
        [[maybe_unused]] const bool answered = QTest::qWaitFor([this] { return m_server.canReadLine() || m_server.state() != QProcess::Running; }, 10000);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return;
        m_display = ":" + number;
        m_xcb = xcb_connect(m_display.constData(), &m_screen);
        if (xcb_connection_has_error(m_xcb))
            return;
        // Resolves the atoms that the later property calls depend on and fills in the screen list
        // used by window().
        m_atoms = xcb_ewmh_init_atoms_replies(&m_ewmh, xcb_ewmh_init_atoms(m_xcb, &m_ewmh), nullptr);
    }

    ~XServer()
    {
        // The atoms' data is wiped while the connection is still open, and the server is killed
        // last. A connection that came up with an error is still disconnected, as xcb requires.
        if (m_atoms)
            xcb_ewmh_connection_wipe(&m_ewmh);
        if (m_xcb)
            xcb_disconnect(m_xcb);
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    bool ready() const { return m_atoms; }
    QByteArray display() const { return m_display; }

    // Creates a window without mapping it; with no pid given, the window carries no process
    // property at all.
    xcb_window_t window(std::optional<uint32_t> pid)
    {
        const xcb_screen_t *screen = m_ewmh.screens[m_screen];
        const xcb_window_t id = xcb_generate_id(m_xcb);
        xcb_create_window(m_xcb, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        if (pid)
            xcb_ewmh_set_wm_pid(&m_ewmh, id, *pid);
        xcb_flush(m_xcb);
        return id;
    }

    // Replaces both root properties as a window manager would. Creating a window does not list it,
    // so it stays unmanaged until it is named here.
    void manage(std::vector<xcb_window_t> clients, xcb_window_t active)
    {
        xcb_ewmh_set_client_list(&m_ewmh, m_screen, uint32_t(clients.size()), clients.data());
        xcb_ewmh_set_active_window(&m_ewmh, m_screen, active);
        xcb_aux_sync();
    }

private:
    // Waits for a reply that is then thrown away. The server handles a connection's requests in
    // order, so once this one is answered the properties before it are in place for readers on
    // other connections.
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(m_xcb, xcb_get_input_focus(m_xcb), nullptr)); }

    QProcess m_server;
    QByteArray m_display;
    xcb_connection_t *m_xcb = nullptr;
    xcb_ewmh_connection_t m_ewmh {};
    int m_screen = 0;
    bool m_atoms = false;
};

// Sets the session's variables for one test and puts them back afterwards.
class Session
{
public:
    Session(const QByteArray &display, const char *wayland)
    {
        // The old values are saved before the first change below.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            m_saved.append({name, qgetenv(name)});
        qputenv("DISPLAY", display);
        qunsetenv("XDG_SESSION_TYPE");
        if (wayland)
            qputenv("WAYLAND_DISPLAY", wayland);
        else
            qunsetenv("WAYLAND_DISPLAY");
    }
    ~Session()
    {
        for (const auto &[name, value] : m_saved) {
            // qgetenv() gives an empty array for an unset variable, so an empty value is restored
            // by unsetting.
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    QList<std::pair<const char *, QByteArray>> m_saved;
};

} // namespace

TEST(X11WindowList, ReadsTheActiveProcessAndCountsItsManagedWindows)
{
    XServer x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    const xcb_window_t first = x.window(4242);
    const xcb_window_t second = x.window(4242);
    const xcb_window_t other = x.window(77);
    const xcb_window_t anonymous = x.window(std::nullopt);
    const xcb_window_t unmanaged = x.window(4242);
    Q_UNUSED(unmanaged);

    // Declared between the server and the list: the list sees the private display from its
    // construction on, and is destroyed before the variables are restored and the server is
    // killed.
    Session session(x.display(), nullptr);
    X11WindowList windows;
    EXPECT_EQ(windows.frontmostPid(), std::nullopt) << "no window manager has published anything yet";
    EXPECT_EQ(windows.windowCount(4242), std::nullopt);

    x.manage({first, other, second, anonymous}, second);
    EXPECT_EQ(windows.frontmostPid(), pid_t(4242));
    // Three windows carry pid 4242, but the unmanaged one is not in the client list.
    EXPECT_EQ(windows.windowCount(4242), 2) << "only managed windows count";
    EXPECT_EQ(windows.windowCount(77), 1);
    // The list is now known, so a process without windows gives 0 and not an empty optional.
    EXPECT_EQ(windows.windowCount(5), 0);

    x.manage({other}, anonymous);
    EXPECT_EQ(windows.frontmostPid(), std::nullopt) << "the active window names no process";
    EXPECT_EQ(windows.windowCount(4242), 0) << "its last window closed";
}

TEST(X11WindowList, KnowsNothingOnWaylandOrWithoutADisplay)
{
    XServer x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    const xcb_window_t window = x.window(4242);
    x.manage({window}, window);

    // The first display works and has a window published, so there the Wayland variable alone must
    // silence the answer. The others have no display named, and a display that no server is
    // expected to answer.
    const struct
    {
        QByteArray display;
        const char *wayland;
    } cases[] = {{x.display(), "wayland-0"}, {QByteArray(), nullptr}, {":999", nullptr}};
    for (const auto &c : cases) {
        Session session(c.display, c.wayland);
        X11WindowList windows;
        EXPECT_EQ(windows.frontmostPid(), std::nullopt) << c.display.constData();
        EXPECT_EQ(windows.windowCount(4242), std::nullopt) << c.display.constData();
    }
}
