// Starts a program on the X display of $DISPLAY and measures, from outside, how its main
// window answers: when it is mapped and first painted, and the longest time the window
// leaves a _NET_WM_PING unanswered after the window appears and after each key chord it is
// sent. A window answers pings from its event loop, so an unanswered ping is a frozen
// window. Prints one JSON object; see README.md.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The program under measurement; ended when the probe gives up.
pid_t g_program = 0;

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "window_probe: %s\n", message.c_str());
    if (g_program > 0)
        ::kill(g_program, SIGKILL);
    std::exit(1);
}

struct Options
{
    int observeMs = 4000;   // after the first paint
    int settleMs = 3000;    // after each chord
    int timeoutMs = 30000;  // for the window to appear
    int pingEveryMs = 5;
    int moveMs = 600;       // after each step that is not measured
    std::vector<std::string> chords;
    // Visit the knowledge graph after the chords and measure it (graphVisit()).
    bool graph = false;
    // The chord that quits the program at the end (else it gets SIGTERM).
    std::string quitChord;
    // Chords pressed after the graph's visit, measured as the first ones.
    std::vector<std::string> chordsAfterGraph;
    std::vector<char *> program;
};

Options parse(int argc, char **argv)
{
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--observe" && hasValue)
            options.observeMs = std::atoi(argv[++i]);
        else if (arg == "--settle" && hasValue)
            options.settleMs = std::atoi(argv[++i]);
        else if (arg == "--timeout" && hasValue)
            options.timeoutMs = std::atoi(argv[++i]);
        else if (arg == "--move" && hasValue)
            options.moveMs = std::atoi(argv[++i]);
        else if (arg == "--graph")
            options.graph = true;
        else if ((arg == "--keys" || arg == "--keys-after-graph") && hasValue) {
            std::vector<std::string> &chords = arg == "--keys" ? options.chords : options.chordsAfterGraph;
            std::stringstream list(argv[++i]);
            for (std::string chord; std::getline(list, chord, ',');)
                chords.push_back(chord);
        } else if (arg == "--quit" && hasValue)
            options.quitChord = argv[++i];
        else
            fail("unknown argument " + arg);
    }
    for (; i < argc; ++i)
        options.program.push_back(argv[i]);
    if (options.program.empty())
        fail("usage: window_probe [--observe MS] [--settle MS] [--move MS] [--keys ctrl+4,@tab,@type:words,click:X:Y] "
             "[--graph] [--keys-after-graph ctrl+3] [--quit ctrl+q] -- program [args]");
    options.program.push_back(nullptr);
    return options;
}

// The connection, its atoms and the extensions the probe uses.
class Display
{
public:
    Display()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X display");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        clientList = atom("_NET_CLIENT_LIST");
        wmPid = atom("_NET_WM_PID");
        wmProtocols = atom("WM_PROTOCOLS");
        wmPing = atom("_NET_WM_PING");

        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event;
        free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        const xcb_query_extension_reply_t *test = xcb_get_extension_data(m_connection, &xcb_test_id);
        if (!test || !test->present)
            fail("the X server has no XTEST extension");

        // Windows answer a ping on the root window, to those who listen to its structure.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY
            | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~Display() { xcb_disconnect(m_connection); }

    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    uint8_t damageNotify() const { return m_damageEvent + XCB_DAMAGE_NOTIFY; }

    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    }

    std::vector<uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        auto *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 4096), nullptr);
        std::vector<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return values;
    }

    // The managed window that the process with this id owns, if the window manager lists one.
    std::optional<xcb_window_t> windowOf(pid_t pid)
    {
        for (uint32_t window : cardinals(m_root, clientList, XCB_ATOM_WINDOW)) {
            const std::vector<uint32_t> owner = cardinals(window, wmPid, XCB_ATOM_CARDINAL);
            if (!owner.empty() && pid_t(owner.front()) == pid)
                return window;
        }
        return std::nullopt;
    }

    xcb_keycode_t keycode(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
        xcb_keycode_t found = 0;
        if (reply) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int code = 0; code < count && !found; ++code) {
                for (int column = 0; column < reply->keysyms_per_keycode; ++column) {
                    if (syms[code * reply->keysyms_per_keycode + column] == keysym) {
                        found = xcb_keycode_t(setup->min_keycode + code);
                        break;
                    }
                }
            }
        }
        free(reply);
        if (!found)
            fail("no key gives the keysym " + std::to_string(keysym));
        return found;
    }

    xcb_atom_t clientList = XCB_ATOM_NONE;
    xcb_atom_t wmPid = XCB_ATOM_NONE;
    xcb_atom_t wmProtocols = XCB_ATOM_NONE;
    xcb_atom_t wmPing = XCB_ATOM_NONE;

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damageEvent = 0;
};

// The keys that move through a window, by name ("tab"); 0 for another name.
xcb_keysym_t namedKeysym(const std::string &name)
{
    static const std::map<std::string, xcb_keysym_t> keysyms {
        {"tab", 0xff09},  {"return", 0xff0d}, {"space", 0x20},  {"escape", 0xff1b}, {"comma", 0x2c},
        {"down", 0xff54}, {"up", 0xff52},     {"left", 0xff51}, {"right", 0xff53},
    };
    const auto found = keysyms.find(name);
    return found == keysyms.end() ? 0 : found->second;
}

// "ctrl+4" or "shift+tab" as key codes, modifiers first.
std::vector<xcb_keycode_t> chordKeys(Display &display, const std::string &chord)
{
    std::vector<xcb_keycode_t> keys;
    std::stringstream parts(chord);
    for (std::string part; std::getline(parts, part, '+');) {
        if (part == "ctrl")
            keys.push_back(display.keycode(0xffe3)); // Control_L
        else if (part == "shift")
            keys.push_back(display.keycode(0xffe1)); // Shift_L
        else if (const xcb_keysym_t named = namedKeysym(part))
            keys.push_back(display.keycode(named));
        else if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0])))
            keys.push_back(display.keycode(xcb_keysym_t(std::tolower(static_cast<unsigned char>(part[0])))));
        else
            fail("unknown key " + part);
    }
    return keys;
}

void press(Display &display, const std::vector<xcb_keycode_t> &keys)
{
    for (xcb_keycode_t key : keys)
        xcb_test_fake_input(display.connection(), XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        xcb_test_fake_input(display.connection(), XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(display.connection());
}

// A click of the first button at a point of `window` (x, y from its top-left corner).
void click(Display &display, xcb_window_t window, int x, int y)
{
    auto *origin = xcb_translate_coordinates_reply(
        display.connection(), xcb_translate_coordinates(display.connection(), window, display.root(), 0, 0), nullptr);
    if (!origin)
        fail("the window went away");
    xcb_test_fake_input(display.connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, display.root(),
                        int16_t(origin->dst_x + x), int16_t(origin->dst_y + y), 0);
    free(origin);
    xcb_test_fake_input(display.connection(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(display.connection(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(display.connection());
}

// A step of --keys: a chord; "type:some words" (lower-case letters, digits and spaces),
// typed one key after the other; or "click:X:Y", a click at that point of `window`.
void send(Display &display, xcb_window_t window, const std::string &step)
{
    const std::string typed = "type:";
    const std::string clicked = "click:";
    if (step.rfind(clicked, 0) == 0) {
        int x = 0, y = 0;
        if (std::sscanf(step.c_str() + clicked.size(), "%d:%d", &x, &y) != 2)
            fail("a click needs its point: click:X:Y");
        click(display, window, x, y);
    } else if (step.rfind(typed, 0) == 0) {
        for (const char letter : step.substr(typed.size()))
            press(display, chordKeys(display, letter == ' ' ? std::string("space") : std::string(1, letter)));
    } else {
        press(display, chordKeys(display, step));
    }
}

// Follows the screen's changes in the program's window: its first picture (the first change
// after which the window no longer shows the black of a new window), later repaints, and
// pings it again and again, keeping the longest wait for an answer.
class Watch
{
public:
    explicit Watch(Display &display) : m_display(display), m_damage(xcb_generate_id(display.connection()))
    {
        xcb_damage_create(display.connection(), m_damage, display.root(), XCB_DAMAGE_REPORT_LEVEL_DELTA_RECTANGLES);
        // A new damage object reports the whole screen once: that is no paint.
        xcb_damage_subtract(display.connection(), m_damage, XCB_NONE, XCB_NONE);
        free(xcb_get_input_focus_reply(display.connection(), xcb_get_input_focus(display.connection()), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(display.connection()))
            free(event);
    }

    // The program whose end stops the measurement.
    void watchProgram(pid_t program) { m_program = program; }
    xcb_window_t window() const { return m_window; }

    // The window to ping; its area on the screen is where its paints show.
    void follow(xcb_window_t window, int pingEveryMs)
    {
        m_window = window;
        m_pingEvery = pingEveryMs;
        locate();
    }

    struct Phase
    {
        double longestUnanswered = 0; // ms
        std::optional<double> firstPaint; // ms after the phase began
        int pings = 0;
        // The program replaced its window (a new X window took the old one's place).
        bool windowReplaced = false;
    };

    // Runs for `durationMs` and as long as a ping waits for its answer; with `untilPaint`,
    // stops at the window's first paint in this phase.
    Phase run(int durationMs, bool untilPaint = false)
    {
        Phase phase;
        const Clock::time_point start = Clock::now();
        locate();
        if (m_awaitingContent && showsContent()) {
            m_awaitingContent = false;
            phase.firstPaint = 0;
        }
        while (millisecondsSince(start) < durationMs || m_waiting) {
            if (untilPaint && phase.firstPaint)
                break;
            if (m_window && !m_waiting && millisecondsSince(m_lastAnswer) >= m_pingEvery)
                ping();
            if (m_waiting)
                phase.longestUnanswered = std::max(phase.longestUnanswered, waitedSince(start));
            pump(phase, start);
            if (m_listChanged)
                followReplacement(phase);
            if (millisecondsSince(start) > durationMs + 60000)
                fail("the window stopped answering for a minute");
        }
        return phase;
    }

    // Reads what arrived within a millisecond; before the window is known, keeps the paints.
    void pump()
    {
        Phase ignored;
        pump(ignored, Clock::now());
    }

    struct Quit
    {
        double longestUnanswered = 0; // ms, while the window was still listed
        double windowGone = 0;        // ms after the chord
        double processGone = 0;       // ms after the chord
    };

    // After a quit chord: pings the window until the window manager no longer lists it, and
    // waits for the program to end.
    Quit runUntilEnded(int timeoutMs)
    {
        Quit quit;
        const Clock::time_point start = Clock::now();
        const pid_t program = std::exchange(m_program, 0); // its end is awaited here
        m_waiting = false;
        for (;;) {
            if (m_window && !m_waiting)
                ping();
            if (m_waiting)
                quit.longestUnanswered = std::max(quit.longestUnanswered, waitedSince(start));
            Phase ignored;
            pump(ignored, start);
            if (m_window && m_listChanged && !m_display.windowOf(program)) {
                m_window = 0;
                m_waiting = false;
                quit.windowGone = millisecondsSince(start);
            }
            m_listChanged = false;
            if (waitpid(program, nullptr, WNOHANG) == program) {
                quit.processGone = millisecondsSince(start);
                if (m_window)
                    quit.windowGone = quit.processGone;
                return quit;
            }
            if (millisecondsSince(start) > timeoutMs)
                fail("the program did not end after the quit chord");
        }
    }

private:
    struct Area
    {
        int x, y, width, height;
    };

    // Where the window is on the screen now (the window manager frames and places it after
    // it lists it).
    void locate()
    {
        auto *geometry = xcb_get_geometry_reply(m_display.connection(),
                                                xcb_get_geometry(m_display.connection(), m_window), nullptr);
        auto *origin = xcb_translate_coordinates_reply(
            m_display.connection(),
            xcb_translate_coordinates(m_display.connection(), m_window, m_display.root(), 0, 0), nullptr);
        if (!geometry || !origin)
            fail("the window went away");
        m_area = {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
        free(geometry);
        free(origin);
    }

    // Whether a few points across the window are no longer black.
    bool showsContent()
    {
        locate();
        const int points[][2] = {{m_area.width / 2, m_area.height / 2}, {100, 100}, {m_area.width - 100, m_area.height - 100}};
        for (const auto &[x, y] : points) {
            auto *image = xcb_get_image_reply(
                m_display.connection(),
                xcb_get_image(m_display.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, m_display.root(), int16_t(m_area.x + x),
                              int16_t(m_area.y + y), 1, 1, ~0u),
                nullptr);
            bool black = true;
            if (image) {
                const uint8_t *data = xcb_get_image_data(image);
                const int length = xcb_get_image_data_length(image);
                black = std::all_of(data, data + std::min(length, 3), [](uint8_t byte) { return byte == 0; });
            }
            free(image);
            if (black)
                return false;
        }
        return true;
    }

    bool inWindow(const xcb_rectangle_t &area) const
    {
        return m_window && area.x < m_area.x + m_area.width && area.x + area.width > m_area.x
            && area.y < m_area.y + m_area.height && area.y + area.height > m_area.y;
    }

    void pump(Phase &phase, Clock::time_point start)
    {
        pollfd fd {xcb_get_file_descriptor(m_display.connection()), POLLIN, 0};
        ::poll(&fd, 1, 1);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_display.connection())) {
            handle(event, phase, start);
            free(event);
        }
        if (xcb_connection_has_error(m_display.connection()))
            fail("lost the X display");
        if (m_program && waitpid(m_program, nullptr, WNOHANG) == m_program)
            fail("the program ended while it was watched");
    }

    // A window that the program made in place of the one followed (Qt does so when a window
    // needs another kind of surface): the ping sent to the old one is lost, pings go to the
    // new one.
    void followReplacement(Phase &phase)
    {
        m_listChanged = false;
        const std::optional<xcb_window_t> current = m_display.windowOf(m_program);
        if (!current || *current == m_window)
            return;
        follow(*current, m_pingEvery);
        m_waiting = false;
        phase.windowReplaced = true;
    }

    // How long the ping on its way has waited within the phase that began at `start`.
    double waitedSince(Clock::time_point start) const { return millisecondsSince(std::max(m_sent, start)); }

    void ping()
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = m_display.wmProtocols;
        message.data.data32[0] = m_display.wmPing;
        message.data.data32[1] = ++m_serial;
        message.data.data32[2] = m_window;
        xcb_send_event(m_display.connection(), 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_display.connection());
        m_sent = Clock::now();
        m_waiting = true;
    }

    void handle(xcb_generic_event_t *event, Phase &phase, Clock::time_point start)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == m_display.damageNotify()) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (!phase.firstPaint && inWindow(damage->area) && (!m_awaitingContent || showsContent())) {
                m_awaitingContent = false;
                phase.firstPaint = millisecondsSince(start);
            }
            xcb_damage_subtract(m_display.connection(), m_damage, XCB_NONE, XCB_NONE);
            xcb_flush(m_display.connection());
        } else if (type == XCB_PROPERTY_NOTIFY) {
            if (reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == m_display.clientList)
                m_listChanged = true;
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->data.data32[0] == m_display.wmPing && message->data.data32[1] == m_serial
                && message->data.data32[2] == m_window && m_waiting) {
                phase.longestUnanswered = std::max(phase.longestUnanswered, waitedSince(start));
                ++phase.pings;
                m_waiting = false;
                m_lastAnswer = Clock::now();
            }
        }
    }

    Display &m_display;
    xcb_damage_damage_t m_damage;
    pid_t m_program = 0;
    xcb_window_t m_window = 0;
    Area m_area {};
    int m_pingEvery = 5;
    // Until the window first shows what the program drew (the server clears a new window
    // to black first).
    bool m_awaitingContent = true;
    uint32_t m_serial = 0;
    bool m_waiting = false;
    bool m_listChanged = false;
    Clock::time_point m_sent;
    Clock::time_point m_lastAnswer;
};

// Kilobytes of a field of /proc/<pid>/<file> ("status", "smaps_rollup"), 0 when missing.
long procKilobytes(pid_t pid, const std::string &file, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

long statusKilobytes(pid_t pid, const std::string &field)
{
    return procKilobytes(pid, "status", field);
}

// The resident memory of the processes whose parent is `pid` (the web engine's helpers).
long childrenResidentKilobytes(pid_t pid)
{
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    long total = 0;
    for (pid_t child; list >> child;)
        total += statusKilobytes(child, "VmRSS") + childrenResidentKilobytes(child);
    return total;
}

// The processor time the program's main thread (the window's thread) has used, in ms: apart
// from the machine's load, unlike the freezes.
// The fields of a /proc stat file after the command's name, which is in parentheses and may
// hold spaces, from the state on; none when the file cannot be read.
std::istringstream statFields(const std::filesystem::path &path)
{
    std::ifstream stat(path);
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return std::istringstream();
    return std::istringstream(line.substr(line.rfind(')') + 2));
}

// The processor time in a /proc stat file (a process's, all its threads, or one thread's), in ms.
double statMilliseconds(const std::string &path)
{
    std::istringstream fields = statFields(path);
    std::string field;
    unsigned long long userTicks = 0, systemTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            userTicks = std::stoull(field);
        if (index == 15) {
            systemTicks = std::stoull(field);
            break;
        }
    }
    return 1000.0 * double(userTicks + systemTicks) / double(sysconf(_SC_CLK_TCK));
}

double windowThreadMilliseconds(pid_t pid)
{
    return statMilliseconds("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Every process that descends from `root`, itself included: the web engine starts its helpers
// from several of the program's threads, and the zygote forks the renderers.
std::vector<pid_t> processTree(pid_t root)
{
    std::multimap<pid_t, pid_t> children;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::istringstream fields = statFields(entry.path() / "stat");
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent)
            children.emplace(parent, pid_t(std::stoi(name)));
    }
    std::vector<pid_t> tree {root};
    for (size_t next = 0; next < tree.size(); ++next) {
        const auto [first, last] = children.equal_range(tree[next]);
        for (auto child = first; child != last; ++child)
            tree.push_back(child->second);
    }
    return tree;
}

// The program and all its helper processes at one moment.
struct TreeSample
{
    Clock::time_point at = Clock::now();
    double cpuMs = 0;
    double residentMb = 0;     // the sum of their resident memory (shared pages counted in each)
    double proportionalMb = 0; // the same with shared pages shared out (PSS)
    int processes = 0;
};

TreeSample sampleTree(pid_t root)
{
    TreeSample sample;
    for (pid_t pid : processTree(root)) {
        sample.cpuMs += statMilliseconds("/proc/" + std::to_string(pid) + "/stat");
        sample.residentMb += statusKilobytes(pid, "VmRSS") / 1024.0;
        sample.proportionalMb += procKilobytes(pid, "smaps_rollup", "Pss") / 1024.0;
        ++sample.processes;
    }
    return sample;
}

// Processor cores used on average between two samples.
double coresBetween(const TreeSample &from, const TreeSample &to)
{
    const double wallMs = std::chrono::duration<double, std::milli>(to.at - from.at).count();
    return wallMs > 0 ? (to.cpuMs - from.cpuMs) / wallMs : 0;
}

// How many pixels of the window, every other one each way, have the amber of the graph's nodes
// that need review: the sign that the graph's nodes are on the screen.
int amberPixels(Display &display, xcb_window_t window)
{
    xcb_connection_t *connection = display.connection();
    auto *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    auto *origin = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, display.root(), 0, 0), nullptr);
    int count = 0;
    if (geometry && origin) {
        auto *image = xcb_get_image_reply(connection,
                                          xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, display.root(), origin->dst_x,
                                                        origin->dst_y, geometry->width, geometry->height, ~0u),
                                          nullptr);
        // A 24-bit screen holds a pixel in 4 bytes: blue, green, red, unused.
        if (image && image->depth == 24
            && xcb_get_image_data_length(image) >= 4 * int(geometry->width) * int(geometry->height)) {
            const uint8_t *data = xcb_get_image_data(image);
            for (int y = 0; y < geometry->height; y += 2) {
                for (int x = 0; x < geometry->width; x += 2) {
                    const uint8_t *pixel = data + 4 * (y * geometry->width + x);
                    if (pixel[2] > 180 && pixel[1] > 100 && pixel[1] < 200 && pixel[0] < 90)
                        ++count;
                }
            }
        }
        free(image);
    }
    free(geometry);
    free(origin);
    return count;
}

// Opens the knowledge graph with Ctrl+3 and measures what it costs: the time until its nodes
// show, the processor time of the program and its helpers while the picture settles and after,
// and their memory before, with the graph shown and after leaving it (Ctrl+1). A JSON object.
std::string graphVisit(Display &display, Watch &watch, pid_t pid)
{
    constexpr int drawnPixels = 40;
    constexpr int giveUpMs = 60000;
    constexpr int settlingMs = 5000;
    constexpr int settledMs = 10000;
    constexpr int afterLeavingMs = 35000;
    watch.run(200);
    const TreeSample before = sampleTree(pid);
    press(display, chordKeys(display, "ctrl+3"));
    std::optional<double> drawnMs;
    while (millisecondsSince(before.at) < giveUpMs) {
        watch.run(20);
        if (amberPixels(display, watch.window()) >= drawnPixels) {
            drawnMs = millisecondsSince(before.at);
            break;
        }
    }
    const TreeSample drawn = sampleTree(pid);
    double peakMb = drawn.residentMb;
    TreeSample settling = drawn;
    while (millisecondsSince(drawn.at) < settlingMs + settledMs) {
        watch.run(1000);
        const TreeSample now = sampleTree(pid);
        peakMb = std::max(peakMb, now.residentMb);
        if (millisecondsSince(drawn.at) < settlingMs + 500)
            settling = now;
    }
    const TreeSample settled = sampleTree(pid);
    press(display, chordKeys(display, "ctrl+1"));
    watch.run(afterLeavingMs);
    const TreeSample after = sampleTree(pid);
    std::fprintf(stderr, "window_probe: graph drawn after %s ms, %.2f / %.2f cores, %.0f / %.0f / %.0f MB\n",
                 drawnMs ? number(*drawnMs).c_str() : "(never)", coresBetween(drawn, settling),
                 coresBetween(settling, settled), before.residentMb, settled.residentMb, after.residentMb);
    return std::string("{\"drawn_ms\":") + (drawnMs ? number(*drawnMs) : std::string("null"))
        + ",\"cpu_until_drawn_pct\":" + number(coresBetween(before, drawn) * 100) + ",\"cpu_settling_pct\":"
        + number(coresBetween(drawn, settling) * 100) + ",\"cpu_settled_pct\":"
        + number(coresBetween(settling, settled) * 100) + ",\"rss_before_mb\":" + number(before.residentMb)
        + ",\"rss_shown_mb\":" + number(settled.residentMb) + ",\"rss_peak_mb\":" + number(peakMb)
        + ",\"rss_after_mb\":" + number(after.residentMb) + ",\"pss_before_mb\":" + number(before.proportionalMb)
        + ",\"pss_shown_mb\":" + number(settled.proportionalMb) + ",\"pss_after_mb\":" + number(after.proportionalMb)
        + ",\"processes_shown\":" + std::to_string(settled.processes) + "}";
}

// Ends the program with SIGTERM, as a session's end would; nothing is measured.
std::string endProgram(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return {};
}

// Quits the program with its quit chord: how long the window still answers nothing while
// it is shown, and when the window and then the process are gone. The JSON fields to add.
std::string quitProgram(Display &display, Watch &watch, const std::string &chord)
{
    const std::vector<xcb_keycode_t> keys = chordKeys(display, chord);
    watch.run(200); // a paint still going is not the quit's
    press(display, keys);
    const Watch::Quit quit = watch.runUntilEnded(30000);
    std::fprintf(stderr, "window_probe: %s: window gone after %.0f ms, process after %.0f ms, longest wait %.0f ms\n",
                 chord.c_str(), quit.windowGone, quit.processGone, quit.longestUnanswered);
    return ",\"quit_freeze_ms\":" + number(quit.longestUnanswered) + ",\"quit_window_gone_ms\":"
        + number(quit.windowGone) + ",\"quit_ms\":" + number(quit.processGone);
}

// Sends each step in turn (send()) and measures what follows it for `settleMs`: the longest
// freeze, the first repaint, the window's thread's time. JSON objects, comma-separated.
std::string visitPages(Display &display, Watch &watch, pid_t pid, xcb_window_t window,
                       const std::vector<std::string> &steps, const Options &options)
{
    std::string pages;
    for (const std::string &step : steps) {
        // "@step" only leads to the next measured one: sent, answered, not recorded.
        if (step.rfind('@', 0) == 0) {
            send(display, display.windowOf(pid).value_or(window), step.substr(1));
            watch.run(options.moveMs);
            continue;
        }
        const std::string &chord = step;
        // Only the key's own effect counts: let a paint that is still going finish.
        watch.run(200);
        const double cpuBefore = windowThreadMilliseconds(pid);
        send(display, display.windowOf(pid).value_or(window), chord);
        const Watch::Phase page = watch.run(options.settleMs);
        const double cpu = windowThreadMilliseconds(pid) - cpuBefore;
        std::fprintf(stderr, "window_probe: %s: longest wait %.0f ms%s\n", chord.c_str(), page.longestUnanswered,
                     page.windowReplaced ? " (the window was replaced)" : "");
        pages += std::string(pages.empty() ? "" : ",") + "{\"keys\":\"" + chord + "\",\"freeze_ms\":"
            + number(page.longestUnanswered) + ",\"repaint_ms\":"
            + (page.firstPaint ? number(*page.firstPaint) : std::string("null"))
            + ",\"window_replaced\":" + (page.windowReplaced ? "true" : "false")
            + ",\"peak_rss_mb\":" + number(statusKilobytes(pid, "VmHWM") / 1024.0)
            + ",\"window_thread_cpu_ms\":" + number(cpu) + "}";
    }
    return pages;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    Display display;

    Watch watch(display);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, options.program.front(), nullptr, nullptr, options.program.data(), environ) != 0)
        fail(std::string("cannot start ") + options.program.front() + ": " + std::strerror(errno));
    g_program = pid;
    watch.watchProgram(pid);

    std::optional<xcb_window_t> window;
    while (!(window = display.windowOf(pid))) {
        if (millisecondsSince(start) > options.timeoutMs)
            fail("no window appeared");
        watch.pump();
    }
    const double listed = millisecondsSince(start);
    watch.follow(*window, options.pingEveryMs);
    const Watch::Phase firstPaint = watch.run(options.timeoutMs, true);
    if (!firstPaint.firstPaint)
        fail("the window never painted");
    const double painted = listed + *firstPaint.firstPaint;
    const double cpuToFirstPaint = windowThreadMilliseconds(pid);
    std::fprintf(stderr, "window_probe: listed after %.0f ms, painted after %.0f ms\n", listed, painted);
    const Watch::Phase startup = watch.run(options.observeMs);
    const double cpuAfterFirstPaint = windowThreadMilliseconds(pid) - cpuToFirstPaint;
    std::fprintf(stderr, "window_probe: longest wait after the first paint %.0f ms\n", startup.longestUnanswered);

    const long startupPeakKilobytes = statusKilobytes(pid, "VmHWM");
    const std::string pages = visitPages(display, watch, pid, *window, options.chords, options);
    const std::string graph = options.graph ? graphVisit(display, watch, pid) : std::string("null");
    const std::string pagesAfterGraph = visitPages(display, watch, pid, *window, options.chordsAfterGraph, options);

    const long peakKilobytes = statusKilobytes(pid, "VmHWM");
    const long helpersKilobytes = childrenResidentKilobytes(pid);
    const std::string quit = options.quitChord.empty() ? endProgram(pid) : quitProgram(display, watch, options.quitChord);

    std::printf("{\"listed_ms\":%s,\"first_paint_ms\":%s,\"startup_freeze_ms\":%s,\"pages\":[%s],"
                "\"first_paint_cpu_ms\":%s,\"startup_cpu_ms\":%s,\"startup_peak_rss_mb\":%s,\"peak_rss_mb\":%s,\"helpers_rss_mb\":%s,"
                "\"graph\":%s,\"pages_after_graph\":[%s]%s}\n",
                number(listed).c_str(), number(painted).c_str(), number(startup.longestUnanswered).c_str(),
                pages.c_str(), number(cpuToFirstPaint).c_str(), number(cpuAfterFirstPaint).c_str(),
                number(startupPeakKilobytes / 1024.0).c_str(), number(peakKilobytes / 1024.0).c_str(),
                number(helpersKilobytes / 1024.0).c_str(), graph.c_str(), pagesAfterGraph.c_str(), quit.c_str());
    return 0;
}
