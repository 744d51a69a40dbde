/*
 * Builds app bundles and desktop entries below a test home and reads them back from disk. The
 * fixture holds the three locations, and generator() makes a new AppGenerator on every call, so
 * whatever a later call knows about an earlier build must come from the files. An account is
 * matched to its bundle by the id in Info.plist, not by the bundle's name, which is what the tests
 * on renaming, name clashes, listing and removal rest on. The last test drives the same steps
 * through ProfileManager.
 */
#include "Accounts/AppGenerator.h"
#include "Platform/Preferences.h"
#include "Accounts/AppGeneratorError.h"
#include "Platform/AppPaths.h"
#include "LauncherBundle/InfoPlist.h"
#include "AccountIcons/ProfileIconPainter.h"
#include "Accounts/ProfileManager.h"

#include "Common/DesktopEntryReader.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace KelvoTest;

namespace {

// Each call makes a new id, so two accounts of the same name are still different owners. A test
// that rebuilds or renames has to keep working on the same Profile.
Profile account(const QString &name, ProfileColor color = ProfileColor::teal)
{
    Profile profile;
    profile.id = QUuid::createUuid();
    profile.name = name;
    profile.color = color;
    profile.symbol = QStringLiteral("briefcase.fill");
    profile.createdAt = QDateTime::currentDateTimeUtc();
    return profile;
}

// Fails at one edge length, draws every other.
class FailingRenderer : public ProfileIconRenderer
{
public:
    explicit FailingRenderer(int failAt) : m_failAt(failAt) {}
    std::optional<QByteArray> png(ProfileColor color, const QString &symbol, int pixels) const override
    {
        // An empty result is how a renderer reports failure; the generator turns it into an
        // iconFailed error.
        if (pixels == m_failAt)
            return std::nullopt;
        return ProfileIconPainter().png(color, symbol, pixels);
    }

private:
    int m_failAt;
};

// Hidden and system entries are included so that a leftover staging folder, whose name starts with
// a dot, or a broken link shows up. The result is sorted by name and can be compared with a
// literal list. A missing folder gives an empty list, just like an empty one.
QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class AppGeneratorTest : public ::testing::Test
{
protected:
    // Returns a new generator over the same folders each time, so that no state in memory carries
    // over between two builds.
    AppGenerator generator(std::shared_ptr<const ProfileIconRenderer> renderer = std::make_shared<ProfileIconPainter>())
    {
        return AppGenerator(std::move(renderer), {applications, entries, launcher});
    }

    // Only puts the path together and creates nothing, so the folder need not exist when a bundle
    // is generated.
    QString dataFolder(const Profile &profile) const
    {
        return home.dataHome() + QStringLiteral("/Dunlith/profiles/") + profile.idString() + QStringLiteral("/user-data");
    }

    // Must stay the first member: the three paths below are initialised from it in the order of
    // declaration.
    TestHome home;
    const QString applications = home.home() + QStringLiteral("/Applications");
    const QString entries = home.dataHome() + QStringLiteral("/applications");
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows
    // and would swallow the E of ELF.
    const QString launcher = home.writeFile(QStringLiteral("build/Ostrel"), QByteArrayLiteral("\x7f" "ELF launcher"));
};

TEST_F(AppGeneratorTest, ABundleHoldsTheLauncherItsPropertyListAndItsIcons)
{
    // "/" and ":" each become "-" while the space stays, so "Team/A:B c" gives "Claude Team-A-B
    // c.app". A slash left in would split the name into two folders.
    const Profile profile = account(QStringLiteral("Team/A:B c"));
    const QString bundle = generator().generate(profile, dataFolder(profile));

    EXPECT_EQ(bundle, applications + QStringLiteral("/Claude Team-A-B c.app"));
    EXPECT_EQ(listing(applications), QStringList {QStringLiteral("Claude Team-A-B c.app")}) << "no staging folder left";

    QFile copy(bundle + QStringLiteral("/Contents/MacOS/Ostrel"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArrayLiteral("\x7f" "ELF launcher"));
    EXPECT_TRUE(QFileInfo(copy).isExecutable());

    const auto info = InfoPlist::read(bundle + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(info.has_value());
    // The whole map is compared, so an extra key fails the test as well as a missing one. The id
    // appears in two forms: in lower case inside the bundle identifier and as idString, in upper
    // case, under DunlithProfileID.
    const QVariantMap expected {
        {QStringLiteral("CFBundleExecutable"), QStringLiteral("Ostrel")},
        {QStringLiteral("CFBundleIdentifier"),
         QStringLiteral("ai.kelvo.KelvoAI.profile.") + profile.id.toString(QUuid::WithoutBraces).toLower()},
        {QStringLiteral("CFBundleName"), QStringLiteral("Claude Team-A-B c")},
        {QStringLiteral("CFBundleDisplayName"), QStringLiteral("Claude Team-A-B c")},
        {QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon")},
        {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0")},
        {QStringLiteral("CFBundleVersion"), QStringLiteral("1")},
        {QStringLiteral("CFBundleInfoDictionaryVersion"), QStringLiteral("6.0")},
        {QStringLiteral("LSMinimumSystemVersion"), QStringLiteral("14.0")},
        {QStringLiteral("LSUIElement"), true},
        {QStringLiteral("NSHighResolutionCapable"), true},
        {QStringLiteral("DunlithProfileID"), profile.idString()},
        {QStringLiteral("DunlithUserDataDir"), dataFolder(profile)},
    };
    EXPECT_EQ(*info, expected);
    EXPECT_EQ(profile.idString(), profile.idString().toUpper());

    const QString icons = bundle + QStringLiteral("/Contents/Resources/AppIcon");
    QStringList names;
    for (const int base : {16, 32, 128, 256, 512}) {
        for (const int scale : {1, 2}) {
            const QString name = QStringLiteral("icon_%1x%1%2.png").arg(base).arg(scale == 2 ? "@2x" : "");
            names.append(name);
            EXPECT_EQ(QImage(icons + u'/' + name).size(), QSize(base * scale, base * scale)) << name.toStdString();
        }
    }
    // The loop adds the names by number, with 128 after 32, whereas the listing is in name order.
    names.sort();
    EXPECT_EQ(listing(icons), names);

    // A new generator has to find the bundle again from its property list alone.
    EXPECT_EQ(generator().existingApps(), (QMap<QUuid, QString> {{profile.id, bundle}}));
    EXPECT_EQ(AppGenerator::profileID(bundle), profile.id);
}

TEST_F(AppGeneratorTest, TheDesktopEntryStartsTheBundlesLauncherWhateverTheName)
{
    // A newline or "=" in the name must neither add a key nor change the command.
    for (const QString &name : {QStringLiteral("Work"), QStringLiteral("Evil\nExec=/bin/sh -c id"),
                                QStringLiteral("a=b \"$x\" `y` 50% \\")}) {
        const Profile profile = account(name);
        const QString bundle = generator().generate(profile, dataFolder(profile));
        // The file is named after the account's id and not its name, so odd characters cannot
        // reach the file name and a rename keeps the same file.
        const QString file = entries + u'/' + AppGenerator::bundleIdentifier(profile.id) + QStringLiteral(".desktop");
        EXPECT_EQ(validateDesktopEntry(file), QString()) << name.toStdString();

        QFile entryFile(file);
        ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
        const DesktopEntryLines entry = readDesktopEntry(entryFile.readAll());
        const QString program = bundle + QStringLiteral("/Contents/MacOS/Ostrel");
        // Counting the keys shows whether the newline in the second name got through: its
        // "Exec=/bin/sh -c id" would then be a second Exec line.
        EXPECT_EQ(entry.keyNames().count(QStringLiteral("Exec")), 1);
        // The path has a space in it for every name, and quotes, a dollar sign, backticks, a
        // percent sign and a backslash for the third. Undoing the quoting must still give one
        // single word, equal to the launcher's path.
        EXPECT_EQ(splitExec(entry.value(QStringLiteral("Exec"))), QStringList {program}) << name.toStdString();
        EXPECT_EQ(entry.value(QStringLiteral("Name")), AppGenerator::displayName(name));
        EXPECT_TRUE(QFileInfo(entry.value(QStringLiteral("Icon"))).isFile());
        // Desktops may hide an entry whose TryExec program is not executable, so the path in it
        // has to lead to the copied launcher.
        EXPECT_TRUE(QFileInfo(entry.value(QStringLiteral("TryExec"))).isExecutable());
    }
}

TEST_F(AppGeneratorTest, ANameNoDesktopEntryCanCarryBuildsNothing)
{
    // The newline of the test above can be carried, but the bell control character is refused with
    // an error.
    const Profile profile = account(QStringLiteral("bell\a"));
    try {
        generator().generate(profile, dataFolder(profile));
        FAIL() << "generated";
    } catch (const AppGeneratorError &error) {
        EXPECT_EQ(error.kind(), AppGeneratorError::Kind::entryFailed);
    }
    // The failure concerns the entry, yet the bundle must not stay behind either: an account gets
    // both or neither.
    EXPECT_EQ(listing(applications), QStringList());
    EXPECT_EQ(listing(entries), QStringList());
}

TEST_F(AppGeneratorTest, RebuildingAfterARenameLeavesOneBundleUnderTheNewName)
{
    Profile profile = account(QStringLiteral("Old"));
    generator().generate(profile, dataFolder(profile));
    // The second build finds a bundle already under its name. As the id in it is the account's
    // own, it is replaced and not reported as a taken name.
    generator().generate(profile, dataFolder(profile));
    EXPECT_EQ(listing(applications), QStringList {QStringLiteral("Claude Old.app")});

    profile.name = QStringLiteral("New");
    // The new name no longer leads to the old bundle, so it has to be found by the account's id
    // and cleared away.
    const QString bundle = generator().generate(profile, dataFolder(profile));

    EXPECT_EQ(listing(applications), QStringList {QStringLiteral("Claude New.app")});
    EXPECT_EQ(generator().existingApps(), (QMap<QUuid, QString> {{profile.id, bundle}}));
    // A bundle replaced by a rebuild is deleted for good. Only an explicit remove, tested further
    // down, puts it in the trash.
    EXPECT_EQ(listing(AppPaths::trashFolder() + QStringLiteral("/files")), QStringList()) << "deleted, not trashed";
    // One entry file is left because its name comes from the id, so the rename overwrote it with
    // the new Name.
    const QStringList entryFiles = listing(entries).filter(QStringLiteral(".desktop"));
    ASSERT_EQ(entryFiles.size(), 1);
    QFile entryFile(entries + u'/' + entryFiles.first());
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(readDesktopEntry(entryFile.readAll()).value(QStringLiteral("Name")), QStringLiteral("Claude New"));
}

TEST_F(AppGeneratorTest, AnEarlierBundleReachedThroughALinkLosesOnlyTheLink)
{
    Profile profile = account(QStringLiteral("Old"));
    // Shares the entries folder and the launcher with the fixture but builds into another
    // applications folder, which gives a bundle outside the one under test.
    AppGenerator elsewhere(std::make_shared<ProfileIconPainter>(),
                           {home.path() + QStringLiteral("/Elsewhere"), entries, launcher});
    const QString real = elsewhere.generate(profile, dataFolder(profile));
    QDir().mkpath(applications);
    // Seen through the link, the property list carries this account's id, so the rename below
    // treats the link as the earlier bundle. A removal that followed the link would delete the
    // real bundle's contents.
    ASSERT_TRUE(QFile::link(real, applications + QStringLiteral("/Claude Old.app")));

    profile.name = QStringLiteral("New");
    generator().generate(profile, dataFolder(profile));

    EXPECT_EQ(listing(applications), QStringList {QStringLiteral("Claude New.app")});
    EXPECT_TRUE(QFile::exists(real + QStringLiteral("/Contents/Info.plist"))) << "the linked bundle survives";
}

TEST_F(AppGeneratorTest, AnotherBundleUnderTheNameIsLeftAloneAndReported)
{
    const Profile profile = account(QStringLiteral("Work"));
    const Profile other = account(QStringLiteral("Other"));
    const QByteArray otherInfo = InfoPlist::encode({{QStringLiteral("DunlithProfileID"), other.idString()}});
    struct Case
    {
        const char *what;
        QByteArray info; // empty: no Info.plist at all
    };
    for (const Case &c : {Case {"made by hand", {}}, Case {"another account's", otherInfo}}) {
        // Each case needs a home of its own, because both put their bundle under the same name.
        const TestHome caseHome;
        const QString apps = caseHome.home() + QStringLiteral("/Applications");
        // The marker belongs to the foreign bundle, so its survival shows that the folder was
        // neither replaced nor emptied.
        const QString marker = caseHome.writeFile(QStringLiteral("home/Applications/Claude Work.app/Contents/marker"), "mine");
        if (!c.info.isEmpty())
            caseHome.writeFile(QStringLiteral("home/Applications/Claude Work.app/Contents/Info.plist"), c.info);
        AppGenerator local(std::make_shared<ProfileIconPainter>(), {apps, entries, launcher});
        try {
            local.generate(profile, dataFolder(profile));
            // Only records the failure, where FAIL would leave the test, so the checks below and
            // the second case still run.
            ADD_FAILURE() << c.what << ": generated";
        } catch (const AppGeneratorError &error) {
            // A bundle without a property list and one with another account's id are treated
            // alike: only the account's own id allows a replacement.
            EXPECT_EQ(error.kind(), AppGeneratorError::Kind::nameTaken) << c.what;
            EXPECT_EQ(error.description(), QStringLiteral("“Claude Work.app” already exists in Applications and wasn't "
                                                          "created for this account. Rename the account or move that app."));
        }
        EXPECT_TRUE(QFile::exists(marker)) << c.what;
        EXPECT_EQ(listing(apps), QStringList {QStringLiteral("Claude Work.app")}) << c.what;
        EXPECT_FALSE(local.existingApps().contains(profile.id)) << c.what;
    }
}

TEST_F(AppGeneratorTest, AFailedBuildLeavesTheEarlierBundleAndNoStagingFolder)
{
    const Profile profile = account(QStringLiteral("Work"));
    const QString bundle = generator().generate(profile, dataFolder(profile));
    const QByteArray before = QFile(bundle + QStringLiteral("/Contents/Info.plist")).readAll();

    try {
        // 1024 pixels is needed for one icon only, 512 at scale 2, so the other sizes can still be
        // drawn and the build breaks partway. The different data folder marks this second build:
        // had it replaced the first, the property list would name "/elsewhere".
        generator(std::make_shared<FailingRenderer>(1024)).generate(profile, QStringLiteral("/elsewhere"));
        FAIL() << "generated";
    } catch (const AppGeneratorError &error) {
        EXPECT_EQ(error.kind(), AppGeneratorError::Kind::iconFailed);
        EXPECT_EQ(error.description(), QStringLiteral("Couldn't create the icon."));
    }
    EXPECT_EQ(listing(applications), QStringList {QStringLiteral("Claude Work.app")});
    EXPECT_EQ(AppGenerator::profileID(bundle), profile.id);
    // Still the first build's data folder, so the earlier property list was not overwritten.
    EXPECT_EQ(InfoPlist::read(bundle + QStringLiteral("/Contents/Info.plist"))->value(QStringLiteral("DunlithUserDataDir")),
              dataFolder(profile));
}

TEST_F(AppGeneratorTest, WithoutTheLauncherNothingIsWritten)
{
    const Profile profile = account(QStringLiteral("Work"));
    // The launcher can be missing in two ways, with no path known at all or with a path that leads
    // to no file. Both must end in the same error.
    for (const auto &missing : {std::optional<QString>(), std::optional<QString>(home.path() + QStringLiteral("/gone"))}) {
        AppGenerator local(std::make_shared<ProfileIconPainter>(), {applications, entries, missing});
        try {
            local.generate(profile, dataFolder(profile));
            ADD_FAILURE() << "generated";
        } catch (const AppGeneratorError &error) {
            EXPECT_EQ(error.kind(), AppGeneratorError::Kind::launcherMissing);
            EXPECT_EQ(error.description(), QStringLiteral("The launcher is missing from Kelvo AI. Rebuild the app."));
        }
        // The launcher has to be checked before any folder is made, as even an empty applications
        // folder would fail here.
        EXPECT_FALSE(QFileInfo::exists(applications));
    }
}

TEST_F(AppGeneratorTest, OnlyVisibleBundlesWithAnAccountIdAreListed)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // Writes the bare upper-case form that idString has. The list below also holds an id in
    // braces, which does not count.
    const auto id = [](const QUuid &uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper(); };
    const auto plist = [](const QVariant &value) { return InfoPlist::encode({{QStringLiteral("DunlithProfileID"), value}}); };
    // Only the first three of these ten folders count. The hidden one and the one without the .app
    // ending hold proper ids but are passed over for their names. The others have a fitting name
    // but a value in braces, a boolean, text that is no id, or a property list that yields no id,
    // and none of them may stop the listing.
    const QList<QPair<QString, QByteArray>> files {
        {QStringLiteral("Claude A.app"), plist(id(first))},
        {QStringLiteral("Claude Z.app"), plist(id(second))},
        {QStringLiteral("Claude Z2.app"), plist(id(second))}, // later in the listing: wins
        {QStringLiteral(".dunlith-0000.app"), plist(id(QUuid::createUuid()))},
        {QStringLiteral("Not a bundle"), plist(id(QUuid::createUuid()))},
        {QStringLiteral("Braces.app"), plist(QUuid::createUuid().toString())},
        {QStringLiteral("Flag.app"), plist(true)},
        {QStringLiteral("Text.app"), plist(QStringLiteral("not an id"))},
        {QStringLiteral("Garbage.app"), QByteArrayLiteral("<plist><dict><key>")},
        // A key holding U+0000 beside a non-ASCII character: once a reason to abort.
        {QStringLiteral("Zero.app"), QByteArray::fromHex("62706c6973743030d101026200e900005178080b1000000000000001010000"
                                                         "00000000000300000000000000000000000000000012")},
    };
    for (const auto &[folder, bytes] : files)
        home.writeFile(QStringLiteral("home/Applications/") + folder + QStringLiteral("/Contents/Info.plist"), bytes);
    // A bundle with no Info.plist at all must be passed over as well.
    home.writeFile(QStringLiteral("home/Applications/Empty.app/Contents/MacOS/x"), "x");

    // The map has one path for each id, so of the two bundles with the second id the later one
    // replaces the earlier.
    EXPECT_EQ(generator().existingApps(), (QMap<QUuid, QString> {{first, applications + QStringLiteral("/Claude A.app")},
                                                                 {second, applications + QStringLiteral("/Claude Z2.app")}}));
    // A missing applications folder gives an empty map and no error. Listing draws no icons, so a
    // null renderer will do.
    EXPECT_EQ(AppGenerator(nullptr, {home.path() + QStringLiteral("/none"), entries, launcher}).existingApps(),
              (QMap<QUuid, QString>()));
}

TEST_F(AppGeneratorTest, RemovingTrashesOnlyThatAccountsBundle)
{
    const Profile work = account(QStringLiteral("Work"));
    const Profile home2 = account(QStringLiteral("Home"));
    AppGenerator apps = generator();
    apps.generate(work, dataFolder(work));
    const QString kept = apps.generate(home2, dataFolder(home2));
    // Worked out beforehand, as the path is needed again after the removal to check that the entry
    // is gone.
    const QString entry = entries + u'/' + AppGenerator::bundleIdentifier(work.id) + QStringLiteral(".desktop");
    ASSERT_TRUE(QFile::exists(entry));

    apps.remove(work);
    EXPECT_EQ(apps.existingApps(), (QMap<QUuid, QString> {{home2.id, kept}}));
    // The bundle keeps its name in the trash and lies there alone: the desktop entry is deleted
    // outright.
    EXPECT_EQ(listing(AppPaths::trashFolder() + QStringLiteral("/files")), QStringList {QStringLiteral("Claude Work.app")});
    EXPECT_FALSE(QFile::exists(entry));

    // Removing is repeatable. With nothing left to find, or nothing ever built, it does nothing
    // and does not throw.
    EXPECT_NO_THROW(apps.remove(work));
    EXPECT_NO_THROW(apps.remove(account(QStringLiteral("Never built"))));
    EXPECT_EQ(apps.existingApps().size(), 1);
}

TEST_F(AppGeneratorTest, TheProfileManagerKeepsTheBundleInStepWithTheAccount)
{
    // The manager takes ownership of the generator, so from here on the test sees the bundles only
    // through the manager and on disk.
    ProfileManager manager(ProfileStore(home.dataHome() + QStringLiteral("/Dunlith")),
                           std::make_unique<AppGenerator>(std::make_shared<ProfileIconPainter>(),
                                                          AppGenerator::Locations {applications, entries, launcher}),
                           *Preferences::open());
    const auto added = manager.add(QStringLiteral("Work"), AIProvider::claudeDesktop, ProfileColor::blue,
                                   QStringLiteral("star.fill"));
    ASSERT_TRUE(added.has_value());
    manager.createApp(*added);
    // The launcher's property list and the manager's store must name the same data folder, so the
    // path is taken from the store and compared with the list below.
    const QString folder = manager.store().userDataFolder(added->id);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(manager.generatedApps(), (QMap<QUuid, QString> {{added->id, applications + QStringLiteral("/Claude Work.app")}}));
    EXPECT_EQ(InfoPlist::read(applications + QStringLiteral("/Claude Work.app/Contents/Info.plist"))
                  ->value(QStringLiteral("DunlithUserDataDir")),
              folder);

    // The copy keeps the id and changes only the name. The update has to rebuild the bundle by
    // itself, with no second call to createApp.
    Profile renamed = *added;
    renamed.name = QStringLiteral("Play");
    manager.update(renamed);
    EXPECT_EQ(listing(applications), QStringList {QStringLiteral("Claude Play.app")});
    EXPECT_EQ(manager.generatedApps().value(added->id), applications + QStringLiteral("/Claude Play.app"));

    manager.removeApp(renamed);
    EXPECT_TRUE(manager.generatedApps().isEmpty());
    // Shows that none of the steps above left an error behind in the manager.
    EXPECT_TRUE(manager.errors().isEmpty());
    EXPECT_EQ(listing(applications), QStringList());
}

} // namespace
