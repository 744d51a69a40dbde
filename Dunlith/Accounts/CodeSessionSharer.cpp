/*
 * Merges the Code conversations of several data folders at a steady interval. A tick checks the
 * switch, collects the folders and their running state from the manager, and passes that list to a
 * worker. m_syncing spans the time from there to the worker's result.
 */
#include "Accounts/CodeSessionSharer.h"

#include "Platform/AppPaths.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "Accounts/ProfileManager.h"
#include "Platform/QueuedResult.h"

#include <QSettings>
#include <QtConcurrent>

namespace {

// Starts with a slash because it is appended directly to a data folder's path.
const QString sessionsFolder = QStringLiteral("/claude-code-sessions");

} // namespace

CodeSessionSharer::CodeSessionSharer(ProfileManager *manager, const QSettings &preferences,
                                     std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_manager(manager)
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &CodeSessionSharer::tick);
}

void CodeSessionSharer::start() { m_timer.start(); }

QList<CodeSessionSync::Store> CodeSessionSharer::stores() const
{
    if (!m_manager)
        return {};
    // A copy of the busy accounts, to which those with an instance are added; an account in both
    // sets counts once.
    QSet<QUuid> inUse = m_manager->busy();
    for (auto entry = m_manager->running().cbegin(); entry != m_manager->running().cend(); ++entry)
        inUse.insert(entry.key());
    const DefaultInstance defaultInstance =
        ClaudeApp::defaultInstance() ? DefaultInstance::running : DefaultInstance::stopped;
    return stores(m_manager->profiles(), m_manager->store(), inUse, defaultInstance);
}

QList<CodeSessionSync::Store> CodeSessionSharer::stores(const QList<Profile> &profiles, const ProfileStore &store,
                                                        const QSet<QUuid> &accountsInUse,
                                                        DefaultInstance defaultInstance)
{
    QList<CodeSessionSync::Store> stores {{.root = AppPaths::claudeDesktopConfigFolder() + sessionsFolder,
                                           .running = defaultInstance == DefaultInstance::running}};
    for (const Profile &profile : profiles) {
        // Accounts of other providers have no part in the merge.
        if (profile.provider == AIProvider::claudeDesktop)
            stores.append({.root = store.userDataFolder(profile.id) + sessionsFolder,
                           .running = accountsInUse.contains(profile.id)});
    }
    return stores;
}

void CodeSessionSharer::tick()
{
    // The switch is read at each tick, so a change takes effect without restarting the timer; a
    // missing value means off.
    if (m_syncing || !m_preferences.value(QLatin1String(settingKey), false).toBool())
        return;
    // Taken here on the model's own thread, so the worker gets plain values and never touches the
    // manager.
    const QList<CodeSessionSync::Store> snapshot = stores();
    // Ticks during a long merge return early: with a 5 s interval, a merge of 12 s skips two
    // ticks.
    m_syncing = true;
    handedTo(this, QtConcurrent::run([snapshot] { return CodeSessionSync::sync(snapshot); })).then([this](int) {
        m_syncing = false;
    });
}
