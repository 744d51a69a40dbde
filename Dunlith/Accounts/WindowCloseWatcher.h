#pragma once

#include "Platform/WindowList.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

class ProfileManager;
class QSettings;

// When the preference quitAccountWhenWindowCloses is on, asks an account's Claude Desktop
// instance to quit once it has lost its last window: every tick it looks at the active
// window's process, and an account instance that was seen with a window and is frontmost
// without one on two ticks in a row gets the ordinary quit request. Other programs, and
// Claude Desktop instances that are not the accounts' own, are never touched. Where the
// window system gives no answer (Wayland, no display) nothing is ever quit.
class WindowCloseWatcher : public QObject
{
    Q_OBJECT

public:
    struct Decision
    {
        // The last decision asks for a quit of the frontmost process.
        bool quit = false;
        // Consecutive ticks on which the process was frontmost with no window.
        QMap<pid_t, int> strikes;
        // Processes seen frontmost with at least one window.
        QSet<pid_t> hadWindow;

        friend bool operator==(const Decision &, const Decision &) = default;
    };

    static constexpr const char *preferenceKey = "quitAccountWhenWindowCloses";

    // `enabled` is asked on every tick (none reads as off); preferenceSwitch() reads the
    // preference.
    WindowCloseWatcher(ProfileManager *manager, std::unique_ptr<WindowList> windows, std::function<bool()> enabled,
                       std::chrono::milliseconds interval = std::chrono::seconds(1), QObject *parent = nullptr);
    ~WindowCloseWatcher() override;

    // (Re)starts the repeating tick; it runs for the rest of the watcher's life.
    void start();

    const Decision &state() const { return m_state; }

    // The next decision after one look: the frontmost process, the accounts' processes,
    // the frontmost one's window count (given only for an account process) and the
    // previous decision.
    // The preference quitAccountWhenWindowCloses as stored in `preferences` at each call;
    // `preferences` must outlive the switch.
    static std::function<bool()> preferenceSwitch(const QSettings &preferences);

    static Decision decide(std::optional<pid_t> frontPid, const QSet<pid_t> &accountPids,
                           std::optional<int> windowCount, const Decision &state);

private:
    void tick();

    QPointer<ProfileManager> m_manager;
    std::unique_ptr<WindowList> m_windows;
    std::function<bool()> m_enabled;
    Decision m_state;
    QTimer m_timer {this}; // a child, so that its looks can be counted from outside
};
