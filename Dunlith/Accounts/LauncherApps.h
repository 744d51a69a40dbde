#pragma once

#include "Accounts/Profile.h"

#include <QMap>
#include <QString>
#include <QUuid>

// What the profile manager needs of the generator of launcher applications: build one
// for an account, list those that exist, remove one. The application hands the manager
// the real generator; tests hand it a stand-in.
class LauncherApps
{
public:
    virtual ~LauncherApps() = default;

    // Builds or rebuilds the account's launcher application, which starts Claude Desktop
    // on the given folder. Returns the bundle's path; throws KelvoError.
    virtual QString generate(const Profile &profile, const QString &userDataDirectory) = 0;
    // The launcher applications that exist now: bundle path by account id. Never fails (an
    // unreadable folder gives an empty map).
    virtual QMap<QUuid, QString> existingApps() const = 0;
    // Removes the account's launcher application, if it has one; throws KelvoError.
    virtual void remove(const Profile &profile) = 0;
};
