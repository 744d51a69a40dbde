#pragma once

#include "LauncherBundle/BundleKeys.h"
#include "Accounts/LauncherApps.h"
#include "Accounts/ProfileIconRenderer.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// Builds, replaces, lists and removes the launcher applications of the accounts: a bundle
// folder "Claude <name>.app" in ~/Applications holding
//   Contents/Info.plist              what the launcher reads (the account's data folder)
//   Contents/MacOS/Ostrel            a copy of the launcher program
//   Contents/Resources/AppIcon/      the account's icon, icon_16x16.png … icon_512x512@2x.png
// and a desktop entry in the desktop's applications folder, named after the bundle
// identifier, that starts the launcher from the desktop's menus.
class AppGenerator : public LauncherApps
{
public:
    struct Locations
    {
        // Where the bundles go.
        QString applicationsDirectory;
        // Where the desktop entries go.
        QString desktopEntriesDirectory;
        // The launcher program that each bundle carries a copy of; nothing when there is none.
        std::optional<QString> launcher;
    };

    // ~/Applications, the user's desktop entries folder and the installation's Ostrel
    // program (AppPaths::launcherExecutable).
    static Locations defaultLocations();

    explicit AppGenerator(std::shared_ptr<const ProfileIconRenderer> renderer,
                          Locations locations = defaultLocations());

    const QString &applicationsDirectory() const { return m_locations.applicationsDirectory; }
    const std::optional<QString> &launcher() const { return m_locations.launcher; }

    // Builds the account's bundle in a hidden staging folder and moves it into place,
    // replacing the account's earlier bundle (under its current or an earlier name), then
    // registers it with the desktop. Throws AppGeneratorError or KelvoError; the earlier
    // bundle is left as it was when building fails.
    QString generate(const Profile &profile, const QString &userDataDirectory) override;
    // Bundles of the applications folder that carry an account id, by id; of two with
    // one id the later in the listing wins. Hidden folders are never listed.
    QMap<QUuid, QString> existingApps() const override;
    // Moves the account's bundle to the trash and withdraws its desktop entry; does
    // nothing when the account has none. Throws KelvoError when the trash refuses it.
    void remove(const Profile &profile) override;

    // The account id in the bundle's Info.plist; nothing when there is none.
    static std::optional<QUuid> profileID(const QString &bundle);
    // "Claude " + the account's name with "/" and ":" replaced by "-".
    static QString displayName(const QString &profileName);
    // The bundle identifier of an account's launcher.
    static QString bundleIdentifier(const QUuid &id);

    static constexpr const char *profileIDKey = BundleKeys::profileID;
    static constexpr const char *userDataDirKey = BundleKeys::userDataDir;
    static constexpr const char *executableName = "Ostrel";
    static constexpr const char *iconFolderName = "AppIcon";
    // The icon file that the desktop entry shows.
    static constexpr const char *entryIconFile = "icon_256x256@2x.png";

private:
    QString desktopEntryPath(const QUuid &id) const;
    void writeIcons(const Profile &profile, const QString &folder) const;
    void refreshDesktopDatabase() const;

    std::shared_ptr<const ProfileIconRenderer> m_renderer;
    Locations m_locations;
};
