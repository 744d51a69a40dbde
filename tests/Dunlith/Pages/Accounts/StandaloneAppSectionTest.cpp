/*
 * Exercises the section that creates and removes a standalone app for an account, once with the
 * real generator writing bundles below a temporary home and once with a fake launcher log whose
 * generation fails. Each test builds a profile manager, adds an account, clicks a button of the
 * section, and reads back its labels next to the files on disk or the errors the manager recorded.
 * Queued events are processed after each click, before anything is checked.
 */
#include "Pages/Accounts/StandaloneAppSection.h"
#include "Platform/Preferences.h"

#include "AccountIcons/ProfileIconPainter.h"
#include "Accounts/AppGenerator.h"
#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "FakeFileManager/FakeFileManager.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "Pages/Accounts/AccountDetailView.h"
#include "DesignSystem/Components/Toast.h"
#include "Platform/AppPaths.h"
#include "Widgets/WidgetTesting.h"

#include <QDir>
#include <QFileInfo>

using namespace WidgetTesting;

namespace {

QStringList texts(const QList<KelvoButton *> &buttons)
{
    QStringList list;
    for (const KelvoButton *button : buttons)
        list.append(button->text());
    return list;
}

class StandaloneAppTest : public ComponentTest
{
protected:
    // Points a real AppGenerator at folders below the temporary home, so that bundles are truly
    // built on disk and can be looked for there. Events are processed once before the manager is
    // returned, so what its construction queued is delivered before the test adds an account.
    std::unique_ptr<ProfileManager> managerWithGenerator()
    {
        AppGenerator::Locations locations {applications, home.dataHome() + QStringLiteral("/applications"), launcher};
        auto generator = std::make_unique<AppGenerator>(std::make_shared<ProfileIconPainter>(), locations);
        auto manager = std::make_unique<ProfileManager>(ProfileStore(home.path() + QStringLiteral("/Dunlith")),
                                                        std::move(generator), *Preferences::open(), fastTiming());
        QCoreApplication::processEvents();
        return manager;
    }

    // Has to stay the first member: the ones below take their paths from it when they are
    // initialised, and they are destroyed before it.
    KelvoTest::TestHome home;
    KelvoTest::FakeFileManager files {home.path() + QStringLiteral("/bin")};
    const QString applications = home.home() + QStringLiteral("/Applications");
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and the E of ELF is one.
    const QString launcher = home.writeFile(QStringLiteral("build/Ostrel"), QByteArrayLiteral("\x7f" "ELF launcher"));
};

} // namespace

TEST_F(StandaloneAppTest, CreateThenRemoveWithTheRealGenerator)
{
    auto manager = managerWithGenerator();
    // The name holds two characters the app's name does not keep: the slash and the colon each
    // become a hyphen, so "Work/Home: 2" gives "Claude Work-Home- 2".
    const Profile desk = addAccount(*manager, QStringLiteral("Work/Home: 2"));
    StandaloneAppSection section(manager.get(), desk);
    section.show();
    EXPECT_EQ(section.nameLabel()->text(), QStringLiteral("Claude Work-Home- 2"));
    EXPECT_EQ(section.locationLabel()->text(), QStringLiteral("Not created"));
    EXPECT_EQ(section.shownIcon(), StandaloneAppSection::Icon::account);
    ASSERT_EQ(texts(section.buttons()), QStringList {QStringLiteral("Create app")});

    QTest::mouseClick(section.buttons().at(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QString bundle = applications + QStringLiteral("/Claude Work-Home- 2.app");
    ASSERT_TRUE(QFileInfo(bundle).isDir()) << manager->errors().value(desk.id);
    EXPECT_EQ(section.nameLabel()->text(), QStringLiteral("Claude Work-Home- 2"));
    EXPECT_EQ(section.locationLabel()->text(), QStringLiteral("In ~/Applications — also in the application menu"));
    EXPECT_EQ(section.shownIcon(), StandaloneAppSection::Icon::bundle);
    ASSERT_EQ(texts(section.buttons()), (QStringList {QStringLiteral("Show in Files"), QStringLiteral("Remove app")}));
    // The fake file manager hears of the path some time after the click, so the paths are read
    // only once something has arrived.
    ASSERT_TRUE(files.waitForAnything());
    EXPECT_EQ(files.shownPaths(), QStringList {bundle}) << "the new app is shown in the file manager";

    QTest::mouseClick(section.buttons().at(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(bundle));
    // Removing moves the whole bundle into the trash, where it stays a folder under its own name.
    EXPECT_TRUE(QFileInfo(AppPaths::trashFolder() + QStringLiteral("/files/Claude Work-Home- 2.app")).isDir());
    EXPECT_EQ(section.locationLabel()->text(), QStringLiteral("Not created"));
    EXPECT_EQ(section.shownIcon(), StandaloneAppSection::Icon::account);
}

TEST_F(StandaloneAppTest, AFailedBuildStaysNotCreatedAndTheDetailSaysWhy)
{
    auto log = std::make_shared<FakeLauncherApps::Log>();
    // This text comes back at the end of the manager's error, behind "Couldn't create the app: ".
    log->failGenerate = QStringLiteral("the folder is read-only");
    auto manager = startManager(home.path() + QStringLiteral("/Dunlith"), log);
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    AccountDetailView detail(manager.get(), desk, {}, {});
    detail.show();
    StandaloneAppSection *section = detail.standaloneSection();
    ASSERT_TRUE(section);
    QTest::mouseClick(section->buttons().at(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(section->locationLabel()->text(), QStringLiteral("Not created"));
    ASSERT_TRUE(detail.failureToast());
    EXPECT_EQ(manager->errors().value(desk.id), QStringLiteral("Couldn't create the app: the folder is read-only"));
}
