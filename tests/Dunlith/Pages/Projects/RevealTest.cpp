// The workspace's "Show in Files" buttons, against a file manager on a private session bus.
#include "ProjectsTestSupport.h"
#include "Platform/Preferences.h"

#include "DesignSystem/Components/IconButton.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/WorkspaceTab.h"

#include "FakeFileManager/FakeFileManager.h"

#include <QAbstractButton>
#include <QTest>

// Clicks the workspace's folder button and then the button of a file, and checks which paths the
// file manager was asked to show. Everything is built by hand here, without the projects fixture,
// so that the fake file manager exists before the hub and the workspace.
TEST(ProjectReveal, TheFolderAndAFileOnDiskReachTheFileManager)
{
    KelvoTest::TestHome binHome;
    KelvoTest::FakeFileManager fileManager(binHome.path() + QStringLiteral("/bin"));
    KelvoTest::TestHome home;
    const QString root = home.path() + QStringLiteral("/atlas");
    home.writeFile(QStringLiteral("atlas/src/app.js"), "x");
    KelvoStore seed(home.path() + QStringLiteral("/kelvo.sqlite"));
    const KelvoProject atlas = seed.setupProject(QStringLiteral("Atlas"), root, {}).project;
    // One file exists on disk and the other does not, so of the two reveal buttons exactly one may
    // stay visible below.
    seed.logSession(atlas.id, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("s"),
                    {QStringLiteral("src/app.js"), QStringLiteral("src/gone.js")}, {}, std::nullopt);
    KelvoHub hub(home.path() + QStringLiteral("/kelvo.sqlite"));
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    ProjectWorkspace view({&hub, &shell}, atlas);
    // The project's files are read away from the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isReading(); }));

    ASSERT_TRUE(view.folderButton());
    static_cast<QAbstractButton *>(view.folderButton())->click();
    ASSERT_TRUE(fileManager.waitForAnything());
    // The folder button asks for the project's folder itself.
    EXPECT_EQ(fileManager.shownPaths(), QStringList {root});

    view.setTab(ProjectTab::files);
    QList<IconButton *> reveals = view.tabView(ProjectTab::files)->findChildren<IconButton *>(
        QStringLiteral("revealFile"));
    // A file that is not on disk keeps the button's room, hidden.
    reveals.removeIf([&view](const IconButton *reveal) { return !reveal->isVisibleTo(&view); });
    ASSERT_EQ(reveals.size(), 1);
    reveals.first()->click();
    // Shown paths add up over the test: the folder from the first click is still in the list, so
    // the file makes it two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileManager.shownPaths().size() == 2; }, 30000));
    EXPECT_EQ(fileManager.shownPaths().last(), root + QStringLiteral("/src/app.js"));
    // Both requests must show the path in its folder; neither may open it.
    EXPECT_TRUE(fileManager.openedPaths().isEmpty());
}
