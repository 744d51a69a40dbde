#pragma once

#include "Accounts/Profile.h"

#include <QList>
#include <QStringList>

class ProfileManager;
class QSettings;

// Start-up chores that carry an older installation forward: the preferences of the
// previous application are copied over once, and the launcher applications are rebuilt
// once when the launcher program has changed since they were built. What they record goes
// into the given preferences; writing those to disk is the caller's (the application does
// it away from the window's thread).
class Migration
{
public:
    Migration() = delete;

    // The preferences copied from the previous application, in this order.
    static const QStringList &migratedPreferenceKeys();
    static constexpr const char *migratedFlagKey = "migratedPreferencesFromDunlith";
    static constexpr const char *launcherVersionKey = "generatedAppsLauncherVersion";
    // The version of the launcher program that the bundles carry now.
    static constexpr int launcherVersion = 3;

    // Copies each of the preferences that `current` has no value for and `former` has,
    // unchanged, then records that the migration ran; nothing more happens on later
    // calls. `former` may be null (no previous application). Returns the keys copied.
    static QStringList migratePreferences(const QSettings *former, QSettings &current);

    // The accounts, in list order, whose launcher application must be rebuilt: every one
    // that has one, unless the stored launcher version is current.
    static QList<Profile> appsNeedingUpgrade(const ProfileManager &manager, const QSettings &defaults);
    // Rebuilds them one after the other and stores the current launcher version, unless
    // a rebuild failed: then the whole upgrade is tried again at the next start.
    static void upgradeGeneratedApps(ProfileManager &manager, QSettings &defaults);
};
