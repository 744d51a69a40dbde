/*
 * Turns an account into a launcher bundle with a desktop entry, and takes both away again. The
 * account id in Info.plist ties the steps together: generate() writes it, profileID() reads it
 * back, and existingApps() lists bundles by it, so generate() and remove() find an account's
 * bundle even after the account was renamed. generate() builds in a staging folder, deletes the
 * earlier bundle only once the new one is complete, moves the new one into place and writes the
 * desktop entry last. The folder is listed afresh each time; no list is kept between calls.
 */
#include "Accounts/AppGenerator.h"

#include "Accounts/AppGeneratorError.h"
#include "Platform/AppPaths.h"
#include "Platform/AtomicFile.h"
#include "Platform/ChildProcess.h"
#include "Platform/DesktopEntry.h"
#include "Platform/Folders.h"
#include "LauncherBundle/InfoPlist.h"
#include "Platform/Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Followed by the account id, this also names the desktop entry file. With another prefix, entries
// already written would no longer be found by remove().
constexpr const char *bundleIdentifierPrefix = "ai.kelvo.KelvoAI.profile.";
// The leading dot makes existingApps() pass over a staging folder, even one left behind by a
// crash.
constexpr const char *stagingPrefix = ".dunlith-";

// Gives the free functions and the methods here one translation context, "AppGenerator".
QString tr(const char *text)
{
    return QCoreApplication::translate("AppGenerator", text);
}

// Only the user may change what the desktop runs from here, whatever the umask.
void makeFolder(const QString &path)
{
    if (!Folders::create(path))
        throw KelvoError(QCoreApplication::translate("AppGenerator", "Couldn't create the folder %1.")
                             .arg(QDir::toNativeSeparators(path)));
}

// A folder of ours that an earlier version made under a wide umask.
void makeOwnFolder(const QString &path)
{
    makeFolder(path);
    Folders::narrow(path, FolderAccess::ownerWritesOnly);
}

// exists() follows symbolic links and is false for a dangling one, so links are asked about
// separately; such a link still takes up the name.
bool occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A bundle reached through a symbolic link loses the link, never what it points to.
bool deletePermanently(const QString &path)
{
    if (QFileInfo(path).isSymLink())
        return QFile::remove(path);
    // Also true when the folder does not exist, as with the staging folder after it was moved into
    // place.
    return QDir(path).removeRecursively();
}

// Removes the staging folder however generate() ends.
struct StagingFolder
{
    QString path;
    ~StagingFolder() { deletePermanently(path); }
};

QString bundleVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

} // namespace

AppGenerator::Locations AppGenerator::defaultLocations()
{
    return {AppPaths::applicationsFolder(), AppPaths::desktopEntriesFolder(), AppPaths::launcherExecutable()};
}

AppGenerator::AppGenerator(std::shared_ptr<const ProfileIconRenderer> renderer, Locations locations)
    : m_renderer(std::move(renderer))
    , m_locations(std::move(locations))
{
}

// The result becomes a file name, in which "/" would start a subfolder. "Work/Home" becomes
// "Claude Work-Home". Different names can meet in one result: "a/b" and "a:b" both give "Claude
// a-b".
QString AppGenerator::displayName(const QString &profileName)
{
    QString name = profileName;
    name.replace(u'/', u'-').replace(u':', u'-');
    return QStringLiteral("Claude ") + name;
}

QString AppGenerator::bundleIdentifier(const QUuid &id)
{
    return QLatin1String(bundleIdentifierPrefix) + id.toString(QUuid::WithoutBraces).toLower();
}

std::optional<QUuid> AppGenerator::profileID(const QString &bundle)
{
    const auto info = InfoPlist::read(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return std::nullopt;
    const QVariant value = info->value(QLatin1String(profileIDKey));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    const QUuid id = QUuid::fromString(text);
    // QUuid also reads an id in braces, which has 38 characters. The length admits only the plain
    // form with hyphens, and malformed text yields a null id.
    if (id.isNull() || text.size() != 36)
        return std::nullopt;
    return id;
}

QMap<QUuid, QString> AppGenerator::existingApps() const
{
    QMap<QUuid, QString> apps;
    const QFileInfoList children = QDir(m_locations.applicationsDirectory)
                                       .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &child : children) {
        // suffix() is the text after the last dot, so "Claude v1.2.app" still counts as an app.
        if (child.fileName().startsWith(u'.') || child.suffix() != QStringLiteral("app"))
            continue;
        if (const auto id = profileID(child.filePath()))
            apps.insert(*id, child.filePath());
    }
    return apps;
}

QString AppGenerator::generate(const Profile &profile, const QString &userDataDirectory)
{
    const auto &launcher = m_locations.launcher;
    if (!launcher || !QFileInfo(*launcher).isFile())
        throw AppGeneratorError::launcherMissing();

    const QString &applications = m_locations.applicationsDirectory;
    const QString name = displayName(profile.name);
    const QString bundle = applications + u'/' + name + QStringLiteral(".app");
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/") + QLatin1String(executableName);
    // The entry names paths in the final bundle, not in the staging folder. It is made before
    // anything is written, so an entry that cannot be formed stops the work with the disk
    // untouched.
    const auto entry = DesktopEntry::application(
        name, {executable}, executable,
        bundle + QStringLiteral("/Contents/Resources/") + QLatin1String(iconFolderName) + u'/' +
            QLatin1String(entryIconFile));
    if (!entry)
        throw AppGeneratorError::entryFailed();

    makeOwnFolder(applications);
    // A bundle of this name may be replaced only if it carries this account's id. Another
    // account's bundle, or one without a readable id, is refused and left alone.
    if (occupied(bundle) && profileID(bundle) != profile.id)
        throw AppGeneratorError::nameTaken(QFileInfo(bundle).fileName());

    QStringList stale;
    // Searching by id also finds a bundle under a former name: after a rename from Work to Home,
    // "Claude Work.app" is the stale one.
    const QMap<QUuid, QString> apps = existingApps();
    for (auto it = apps.begin(); it != apps.end(); ++it) {
        if (it.key() == profile.id)
            stale.append(it.value());
    }

    // Staging beside the final place keeps the later rename within one folder, and the random id
    // keeps two runs apart. The guard is declared before the first subfolder is made, so a
    // half-built bundle is removed when a step throws.
    const StagingFolder staging {applications + u'/' + QLatin1String(stagingPrefix) +
                                 QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".app")};
    const QString contents = staging.path + QStringLiteral("/Contents");
    makeFolder(contents + QStringLiteral("/MacOS"));
    makeFolder(contents + QStringLiteral("/Resources"));

    const QString copy = contents + QStringLiteral("/MacOS/") + QLatin1String(executableName);
    QFile source(*launcher);
    if (!source.copy(copy))
        throw KelvoError(tr("Couldn't copy the launcher: %1").arg(source.errorString()));
    // Read and execute for everyone, write for the owner only, whatever permissions the source
    // file had.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);

    const QString id = profile.idString();
    // The account id must be stored as a string of 36 characters, because profileID() accepts
    // nothing else. Otherwise the next generate() would take this bundle for a foreign one and
    // refuse its name.
    const QByteArray plist = InfoPlist::encode({
        {QStringLiteral("CFBundleExecutable"), QLatin1String(executableName)},
        {QStringLiteral("CFBundleIdentifier"), bundleIdentifier(profile.id)},
        {QLatin1String(BundleKeys::name), name},
        {QStringLiteral("CFBundleDisplayName"), name},
        {QStringLiteral("CFBundleIconFile"), QLatin1String(iconFolderName)},
        {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")},
        {QStringLiteral("CFBundleShortVersionString"), bundleVersion()},
        {QStringLiteral("CFBundleVersion"), QStringLiteral("1")},
        {QStringLiteral("CFBundleInfoDictionaryVersion"), QStringLiteral("6.0")},
        {QStringLiteral("LSMinimumSystemVersion"), QStringLiteral("14.0")},
        {QStringLiteral("LSUIElement"), true},
        {QStringLiteral("NSHighResolutionCapable"), true},
        {QLatin1String(profileIDKey), id},
        {QLatin1String(userDataDirKey), userDataDirectory},
    });
    if (auto written = AtomicFile::write(contents + QStringLiteral("/Info.plist"), plist); !written)
        throw written.error();

    writeIcons(profile, contents + QStringLiteral("/Resources/") + QLatin1String(iconFolderName));

    // The new bundle is complete by now, so a failure in any step above leaves the earlier one in
    // place. The earlier one has to go before the rename, which does not replace an existing
    // folder.
    for (const QString &old : stale) {
        if (!deletePermanently(old))
            throw KelvoError(tr("Couldn't delete %1.").arg(QDir::toNativeSeparators(old)));
    }
    if (!QDir().rename(staging.path, bundle))
        throw KelvoError(tr("Couldn't move the app to %1.").arg(QDir::toNativeSeparators(bundle)));

    // The entry is written after the move, when the launcher it starts is in place.
    makeOwnFolder(m_locations.desktopEntriesDirectory);
    if (auto written = DesktopEntry::write(desktopEntryPath(profile.id), *entry); !written)
        throw KelvoError(tr("Couldn't add the app to the desktop's menus: %1").arg(written.error().description()));
    refreshDesktopDatabase();
    return bundle;
}

// The bundle goes first: if the trash refuses it, the exception leaves the desktop entry as it
// was, matching the bundle that is still there. The entry is looked up separately, so it is also
// withdrawn when the user has already deleted the bundle.
void AppGenerator::remove(const Profile &profile)
{
    const QMap<QUuid, QString> apps = existingApps();
    if (const auto it = apps.find(profile.id); it != apps.end()) {
        if (auto trashed = Trash::move(*it); !trashed)
            throw trashed.error();
    }
    if (QFile::exists(desktopEntryPath(profile.id))) {
        QFile::remove(desktopEntryPath(profile.id));
        refreshDesktopDatabase();
    }
}

// The file name depends on the id and not on the account's name, so generating again after a
// rename overwrites the same entry instead of adding a second.
QString AppGenerator::desktopEntryPath(const QUuid &id) const
{
    return m_locations.desktopEntriesDirectory + u'/' + bundleIdentifier(id) + QStringLiteral(".desktop");
}

void AppGenerator::writeIcons(const Profile &profile, const QString &folder) const
{
    if (!m_renderer)
        throw AppGeneratorError::iconFailed();
    makeFolder(folder);
    for (const int base : {16, 32, 128, 256, 512}) {
        for (const int scale : {1, 2}) {
            const auto png = m_renderer->png(profile.color, profile.symbol, base * scale);
            if (!png)
                throw AppGeneratorError::iconFailed();
            const QString file = QStringLiteral("%1/icon_%2x%2%3.png")
                                     .arg(folder)
                                     .arg(base)
                                     .arg(scale == 2 ? QStringLiteral("@2x") : QString());
            if (auto written = AtomicFile::write(file, *png); !written)
                throw written.error();
        }
    }
}

// The desktop's cache of entries (for the link types programs open) follows at once.
void AppGenerator::refreshDesktopDatabase() const
{
    // The tool is optional: without it the entry file is still written or removed. The outcome of
    // the run is not looked at either, so a failing refresh does not undo the work before it.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty())
        return;
    ChildProcess::run(tool, {m_locations.desktopEntriesDirectory}, std::chrono::seconds(30));
}
