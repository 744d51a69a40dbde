/*
 * Polls the frontmost process on a timer and asks an account's Claude Desktop instance to quit
 * once its windows are gone. Each tick gathers the live account instances, looks up the process in
 * front and its window count, and hands both to decide() with the previous state. decide() touches
 * no member: it returns the next state, which tick() stores and then acts on.
 */
#include "Accounts/WindowCloseWatcher.h"

#include "Accounts/ProfileManager.h"

#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(closeLog, "ai.kelvo.KelvoAI.close-watch")

WindowCloseWatcher::WindowCloseWatcher(ProfileManager *manager, std::unique_ptr<WindowList> windows,
                                       std::function<bool()> enabled, std::chrono::milliseconds interval,
                                       QObject *parent)
    : QObject(parent), m_manager(manager), m_windows(std::move(windows)),
      m_enabled(std::move(enabled))
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &WindowCloseWatcher::tick);
}

WindowCloseWatcher::~WindowCloseWatcher() = default;

void WindowCloseWatcher::start() { m_timer.start(); }

std::function<bool()> WindowCloseWatcher::preferenceSwitch(const QSettings &preferences)
{
    // The value is read at each call, so a changed preference counts from the next tick; an absent
    // key reads as off.
    return [&preferences] { return preferences.value(QLatin1String(preferenceKey), false).toBool(); };
}

WindowCloseWatcher::Decision WindowCloseWatcher::decide(std::optional<pid_t> frontPid, const QSet<pid_t> &accountPids,
                                                        std::optional<int> windowCount, const Decision &state)
{
    Decision next;
    for (auto it = state.strikes.constBegin(); it != state.strikes.constEnd(); ++it) {
        if (accountPids.contains(it.key()))
            next.strikes.insert(it.key(), it.value());
    }
    for (const pid_t pid : state.hadWindow) {
        if (accountPids.contains(pid))
            next.hadWindow.insert(pid);
    }
    // Without a window count for an account's process in front, nothing shows that a window is
    // missing: the strikes start over, while hadWindow is kept.
    if (!frontPid || !accountPids.contains(*frontPid) || !windowCount) {
        next.strikes.clear();
        return next;
    }
    const pid_t pid = *frontPid;
    if (*windowCount >= 1) {
        next.hadWindow.insert(pid);
        next.strikes.insert(pid, 0);
    } else if (next.hadWindow.contains(pid)) {
        // Window counts of 1, 0 and 0 on three ticks give strikes 0, 1 and 2, and the third asks
        // for the quit. A process not yet seen with a window gathers no strikes, so one still
        // starting up is left alone.
        const int strikes = next.strikes.value(pid, 0) + 1;
        next.strikes.insert(pid, strikes);
        next.quit = strikes >= 2;
    }
    return next;
}

void WindowCloseWatcher::tick()
{
    if (!m_enabled || !m_enabled() || !m_manager)
        return;
    QList<ClaudeInstance> live;
    QSet<pid_t> accountPids;
    for (const ClaudeInstance &instance : m_manager->running()) {
        if (instance.isTerminated())
            continue;
        live.append(instance);
        accountPids.insert(instance.pid());
    }
    if (live.isEmpty()) {
        // Forget the instances that ended, a quitting one counted once more included.
        m_state = Decision();
        return;
    }
    const std::optional<pid_t> front = m_windows->frontmostPid();
    std::optional<int> count;
    if (front && accountPids.contains(*front))
        count = m_windows->windowCount(*front);
    m_state = decide(front, accountPids, count, m_state);
    if (!m_state.quit)
        return;
    for (const ClaudeInstance &instance : std::as_const(live)) {
        // front holds a value here, as decide() sets quit only for a known frontmost process.
        if (instance.pid() != *front)
            continue;
        qCInfo(closeLog, "Account Claude %d has no window left: quitting it", int(instance.pid()));
        // The count restarts but hadWindow stays, so an instance still windowless in front is
        // asked again after two more ticks.
        m_state.strikes.remove(instance.pid());
        instance.terminate();
        return;
    }
}
