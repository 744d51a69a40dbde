// Draws the projects pages from a small fixture, light and dark, into PNG files under
// build/.../tests/Dunlith/Pages/Projects/screenshots, for a person to look at.
#include "ProjectsTestSupport.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "Pages/Projects/NewProjectSheet.h"
#include "Pages/Projects/ProjectWorkspace.h"

#include <QDir>

// Gives every drawing test the same output folder and a set of sample projects. The fixture's
// memory starts empty, so a test that wants the samples has to call `fill` before it makes its
// page.
class ProjectsScreenshots : public ProjectsFixture
{
protected:
    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");

    // Writes three projects that differ in what a card or row can show: Atlas has a description, a
    // folder, one done task of two, a decision and a session; Tea shop is inactive and has no
    // description; Notes has a description but no folder and no memories.
    void fill()
    {
        const KelvoProject atlas = project(QStringLiteral("Atlas"), QStringLiteral("Maps of every trail in the Alps, "
                                                                                   "drawn from open data and kept offline."),
                                           QStringLiteral("/home/me/code/atlas"));
        remember(atlas, NodeKind::Task, QStringLiteral("Tile cache"), Reliability::Verified, TaskStatus::Done);
        remember(atlas, NodeKind::Task, QStringLiteral("Search by peak"));
        remember(atlas, NodeKind::Decision, QStringLiteral("Vector tiles"));
        seed.logSession(atlas.id, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("Tiles"), {}, {}, at(clock));
        const KelvoProject shop = project(QStringLiteral("Tea shop"), {}, QStringLiteral("/home/me/code/tea-shop"));
        seed.updateProject(shop.id, std::nullopt, std::nullopt, QStringLiteral("inactive"));
        project(QStringLiteral("Notes"), QStringLiteral("Loose ideas."));
    }
};

TEST_F(ProjectsScreenshots, GridListAndEmptyPage)
{
    {
        // Drawn before `fill`, while the memory holds no project. The braces end this page before
        // the filled one is made.
        auto empty = loadedPage();
        empty->resize(1000, 600);
        WidgetTesting::saveLightAndDark(empty.get(), folder, QStringLiteral("projects-empty"));
    }
    fill();
    auto page = loadedPage();
    page->resize(1000, 700);
    page->show();
    QCoreApplication::processEvents();
    WidgetTesting::saveLightAndDark(page.get(), folder, QStringLiteral("projects-grid"));
    page->setGridView(false);
    // Lets the switch to the list take effect before the picture is drawn.
    QCoreApplication::processEvents();
    WidgetTesting::saveLightAndDark(page.get(), folder, QStringLiteral("projects-list"));
}

TEST_F(ProjectsScreenshots, NewProjectSheet)
{
    // The sheet is drawn but not submitted, so its last two arguments can stay empty.
    NewProjectSheet sheet(&hub, {}, {});
    sheet.nameField()->setText(QStringLiteral("Website Redesign"));
    sheet.descriptionField()->setText(QStringLiteral("The new marketing site."));
    sheet.show();
    // Sized after the fields are filled and the sheet is shown, so that the picture fits its
    // content.
    sheet.adjustSize();
    QCoreApplication::processEvents();
    WidgetTesting::saveLightAndDark(&sheet, folder, QStringLiteral("new-project-sheet"));
}

TEST_F(ProjectsScreenshots, WorkspaceWithItsToast)
{
    fill();
    // `fill` keeps its projects to itself, so Atlas is looked up again by the name given there.
    const KelvoProject atlas = seed.requireProject(QStringLiteral("Atlas"));
    ProjectWorkspace view({&hub, &shell}, atlas);
    view.resize(1100, 700);
    view.show();
    // Copying is what raises the toast, so the click has to come before the drawing.
    view.copyButton()->click();
    QCoreApplication::processEvents();
    WidgetTesting::saveLightAndDark(&view, folder, QStringLiteral("workspace-toast"));
}

TEST_F(ProjectsScreenshots, EveryWorkspaceTab)
{
    const QString root = home.path() + QStringLiteral("/atlas");
    // The file has to exist on disk under the project's folder, so that the files tab has a
    // present file to show beside a missing one.
    home.writeFile(QStringLiteral("atlas/src/app.js"), "x");
    const KelvoProject atlas = project(QStringLiteral("Atlas"), QStringLiteral("Maps of every trail in the Alps."), root);
    remember(atlas, NodeKind::Architecture, QStringLiteral("Offline-first web app"), Reliability::Verified,
             std::nullopt, QStringLiteral("Tiles are cached in **IndexedDB**; the app works without a network."));
    remember(atlas, NodeKind::Module, QStringLiteral("src"), Reliability::Inferred);
    remember(atlas, NodeKind::Decision, QStringLiteral("Vector tiles over raster"));
    remember(atlas, NodeKind::Task, QStringLiteral("Tile cache"), Reliability::Verified, TaskStatus::Done);
    remember(atlas, NodeKind::Task, QStringLiteral("Search by peak"), Reliability::Verified, TaskStatus::InProgress);
    remember(atlas, NodeKind::Task, QStringLiteral("Print a map"));
    // One path is relative to the project's folder and exists there; the other is absolute and
    // lies outside it.
    seed.logSession(atlas.id, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("Added the tile cache."),
                    {QStringLiteral("src/app.js"), QStringLiteral("/etc/hosts-missing")}, {QStringLiteral("IndexedDB")},
                    at(clock));
    ProjectWorkspace view({&hub, &shell}, seed.requireProject(atlas.id));
    view.resize(1100, 760);
    view.show();
    // Walks the values of the enum itself, so a tab added there gets its picture too, named after
    // its raw value.
    for (ProjectTab tab : allCases<ProjectTab>()) {
        view.setTab(tab);
        // `processEvents` leaves deferred deletions pending, so they are sent explicitly;
        // otherwise widgets that a tab has replaced could still be there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Lists fill up over several passes of the event loop. A picture taken earlier could lack
        // cards, and a list that never completes ends the test.
        ASSERT_TRUE(listsComplete(&view));
        WidgetTesting::saveLightAndDark(&view, folder, QStringLiteral("workspace-") + toRaw(tab));
    }
}
