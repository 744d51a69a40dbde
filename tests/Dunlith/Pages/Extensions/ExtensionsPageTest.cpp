/*
 * Drives the extensions page by clicks, keys and direct calls over a home folder of prepared
 * configuration, and checks what it lists, what its detail pane offers and what ends up on disk.
 * Most tests make a PageEnvironment, take a page from it in one of two modes and pick an item by
 * an id that joins kind, account and name with bars, as in skill|code-default|pdf-tools. Edits and
 * removals finish later, so a spy is connected before the action. The toast comes first; the list
 * follows when the browser applies its next scan, and tests that check both wait in that order.
 */
#include "PageEnvironment.h"

#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Components/Toast.h"
#include "Extensions/ExtensionActions.h"
#include "Extensions/ExtensionCatalog.h"
#include "Extensions/ExtensionFilterModel.h"
#include "Extensions/ExtensionListModel.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Pages/Extensions/DetailPaneArea.h"
#include "Pages/Extensions/ExtensionDetail.h"
#include "Pages/Extensions/ExtensionGrid.h"
#include "Pages/Extensions/KindChip.h"

#include <QAbstractButton>
#include <QAccessible>
#include <functional>
#include <QApplication>
#include <QTest>
#include <QThreadPool>

#include <gmock/gmock.h>

using KelvoTest::readAll;
using Mode = ExtensionsPage::Mode;

namespace {

QStringList chipTexts(const ExtensionsPage &page)
{
    QStringList texts;
    for (const KindChip *chip : page.chips())
        texts.append(chip->shownText());
    return texts;
}

// Reads the rows of the filtered model from top to bottom, so a comparison with its result checks
// the order of the cards as well as which ones are shown.
QStringList visibleNames(const ExtensionsPage &page)
{
    QStringList names;
    for (int row = 0; row < page.visibleItems()->rowCount(); ++row)
        names.append(page.visibleItems()->index(row, 0).data().toString());
    return names;
}

// The title and message a toast shows.
QStringList toastTexts(const ExtensionsPage &page)
{
    QStringList texts;
    // Without a toast the list is empty, so a test that expects a text fails on the comparison and
    // does not reach through a null pointer.
    if (!page.toast())
        return texts;
    for (const KelvoLabel *label : page.toast()->findChildren<KelvoLabel *>())
        texts.append(label->text());
    return texts;
}

// Presses the detail pane's switch with the keyboard and waits for its edit, which runs off the
// window's thread with the switch held meanwhile: the keyboard stays on it and a second press
// does nothing.
void pressSwitch(ExtensionsPage &page)
{
    // Qt gives the keyboard focus only inside the active window; in an inactive one focusWidget()
    // would not return the switch, and the checks below would fail for the wrong reason.
    if (!page.isActiveWindow()) {
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
    // The pane is looked up once and still used after the wait, so it has to live through its own
    // edit. Only a later scan may put another in its place.
    ExtensionDetail *pane = page.detail();
    QSignalSpy changed(pane, &ExtensionDetail::changed);
    pane->switchButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pane->switchButton(), Qt::Key_Space);
    // Checked straight after the key press, before the event loop runs again, so the end of the
    // edit can't have been delivered yet.
    EXPECT_TRUE(ButtonHold::isHeld(pane->switchButton())) << "held while the edit runs";
    EXPECT_EQ(QApplication::focusWidget(), pane->switchButton());
    QTest::keyClick(pane->switchButton(), Qt::Key_Space);
    ASSERT_TRUE(changed.wait(20000));
    // Two presses and one signal: the second press was swallowed by the hold and did not start an
    // edit that would undo the first. A refused or failed edit must emit the signal too, as some
    // tests count on that.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), pane->switchButton());
}

// The key of the second Claude Code account: "code-" and the account's id in upper case without
// braces. It is the middle part of that account's item ids and also the data of its entry in the
// account select.
QString workKey() { return QStringLiteral("code-") + KelvoTest::ExtensionFixtureHome::codeAccountId().toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

class ExtensionsPageTest : public WidgetTesting::ComponentTest
{
};

TEST_F(ExtensionsPageTest, skillsModeListsOnlySkillsCommandsAndAgents)
{
    PageEnvironment env;
    const auto page = env.page(Mode::skills);

    EXPECT_EQ(page->tabs(), nullptr);
    ASSERT_NE(page->newSkillButton(), nullptr);
    EXPECT_EQ(chipTexts(*page), (QStringList {QStringLiteral("All 7"), QStringLiteral("Skills 3"),
                                              QStringLiteral("Commands 2"), QStringLiteral("Agents 2")}));
    // The order is by account first and by kind within it: deploy is a skill, yet it comes after
    // the agents because it belongs to the Work account.
    EXPECT_EQ(visibleNames(*page), (QStringList {QStringLiteral("notes"), QStringLiteral("pdf-tools"), QStringLiteral("/review"),
                                                 QStringLiteral("/setup"), QStringLiteral("code-reviewer"),
                                                 QStringLiteral("planner"), QStringLiteral("deploy")}));
    EXPECT_EQ(page->subtitle(), QStringLiteral("3 skills \u00B7 2 commands \u00B7 2 agents \u00B7 read from each "
                                               "client's own files"));
}

// A list of MCP servers too large to read is said under the title of the page that lists
// servers; the skills page has none to say.
TEST_F(ExtensionsPageTest, aListOfServersLeftUnreadIsSaidUnderTheTitle)
{
    const QString unread = QStringLiteral("~/.claude.json: its list of MCP servers is larger than 16 MiB, more than "
                                          "Kelvo AI reads, so its servers aren't shown.");
    for (const Mode mode : {Mode::all, Mode::skills}) {
        PageEnvironment env;
        // The browser gets a scan function of the test's own, which finds no items and returns
        // just the note, so no file of 16 MiB has to be written.
        auto *browser = new ExtensionBrowser([&](const QList<CodeScope> &, const QList<DesktopScope> &) {
            return ExtensionCatalog::Scan {.unread = {unread}};
        });
        ExtensionsPage page(mode, env.environment, nullptr, env.recorders(), browser);
        page.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browser->isLoading(); }, 20000));
        // isVisibleTo leaves the state of the window out of the question. The note holds its text
        // in both modes, and the mode decides only whether it shows.
        EXPECT_EQ(page.unreadNote()->isVisibleTo(&page), mode == Mode::all);
        EXPECT_EQ(page.unreadNote()->text(), unread);
    }
}

TEST_F(ExtensionsPageTest, aShortListFillsAsManyColumnsAsALongOne)
{
    PageEnvironment env;
    // Seven cards need no scroll bar; every item of the full list does.
    for (const Mode mode : {Mode::skills, Mode::all}) {
        const auto page = env.page(mode);
        QCoreApplication::processEvents();
        const ExtensionGrid &grid = *page->grid();
        // A scroll bar takes its width from the viewport, so the column count is worked out from
        // what is left. The card at columns - 1 must then still lie in the first row and end
        // inside the viewport.
        const int columns = ExtensionGrid::columns(grid.viewport()->width());
        ASSERT_GE(columns, 3);
        const QRect first = grid.visualRect(page->visibleItems()->index(0, 0));
        const QRect lastOfRow = grid.visualRect(page->visibleItems()->index(columns - 1, 0));
        EXPECT_EQ(lastOfRow.top(), first.top()) << int(mode);
        EXPECT_LE(lastOfRow.right(), grid.viewport()->width()) << int(mode);
    }
}

TEST_F(ExtensionsPageTest, theFirstRowHoldsAsManyCardsAsTheWidthHasColumnsAtEveryWidth)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    ExtensionGrid &grid = *page->grid();
    const QAbstractItemModel &items = *page->visibleItems();
    // Every width over a range, which holds widths that the columns divide exactly.
    for (int width = 1000; width < 1080; ++width) {
        page->resize(width, 800);
        QCoreApplication::processEvents();
        const int columns = ExtensionGrid::columns(grid.viewport()->width());
        // There has to be a card after the first row, or the check that the next one starts lower
        // would have nothing to look at.
        ASSERT_GT(items.rowCount(), columns);
        const int top = grid.visualRect(items.index(0, 0)).top();
        EXPECT_EQ(grid.visualRect(items.index(columns - 1, 0)).top(), top) << width;
        EXPECT_GT(grid.visualRect(items.index(columns, 0)).top(), top) << width;
    }
}

TEST_F(ExtensionsPageTest, onTheNarrowestWindowTheControlsAndChipsWrapInsideThePage)
{
    PageEnvironment env;
    QWidget window;
    for (const Mode mode : {Mode::all, Mode::skills}) {
        SCOPED_TRACE(int(mode));
        auto page = env.page(mode, &window);
        // The page's width in a window of 760 with the sidebar open.
        window.resize(528, 430);
        page->setGeometry(window.rect());
        ASSERT_TRUE(WidgetTesting::settle(&window));
        EXPECT_THAT(WidgetTesting::overflowing(&window), testing::IsEmpty());
        // Takes this page out of the window, so that the next mode's page is measured there alone.
        page->setParent(nullptr);
    }
}

TEST_F(ExtensionsPageTest, chipCountsFollowTheAccountButNotTheSearch)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    ASSERT_NE(page->tabs(), nullptr);
    EXPECT_EQ(page->chips().size(), 7);

    // The blanks and the capitals are deliberate: the search has to ignore both to find "deploy".
    page->searchField()->setText(QStringLiteral("  DEPLOY "));
    const int index = page->accountSelect()->findData(workKey());
    ASSERT_GE(index, 0);
    EXPECT_EQ(page->accountSelect()->itemText(index), QStringLiteral("Work"));
    page->accountSelect()->setCurrentIndex(index);

    EXPECT_EQ(visibleNames(*page), QStringList {QStringLiteral("deploy")});
    // The Work account has one skill, one hook and one server, which makes the 3 on the first
    // chip. The search leaves a single card, yet the counts stay as they were.
    EXPECT_EQ(chipTexts(*page), (QStringList {QStringLiteral("All 3"), QStringLiteral("Skills 1"), QStringLiteral("Commands 0"),
                                              QStringLiteral("Agents 0"), QStringLiteral("Hooks 1"), QStringLiteral("Plugins 0"),
                                              QStringLiteral("MCP Servers 1")}));
    // Chip 4 is Hooks. The account has a hook, but its name doesn't match the search still in the
    // field, so the two filters together leave nothing and the empty state appears.
    page->chips().at(4)->click();
    EXPECT_TRUE(visibleNames(*page).isEmpty());
    ASSERT_NE(page->emptyState(), nullptr);
    EXPECT_TRUE(page->emptyState()->findChildren<QWidget *>().size() > 0);
}

TEST_F(ExtensionsPageTest, detailPaneOffersTheActionsOfEachKind)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    // An empty switchText stands for a kind without a switch: the check below reads a missing
    // button as an empty text. The two hook rows differ because hooks are on in the default
    // account and off in Work.
    struct Case { QString id; QString switchText; bool reveal; bool open; bool remove; };
    const Case cases[] = {
        {QStringLiteral("skill|code-default|pdf-tools"), {}, true, true, true},
        {QStringLiteral("command|code-default|review"), {}, true, true, true},
        {QStringLiteral("agent|code-default|reviewer"), {}, true, true, true},
        {QStringLiteral("hook|code-default|Stop|0|0"), QStringLiteral("Turn off all hooks for this account"), true, true, false},
        {QStringLiteral("hook|") + workKey() + QStringLiteral("|SessionStart|0|0"), QStringLiteral("Turn hooks back on"), true, true, false},
        {QStringLiteral("plugin|code-default|formatter@shop"), QStringLiteral("Disable plugin"), true, false, false},
        {QStringLiteral("plugin|code-default|linter@local"), QStringLiteral("Enable plugin"), true, false, false},
        {QStringLiteral("mcp|code-default|kelvo-ai"), {}, true, true, true},
        {QStringLiteral("mcp-desktop|desktop-main|filesystem"), {}, true, true, true},
    };
    for (const Case &c : cases) {
        page->select(c.id);
        ASSERT_NE(page->detail(), nullptr) << c.id.toStdString();
        const ExtensionDetail *pane = page->detail();
        EXPECT_EQ(pane->switchButton() ? pane->switchButton()->text() : QString(), c.switchText) << c.id.toStdString();
        EXPECT_EQ(pane->revealButton() != nullptr, c.reveal) << c.id.toStdString();
        EXPECT_EQ(pane->openButton() != nullptr, c.open) << c.id.toStdString();
        EXPECT_EQ(pane->removeButton() != nullptr, c.remove) << c.id.toStdString();
    }

    // Reveal and open lead to different places for a skill: the first to its folder, the second to
    // the SKILL.md inside it. The environment records both requests, so the test can compare the
    // paths.
    page->select(QStringLiteral("skill|code-default|pdf-tools"));
    page->detail()->revealButton()->click();
    page->detail()->openButton()->click();
    const QString skill = env.home.home() + QStringLiteral("/.claude/skills/pdf-tools");
    EXPECT_EQ(env.revealed, QStringList {skill});
    EXPECT_EQ(env.opened, QStringList {skill + QStringLiteral("/SKILL.md")});
    page->detail()->closeButton()->click();
    EXPECT_EQ(page->detail(), nullptr);
}

TEST_F(ExtensionsPageTest, returnAndSpaceOpenTheCardTheKeyboardIsOnWhichShowsARing)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    ExtensionGrid *grid = page->grid();
    // Taken before the grid has the keyboard, to be compared with a second picture afterwards. Any
    // visible difference passes, so the test doesn't tie itself to how the ring is drawn.
    const QImage unfocused = grid->viewport()->grab().toImage();
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(grid->currentIndex().isValid()) << "Tab puts the keyboard on the first card";
    EXPECT_NE(grid->viewport()->grab().toImage(), unfocused) << "the card the keyboard is on shows it";

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        page->select(std::nullopt);
        QTest::keyClick(grid, Qt::Key_Right);
        // The id is read before the key is pressed, so the test knows which card should open
        // without asking the page.
        const QString id = grid->currentIndex().data(ExtensionListModel::IdRole).toString();
        QTest::keyClick(grid, key);
        EXPECT_EQ(page->selectedId(), id) << key;
        EXPECT_NE(page->detail(), nullptr) << key;
    }
}

// A screen reader offers a card's toggle action: it opens the card each time, as a click does,
// while the arrows only move the keyboard from card to card.
TEST_F(ExtensionsPageTest, theAccessibleToggleActionOpensACardAndTheArrowsDoNot)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    ExtensionGrid *grid = page->grid();
    QAccessibleInterface *cards = QAccessible::queryAccessibleInterface(grid);
    ASSERT_TRUE(cards && cards->tableInterface());
    // Row 1 comes twice because the action is called a toggle: if it kept a state of its own, the
    // second call would turn the card off and not open it. Row 0 then shows that it works on
    // another card too.
    for (const int row : {1, 1, 0}) {
        page->select(std::nullopt);
        QAccessibleInterface *card = cards->tableInterface()->cellAt(row, 0);
        ASSERT_TRUE(card && card->actionInterface());
        card->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(page->selectedId(), grid->model()->index(row, 0).data(ExtensionListModel::IdRole).toString());
        EXPECT_NE(page->detail(), nullptr);
    }

    page->select(std::nullopt);
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(page->detail(), nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_NE(page->detail(), nullptr);
    // The open card is the page's own selectedId and not a selection in the view, so the grid's
    // selection model stays empty after the arrow and after the click.
    EXPECT_TRUE(grid->selectionModel()->selectedIndexes().isEmpty()) << "neither selects a card";
}

TEST_F(ExtensionsPageTest, tabReachesTheKindChipsWhichShowIt)
{
    PageEnvironment env;
    const auto page = env.page(Mode::skills);
    for (KindChip *chip : page->chips()) {
        // TabFocus without ClickFocus: the keyboard can stop on a chip, while a click on it leaves
        // the focus where it was.
        EXPECT_EQ(chip->focusPolicy(), Qt::TabFocus);
        EXPECT_TRUE(WidgetTesting::marksFocus(chip)) << chip->shownText().toStdString();
    }
}

// At about 760 wide, a pane beside the cards would leave them a hundred points.
TEST_F(ExtensionsPageTest, inANarrowPageTheDetailPaneCoversTheCardsInsteadOfSqueezingThem)
{
    PageEnvironment env;
    QWidget window;
    auto page = env.page(Mode::all, &window);
    page->select(QStringLiteral("skill|code-default|pdf-tools"));
    // Narrow, wide and narrow again, with the pane open all along, so the change is tried in both
    // directions on one page.
    for (const int width : {528, 1200, 528}) {
        SCOPED_TRACE(width);
        window.resize(width, 600);
        page->setGeometry(window.rect());
        ASSERT_TRUE(WidgetTesting::settle(&window));
        const ExtensionDetail *pane = page->detail();
        ASSERT_TRUE(pane && pane->isVisible());
        EXPECT_EQ(pane->mapTo(page.get(), QPoint(pane->width(), 0)).x(), page->width()) << "at the trailing edge";
        EXPECT_GT(pane->height(), 300);
        EXPECT_GE(page->grid()->gridSize().width(), ExtensionGrid::leastColumnWidth);
        // 700 only tells this test's widths apart, 528 below it and 1200 above. It says nothing
        // about the exact width at which the page changes over.
        const bool covers = width < 700;
        EXPECT_EQ(page->body()->paneCovers(), covers);
        const QPoint middle = pane->mapTo(page.get(), pane->rect().center());
        // childAt returns the innermost widget at the point, which may be the pane or something
        // inside it. A card there, or nothing, would mean the pane is not on top.
        QWidget *shown = page->childAt(middle);
        EXPECT_TRUE(shown == pane || pane->isAncestorOf(shown)) << "the pane lies on top";
    }
}

TEST_F(ExtensionsPageTest, thePluginSwitchWritesSettingsAndToasts)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    page->select(QStringLiteral("plugin|code-default|formatter@shop"));
    QSignalSpy applied(page->browser(), &ExtensionBrowser::scanApplied);

    pressSwitch(*page);

    EXPECT_EQ(toastTexts(*page), (QStringList {QStringLiteral("formatter disabled"),
                                               QStringLiteral("Takes effect in new Claude Code sessions.")}));
    // The toast reports the edit, but the pane changes its button only when the scan that follows
    // has been applied, hence the second wait.
    ASSERT_TRUE(applied.wait(20000));
    EXPECT_EQ(page->detail()->switchButton()->text(), QStringLiteral("Enable plugin"));
    // Reads the plugins from disk again, past the page and its model, to show that the setting was
    // written.
    EXPECT_FALSE(ExtensionCatalog::plugins(CodeScope::defaultScope()).first().enabled);
}

// A screen reader finds the notice under the cards, where it shows, by walking down from the page.
TEST_F(ExtensionsPageTest, theSwitchsNoticeIsInTheAccessibilityTree)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    page->select(QStringLiteral("plugin|code-default|formatter@shop"));
    pressSwitch(*page);
    ASSERT_TRUE(page->toast());

    // A lambda can't name itself while its type is being deduced, so it is held in a std::function
    // that it captures by reference. It walks the tree depth first and stops at the first node
    // whose object is the toast.
    const std::function<bool(QAccessibleInterface *)> reaches = [&](QAccessibleInterface *node) {
        if (!node)
            return false;
        if (node->object() == page->toast())
            return true;
        for (int i = 0; i < node->childCount(); ++i) {
            if (reaches(node->child(i)))
                return true;
        }
        return false;
    };
    QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(page->toast());
    ASSERT_TRUE(notice);
    EXPECT_TRUE(reaches(QAccessible::queryAccessibleInterface(page.get())));
    // The walk above goes from parent to child; this checks the way back. A parent that doesn't
    // list the notice would give -1.
    EXPECT_GE(notice->parent()->indexOfChild(notice), 0) << "its parent lists it";
    EXPECT_EQ(notice->text(QAccessible::Name), QStringLiteral("formatter disabled"));
}

TEST_F(ExtensionsPageTest, aSwitchOnAnInvalidSettingsFileSaysWhyAndChangesNothing)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    page->select(QStringLiteral("plugin|code-default|formatter@shop"));
    // The file is broken after the card was selected, so the pane still shows a working switch
    // from the earlier read, and the edit is the first to meet the bad JSON.
    const QString settings = env.home.writeFile(QStringLiteral("home/.claude/settings.json"), "{\"enabledPlugins\": ");

    pressSwitch(*page);

    EXPECT_EQ(toastTexts(*page), (QStringList {QStringLiteral("Could not change formatter"),
                                               settings + QStringLiteral(" isn't valid JSON, so Kelvo AI left it "
                                                                         "untouched. Fix it, then try again.")}));
    EXPECT_EQ(page->toast()->tone(), KelvoTone::error);
    EXPECT_EQ(readAll(settings), QByteArray("{\"enabledPlugins\": "));
}

TEST_F(ExtensionsPageTest, hooksOffShowsTurnBackOnForEveryHookOfThatAccount)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    page->select(QStringLiteral("hook|code-default|PreToolUse|0|0"));
    pressSwitch(*page);
    // The pane goes on offering what it read before the edit until a scan has been applied, so the
    // test reloads before it looks at the switch.
    PageEnvironment::reloadAndWait(*page);
    // The pane read anew, now offering to turn them back on, has the keyboard on its switch.
    EXPECT_EQ(QApplication::focusWidget(), page->detail()->switchButton());

    // One switch was pressed on one hook, but the setting belongs to the account, so its other
    // hooks must offer the way back too.
    for (const char *id : {"hook|code-default|PreToolUse|0|0", "hook|code-default|PreToolUse|1|0", "hook|code-default|Stop|0|0"}) {
        page->select(QString::fromLatin1(id));
        EXPECT_EQ(page->detail()->switchButton()->text(), QStringLiteral("Turn hooks back on")) << id;
    }
    pressSwitch(*page);
    EXPECT_EQ(toastTexts(*page).value(0), QStringLiteral("Hooks on"));
    EXPECT_FALSE(ExtensionCatalog::hooksDisabled(CodeScope::defaultScope()));
}

// The account went away after the page read its configuration: its switch refuses.
TEST_F(ExtensionsPageTest, aVanishedAccountIsRefused)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    page->select(QStringLiteral("hook|") + workKey() + QStringLiteral("|SessionStart|0|0"));
    ASSERT_NE(page->detail()->switchButton(), nullptr);
    // The item stays in the page's model after its account is gone, so the edit itself has to
    // notice. The refusal takes the same path as any result, through the signal pressSwitch waits
    // for and a toast.
    env.manager->remove(env.manager->profiles().first());

    pressSwitch(*page);

    EXPECT_EQ(toastTexts(*page), (QStringList {QStringLiteral("Could not change SessionStart"), ExtensionActions::scopeGone()}));
}

TEST_F(ExtensionsPageTest, removingASkillAsksFirstThenMovesItToTheTrash)
{
    PageEnvironment env;
    const auto page = env.page(Mode::skills);
    page->select(QStringLiteral("skill|code-default|pdf-tools"));
    page->detail()->removeButton()->click();
    ASSERT_NE(page->removalDialog(), nullptr);
    EXPECT_EQ(page->removalDialog()->titleLabel()->text(), QStringLiteral("Remove pdf-tools?"));
    EXPECT_EQ(page->removalDialog()->messageLabel()->text(),
              QStringLiteral("Moves pdf-tools to the Trash: you can put it back from there."));
    // The remove button has only opened the question so far. Both spies are connected before the
    // answer, since the removal starts with the next click.
    QSignalSpy finished(page.get(), &ExtensionsPage::removalFinished);
    QSignalSpy applied(page->browser(), &ExtensionBrowser::scanApplied);

    page->removalDialog()->button(KelvoAlert::Role::destructive)->click();

    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(toastTexts(*page), QStringList {QStringLiteral("pdf-tools removed")});
    // The pane closes as soon as the removal is done, while the card stays in the list until the
    // next scan. That is why the names are checked only after the second wait.
    EXPECT_EQ(page->detail(), nullptr);
    ASSERT_TRUE(applied.wait(20000));
    EXPECT_FALSE(visibleNames(*page).contains(QStringLiteral("pdf-tools")));
    EXPECT_TRUE(QFileInfo::exists(AppPaths::trashFolder() + QStringLiteral("/files/pdf-tools/SKILL.md")));
}

TEST_F(ExtensionsPageTest, aRemovalCompletesAfterItsPageClosed)
{
    PageEnvironment env;
    auto page = env.page(Mode::skills);
    // A copy of the item, so it remains valid when the page and its model are destroyed below.
    const std::optional<ExtensionItem> skill = page->browser()->model()->item(QStringLiteral("skill|code-default|pdf-tools"));
    ASSERT_TRUE(skill.has_value());

    page->remove(*skill);
    page.reset();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
    // Delivers what the finished work queued for this thread. The page it was meant for no longer
    // exists, and the delivery has to cope with that.
    QCoreApplication::processEvents();

    EXPECT_TRUE(QFileInfo::exists(AppPaths::trashFolder() + QStringLiteral("/files/pdf-tools/SKILL.md")));
}

TEST_F(ExtensionsPageTest, aFailedServerRemovalKeepsEverythingAndSaysWhy)
{
    PageEnvironment env;
    FakeClaude fake(env.home);
    // The fake tool answers with a failure and a message. The toast must repeat that message as it
    // came, down to the newline at its end.
    fake.answer(1, "", "No MCP server named notes\n");
    const auto page = env.page(Mode::all);
    const QString id = QStringLiteral("mcp|code-default|notes");
    page->select(id);
    QSignalSpy finished(page.get(), &ExtensionsPage::removalFinished);

    // Calls remove directly, which skips the question the remove button would ask.
    page->remove(page->detail()->item());

    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(toastTexts(*page), (QStringList {QStringLiteral("Could not remove notes"),
                                               QStringLiteral("No MCP server named notes\n")}));
    EXPECT_EQ(page->selectedId(), id);
    EXPECT_NE(page->detail(), nullptr);
}

// The removal calls the file broken, and the list agrees at once: it no longer shows what the
// file held before, as it does for a moment when the file may be a save caught in the middle.
TEST_F(ExtensionsPageTest, aRemovalThatFindsTheFileBrokenListsNothingFromIt)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    const QString file = env.files.home() + QStringLiteral("/.config/Claude/claude_desktop_config.json");
    page->select(QStringLiteral("mcp-desktop|desktop-main|filesystem"));
    ASSERT_NE(page->detail(), nullptr);
    // Cuts the file off in the middle of a key once the page has read it, so the card is still
    // there to remove although the file no longer parses.
    ASSERT_TRUE(KelvoTest::rewriteInPlace(file, R"({"mcpServers": {"filesystem": {"comm)"));
    QSignalSpy finished(page.get(), &ExtensionsPage::removalFinished);
    QSignalSpy applied(page->browser(), &ExtensionBrowser::scanApplied);

    page->remove(page->detail()->item());

    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(toastTexts(*page), (QStringList {QStringLiteral("Could not remove filesystem"),
                                               file + QStringLiteral(" isn't valid JSON, so Kelvo AI left it untouched. "
                                                                     "Fix it, then try again.")}));
    ASSERT_TRUE(applied.wait(20000));
    EXPECT_FALSE(visibleNames(*page).contains(QStringLiteral("filesystem")));
    // Unlike a removal that the tool refuses, which keeps its pane open, this one loses it: the
    // new scan has no such item left to show.
    EXPECT_EQ(page->detail(), nullptr);
}

TEST_F(ExtensionsPageTest, aServerRemovalRefreshesTheConnectionStates)
{
    PageEnvironment env;
    const auto page = env.page(Mode::all);
    page->select(QStringLiteral("mcp-desktop|desktop-main|kelvo-ai"));
    QSignalSpy finished(page.get(), &ExtensionsPage::removalFinished);
    QSignalSpy states(env.hub.get(), &KelvoHub::statesChanged);

    page->remove(page->detail()->item());

    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(toastTexts(*page), QStringList {QStringLiteral("kelvo-ai removed")});
    // The connection state may come later than the toast, so it is polled for up to a minute. With
    // its kelvo-ai entry gone, the account has to read as notInstalled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.hub->states().contains(QStringLiteral("desktop-main")); }, 60000));
    EXPECT_EQ(env.hub->states().value(QStringLiteral("desktop-main")).kind, MCPIntegration::State::Kind::notInstalled);
}

// The labels of an extension's details read in the interface's language: in French only the
// words French writes alike stay as they are.
TEST(ExtensionDetailsInFrench, everyLabelIsTranslated)
{
    KelvoTest::TestHome home;
    const KelvoTest::ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    // Scans anew on each call, because the labels are turned into text during the scan, in the
    // language in force at that moment.
    const auto labels = [&scopes] {
        QStringList all;
        for (const ExtensionItem &item : ExtensionCatalog::scan(scopes.code, scopes.desktop).items) {
            for (const ExtensionItem::Detail &detail : item.details)
                all.append(detail.label);
        }
        return all;
    };
    const QStringList english = labels();
    // French holds for as long as this object lives, so the English labels have to be gathered
    // before it is made.
    const WidgetTesting::FrenchTexts french;
    const QStringList inFrench = labels();
    // Both scans read the same files, so the labels pair up by position. Lists of different length
    // would make the comparison below meaningless, or read past the end of one.
    ASSERT_EQ(inFrench.size(), english.size());
    const QStringList alike {"Action", "Arguments", "Transport", "Type", "URL"};
    QStringList untranslated;
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (inFrench.at(i) == english.at(i) && !alike.contains(english.at(i)))
            untranslated.append(english.at(i));
    }
    EXPECT_THAT(untranslated, testing::IsEmpty());
}
