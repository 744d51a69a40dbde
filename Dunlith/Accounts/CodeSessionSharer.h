#pragma once

#include "ClaudeCode/CodeSessionSync.h"
#include "Accounts/Profile.h"
#include "Accounts/ProfileStore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <chrono>

class ProfileManager;
class QSettings;

// Shares Claude Desktop's Code conversations between the default installation and the
// Claude Desktop accounts while the preference "shareCodeSessions" is on: every few
// seconds one merge (CodeSessionSync) runs on a worker, never two at once. Lives on the
// main thread; holds the manager weakly and does nothing once it is gone.
class CodeSessionSharer : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *settingKey = "shareCodeSessions";
    static constexpr std::chrono::milliseconds defaultInterval = std::chrono::seconds(5);

    // Reads the switch from `preferences` at every tick; `preferences` outlives the sharer.
    CodeSessionSharer(ProfileManager *manager, const QSettings &preferences,
                      std::chrono::milliseconds interval = defaultInterval, QObject *parent = nullptr);

    // (Re)starts the timer; the first merge comes one interval later.
    void start();
    bool syncing() const { return m_syncing; }

    // The data folders taking part now: the default installation's, then each Claude
    // Desktop account's in list order.
    QList<CodeSessionSync::Store> stores() const;
    // Whether the default installation's Claude Desktop has an instance.
    enum class DefaultInstance { stopped, running };
    // The same from plain facts. An account counts as running while it has an instance
    // or is busy (starting, stopping, being checked): its folder is not written then.
    static QList<CodeSessionSync::Store> stores(const QList<Profile> &profiles, const ProfileStore &store,
                                                const QSet<QUuid> &accountsInUse, DefaultInstance defaultInstance);

private:
    void tick();

    const QSettings &m_preferences;
    QPointer<ProfileManager> m_manager;
    QTimer m_timer {this}; // a child, so that its looks can be counted from outside
    bool m_syncing = false;
};
