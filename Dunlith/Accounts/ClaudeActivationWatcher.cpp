/*
 * Turns repeated looks at the active window into activated and deactivated events for the profile
 * manager. Each tick compares the front process with the last one seen and consults the list of
 * Claude instances only when it has changed.
 */
#include "Accounts/ClaudeActivationWatcher.h"

#include "ClaudeDesktop/ClaudeApp.h"
#include "Accounts/ProfileManager.h"

#include <algorithm>

ClaudeActivationWatcher::ClaudeActivationWatcher(ProfileManager *manager, std::unique_ptr<WindowList> windows,
                                                 std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_windows(std::move(windows))
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &ClaudeActivationWatcher::tick);
}

ClaudeActivationWatcher::~ClaudeActivationWatcher() = default;

void ClaudeActivationWatcher::start() { m_timer.start(); }

void ClaudeActivationWatcher::tick()
{
    if (!m_manager || !m_windows)
        return;
    const std::optional<pid_t> front = m_windows->frontmostPid();
    // An unknown front process leaves the remembered one in place, so a brief gap before the same
    // window returns causes no event.
    if (!front || front == m_frontPid)
        return;
    m_frontPid = front;
    const QList<ClaudeInstance> instances = ClaudeApp::instances();
    const auto found = std::find_if(instances.cbegin(), instances.cend(),
                                    [&](const ClaudeInstance &instance) { return instance.pid() == *front; });
    // Moving between two Claude instances reports only the new activation: going from Claude 10 to
    // Claude 20 to editor 30 gives activated, activated, deactivated.
    const bool wasInFront = m_claudeInFront;
    m_claudeInFront = found != instances.cend();
    if (m_claudeInFront)
        m_manager->claudeEvent(ProfileManager::ClaudeEvent::activated, *found);
    else if (wasInFront)
        m_manager->claudeEvent(ProfileManager::ClaudeEvent::deactivated, ClaudeInstance());
}
