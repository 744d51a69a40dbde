/*
 * Carries preferences and launcher applications forward, using two values in the settings to tell
 * what is already done. Each chore writes its value last, after its work.
 */
#include "Accounts/Migration.h"

#include "Accounts/ProfileManager.h"

#include <QSettings>

const QStringList &Migration::migratedPreferenceKeys()
{
    static const QStringList keys {QStringLiteral("appearance"), QStringLiteral("stopInstancesOnQuit"),
                                   QStringLiteral("lastSeenClaudeVersion")};
    return keys;
}

QStringList Migration::migratePreferences(const QSettings *former, QSettings &current)
{
    if (current.value(QLatin1String(migratedFlagKey)).toBool())
        return {};
    QStringList copied;
    for (const QString &key : migratedPreferenceKeys()) {
        // A value already set in the current preferences wins over the former one.
        if (current.contains(key) || !former || !former->contains(key))
            continue;
        current.setValue(key, former->value(key));
        copied.append(key);
    }
    // Recorded even when nothing was copied or there was no former application, so later calls
    // return at the top.
    current.setValue(QLatin1String(migratedFlagKey), true);
    return copied;
}

QList<Profile> Migration::appsNeedingUpgrade(const ProfileManager &manager, const QSettings &defaults)
{
    // A missing version reads as 0 and counts as outdated; a stored 3 ends here.
    if (defaults.value(QLatin1String(launcherVersionKey)).toInt() > 2)
        return {};
    QList<Profile> profiles;
    for (const Profile &profile : manager.profiles()) {
        if (manager.generatedApps().contains(profile.id))
            profiles.append(profile);
    }
    return profiles;
}

void Migration::upgradeGeneratedApps(ProfileManager &manager, QSettings &defaults)
{
    const QList<Profile> profiles = appsNeedingUpgrade(manager, defaults);
    for (const Profile &profile : profiles)
        manager.createApp(profile);
    // Checked after the loop above, so one failed account does not keep the others from being
    // rebuilt.
    for (const Profile &profile : profiles) {
        if (manager.errors().contains(profile.id))
            return;
    }
    defaults.setValue(QLatin1String(launcherVersionKey), launcherVersion);
}
