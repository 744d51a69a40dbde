/*
 * Drives the sheet that creates a project, from the chosen folder and the typed fields to the rows
 * in the store. The folder chooser is replaced by a canned answer, and the sheet hands the
 * resulting project, new or already existing, to a callback that collects it. Creating is a queued
 * write, so the tests wait for the hub's writes before they look at the result. Failure,
 * cancelling and the keyboard are covered as well.
 */
#include "ProjectsTestSupport.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "KelvoCore/ProjectScanner.h"
#include "Pages/Projects/NewProjectSheet.h"
#include "Pages/Projects/PathLabel.h"

#include "Common/TestPaths.h"
#include "MemoryWrites/AwaitWrites.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

// Copies the fixture folder `shop` (a README, a manifest, the folders docs and src) into the
// home, so each case scans a folder of its own.
QString shopFolder(const KelvoTest::TestHome &home)
{
    const QString target = home.path() + QStringLiteral("/work/shop");
    // The folders come first because QFile::copy does not create missing ones. src and docs stay
    // empty; their names are enough for the scan to make nodes of them.
    QDir().mkpath(target + QStringLiteral("/src"));
    QDir().mkpath(target + QStringLiteral("/docs"));
    for (const char *file : {"README.md", "package.json"})
        QFile::copy(KelvoTest::fixturePath(QStringLiteral("shop/") + QLatin1String(file)),
                    target + QLatin1Char('/') + QLatin1String(file));
    return target;
}

} // namespace

class NewProjectSheetTest : public ProjectsFixture
{
protected:
    // The answer of the fake chooser, read at the moment of the click, so a test may set it before
    // or after building the sheet. Left empty, it acts as a cancelled dialog.
    std::optional<QString> chosen;
    int asked = 0;
    QList<KelvoProject> created;

    // Both callbacks write into this fixture, so a sheet must not outlive it. The tests hold each
    // one in a local variable.
    std::unique_ptr<NewProjectSheet> sheet()
    {
        auto sheet = std::make_unique<NewProjectSheet>(
            &hub, [this](QWidget *) { ++asked; return chosen; },
            [this](const KelvoProject &project) { created.append(project); });
        return sheet;
    }

    // Sorted, so comparisons do not depend on the store's order. Capitals sort before small
    // letters, which puts "Project overview (scan)" ahead of "docs".
    QStringList titles(const QString &projectId)
    {
        QStringList titles;
        for (const KelvoNode &node : seed.nodes(projectId))
            titles.append(node.title);
        titles.sort();
        return titles;
    }
};

TEST_F(NewProjectSheetTest, AFolderIsScannedIntoTheProjectAndTheSameFolderReopensIt)
{
    const QString folder = shopFolder(home);
    chosen = folder;
    auto first = sheet();
    first->chooseButton()->click();
    EXPECT_EQ(first->nameField()->text(), QStringLiteral("shop"));
    EXPECT_EQ(first->folderLabel()->path(), folder);
    // A description of nothing but blanks counts as none, so the summary checked below comes from
    // the scanned folder.
    first->descriptionField()->setText(QStringLiteral("  \n "));
    first->createButton()->click();
    // Checked before the writes are awaited: the button is off while the write is pending, so a
    // second click cannot create again.
    EXPECT_FALSE(first->createButton()->isEnabled()) << "while the project is written";
    KelvoTest::awaitWrites(hub);

    ASSERT_EQ(created.size(), 1);
    const KelvoProject project = created.at(0);
    EXPECT_EQ(project.rootPath, folder);
    EXPECT_EQ(project.summary, QStringLiteral("An online shop for handmade tea."));
    EXPECT_EQ(titles(project.id),
              (QStringList {QStringLiteral("Project overview (scan)"), QStringLiteral("docs"), QStringLiteral("src")}));
    for (const KelvoNode &node : seed.nodes(project.id)) {
        // Nodes from a scan carry the store's own writer identity and count as inferred, not as
        // verified.
        EXPECT_EQ(node.source, KelvoStore::writerIdentity);
        EXPECT_EQ(node.reliability, Reliability::Inferred);
    }

    auto again = sheet();
    // The name is typed before the folder is chosen, and the folder's own name must not replace
    // it.
    again->nameField()->setText(QStringLiteral("Another name"));
    again->chooseButton()->click();
    EXPECT_EQ(again->nameField()->text(), QStringLiteral("Another name"));
    again->createButton()->click();
    KelvoTest::awaitWrites(hub);
    ASSERT_EQ(created.size(), 2);
    // The folder decides which project this is: the other name yields the same id and no second
    // project, even with archived ones counted.
    EXPECT_EQ(created.at(1).id, project.id);
    EXPECT_EQ(seed.projects(Archived::included).size(), 1);
    EXPECT_EQ(titles(project.id).count(QStringLiteral("Project overview (scan)")), 1);
    // Still a single version, so scanning the unchanged folder again did not rewrite the overview.
    EXPECT_EQ(seed.versions(seed.nodes(project.id, {.kind = NodeKind::Architecture}).at(0).id).size(), 1);
}

TEST_F(NewProjectSheetTest, ANameInOtherCapitalsOpensTheExistingProject)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    auto view = sheet();
    // Surrounding spaces and capitals are both ignored when the name is looked up, so "  aTLAS "
    // finds "Atlas".
    view->nameField()->setText(QStringLiteral("  aTLAS "));
    view->createButton()->click();
    KelvoTest::awaitWrites(hub);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.at(0).id, atlas.id);
    EXPECT_EQ(seed.projects(Archived::included).size(), 1);
}

TEST_F(NewProjectSheetTest, FailuresShowAndKeepTheFields)
{
    auto view = sheet();
    // Line breaks pass the button's check but make no name once the project is written, which is
    // how this test gets a failure after the click.
    view->nameField()->setText(QStringLiteral("\n\n"));
    view->descriptionField()->setText(QStringLiteral("Kept"));
    EXPECT_TRUE(view->createButton()->isEnabled());
    view->createButton()->click();
    KelvoTest::awaitWrites(hub);
    EXPECT_TRUE(created.isEmpty());
    EXPECT_TRUE(view->createButton()->isEnabled()) << "to try again";
    // The sheet is not shown in this test, so isVisible would be false in any case; isHidden tells
    // whether the label itself is held back.
    EXPECT_FALSE(view->messageLabel()->isHidden());
    EXPECT_EQ(view->messageLabel()->text(), QStringLiteral("A project needs a name."));
    EXPECT_EQ(view->nameField()->text(), QStringLiteral("\n\n"));
    EXPECT_EQ(view->descriptionField()->text(), QStringLiteral("Kept"));
    EXPECT_TRUE(seed.projects(Archived::included).isEmpty());
}

TEST_F(NewProjectSheetTest, CreateNeedsANameBeyondSpacesAndTabs)
{
    auto view = sheet();
    // The button's check strips spaces and tabs but not line breaks, hence the enabled "\n" in the
    // last case.
    const struct
    {
        const char *name;
        bool enabled;
    } cases[] = {{"", false}, {"  \t ", false}, {" a ", true}, {"\n", true}};
    for (const auto &c : cases) {
        view->nameField()->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(view->createButton()->isEnabled(), c.enabled) << c.name;
    }
}

TEST_F(NewProjectSheetTest, ACancelledChooserChangesNothing)
{
    auto view = sheet();
    // The chooser's answer is still empty. The count of 1 proves it was asked, so the unchanged
    // fields are not due to a dead button.
    view->chooseButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view->folder(), std::nullopt);
    EXPECT_TRUE(view->nameField()->text().isEmpty());
}

TEST_F(NewProjectSheetTest, EscapeCancelsAndReturnCreatesOnlyWhenEnabled)
{
    auto view = sheet();
    view->show();
    view->nameField()->setText(QStringLiteral("   "));
    // Return follows the create button: with a blank name it neither creates nor closes the sheet.
    QTest::keyClick(view->nameField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(created.isEmpty());
    EXPECT_TRUE(view->isVisible());

    view->nameField()->setText(QStringLiteral(" Atlas "));
    QTest::keyClick(view->nameField()->editor(), Qt::Key_Return);
    KelvoTest::awaitWrites(hub);
    ASSERT_EQ(created.size(), 1);
    // The name is stored trimmed, " Atlas " as "Atlas".
    EXPECT_EQ(created.at(0).name, QStringLiteral("Atlas"));
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->result(), QDialog::Accepted);

    auto cancelled = sheet();
    cancelled->show();
    cancelled->nameField()->setText(QStringLiteral("Shop"));
    // Escape closes with Rejected and writes nothing, so both counts below stay at the 1 from the
    // first sheet.
    QTest::keyClick(cancelled->nameField()->editor(), Qt::Key_Escape);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    EXPECT_EQ(created.size(), 1);
    EXPECT_EQ(seed.projects(Archived::included).size(), 1);
}
