/*
 * Drives the MCP servers page against a fixture home and checks what its client rows, server list,
 * notes and status say. Most tests build a PageEnvironment, then get a shown page from loadedPage,
 * which waits for the other servers to arrive. Row states come separately and later, so tests that
 * press a row's button first wait until it exists. Rows are found by target id, such as
 * "code-default" or "desktop-main", and account changes go through the environment's manager and
 * hub, not through the page.
 */
#include "PageEnvironment.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/MarkdownText.h"
#include "Extensions/ExtensionCatalog.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Pages/Extensions/MCPServersPage.h"
#include "Pages/Extensions/TargetRow.h"
#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace {

// Builds the page, starts listening, and only then shows it, so the loaded signal can't slip by
// before the wait. The wait uses EXPECT because ASSERT can't be used in a function that returns a
// value; after a 20 second timeout the caller still gets a page, with the failure recorded. The
// environment must outlive the page returned.
std::unique_ptr<MCPServersPage> loadedPage(PageEnvironment &env)
{
    auto page = std::make_unique<MCPServersPage>(env.environment);
    QSignalSpy loaded(page.get(), &MCPServersPage::otherServersLoaded);
    page->resize(1100, 900);
    page->show();
    EXPECT_TRUE(loaded.wait(20000));
    return page;
}

// Gives null when no row has the id. The pointer belongs to the page, so it must not be used once
// the page is gone.
TargetRow *row(const MCPServersPage &page, const QString &id)
{
    for (TargetRow *candidate : page.targetRows()) {
        if (candidate->target().id == id)
            return candidate;
    }
    return nullptr;
}

// Keeps the order of targetRows(), so comparing the result with a list checks the order of the
// rows as well as their presence.
QStringList rowIds(const MCPServersPage &page)
{
    QStringList ids;
    for (const TargetRow *candidate : page.targetRows())
        ids.append(candidate->target().id);
    return ids;
}

// Every text the page shows, as a person reads it.
QStringList shownTexts(const QWidget *page)
{
    QStringList texts;
    // The search goes through all descendants and doesn't ask whether they are visible, so labels
    // on hidden parts of a page are visited too.
    for (const KelvoLabel *label : page->findChildren<KelvoLabel *>())
        texts.append(label->shownText());
    for (const MarkdownText *note : page->findChildren<MarkdownText *>())
        texts.append(note->attributedText().plainText());
    return texts;
}

// The runs of the page's Markdown texts that show in code style.
QStringList codeRuns(const QWidget *page)
{
    QStringList runs;
    for (const MarkdownText *note : page->findChildren<MarkdownText *>()) {
        for (const TextRun &run : note->attributedText().runs) {
            if (run.code)
                runs.append(run.text);
        }
    }
    return runs;
}

} // namespace

class MCPServersPageTest : public WidgetTesting::ComponentTest
{
};

TEST_F(MCPServersPageTest, oneRowPerTargetAndTheOtherServers)
{
    // With no profiles, the only rows left are the two the page has without any account.
    PageEnvironment env(QList<Profile> {});
    const auto page = loadedPage(env);

    EXPECT_EQ(rowIds(*page), (QStringList {QStringLiteral("code-default"), QStringLiteral("desktop-main")}));
    // The page is already open here: the third row has to appear from the manager's change alone,
    // without a reload.
    const Profile added = addAccount(*env.manager, QStringLiteral("Extra"), AIProvider::claudeCode);
    EXPECT_EQ(rowIds(*page).size(), 3);
    // No state has been fetched for the new account yet, so its row says it is checking and offers
    // no button. Other tests rely on this when they wait for actionButton() to stop being null.
    EXPECT_EQ(row(*page, QStringLiteral("code-") + added.idString())->statusText(), QStringLiteral("Checking…"));
    EXPECT_EQ(row(*page, QStringLiteral("code-") + added.idString())->actionButton(), nullptr);

    QStringList names;
    for (const ExtensionItem &server : page->otherServers())
        names.append(server.name);
    EXPECT_EQ(names, (QStringList {QStringLiteral("docs"), QStringLiteral("events"), QStringLiteral("notes"),
                                   QStringLiteral("filesystem")}));
    EXPECT_EQ(page->otherServersHeader(), QStringLiteral("Other servers · 4"));
    EXPECT_TRUE(page->manageButton()->isVisibleTo(page.get()));
    page->manageButton()->click();
    EXPECT_EQ(env.shell.destination(), AppDestination::extensions);
}

TEST_F(MCPServersPageTest, noOtherServerNoManageButton)
{
    PageEnvironment env(QList<Profile> {});
    // Both lists are deleted before the page is made, so its load finds neither of them.
    for (const QString &file : {env.home.home() + QStringLiteral("/.claude.json"),
                                env.home.configHome() + QStringLiteral("/Claude/claude_desktop_config.json")})
        QFile::remove(file);
    const auto page = loadedPage(env);
    EXPECT_EQ(page->otherServersHeader(), QStringLiteral("Other servers · 0"));
    EXPECT_FALSE(page->manageButton()->isVisibleTo(page.get()));
}

// A list of servers too large to read is said, and the page never claims there is no server.
TEST_F(MCPServersPageTest, aListOfServersLeftUnreadIsSaid)
{
    const QString unread = QStringLiteral("~/.claude.json: its list of MCP servers is larger than 16 MiB, more than "
                                          "Kelvo AI reads, so its servers aren't shown.");
    const QString noOther = QStringLiteral("No other MCP server is configured in Claude Code or Claude Desktop.");
    ExtensionItem desktop;
    desktop.kind = ExtensionKind::mcpServer;
    desktop.name = QStringLiteral("weather");
    // Runs once with nothing else found and once with one server found. The header counts only the
    // servers that were read, so it ends in 0 and then 1, while the unread notice must show both
    // times. The empty case matters most, since there the page could wrongly say that no server is
    // configured.
    for (const QList<ExtensionItem> &others : {QList<ExtensionItem> {}, QList<ExtensionItem> {desktop}}) {
        PageEnvironment env(QList<Profile> {});
        // Stands in for the real scan and returns a fixed result. It captures by reference, which
        // holds because the page is destroyed at the end of each pass, before the lists it reads.
        MCPServersPage page(env.environment, [&](const QList<CodeScope> &, const QList<DesktopScope> &) {
            return ExtensionCatalog::Scan {.items = others, .unread = {unread}};
        });
        QSignalSpy loaded(&page, &MCPServersPage::otherServersLoaded);
        page.show();
        ASSERT_TRUE(loaded.wait(20000));
        EXPECT_EQ(page.unreadServerLists(), QStringList {unread});
        EXPECT_THAT(shownTexts(&page), ::testing::Contains(unread));
        EXPECT_THAT(shownTexts(&page), ::testing::Not(::testing::Contains(noOther)));
        EXPECT_EQ(page.otherServersHeader(), QStringLiteral("Other servers · %1").arg(others.size()));
    }
}

TEST_F(MCPServersPageTest, connectAndDisconnectTheDefaultConfigurationWithTheRealTool)
{
    PageEnvironment env(QList<Profile> {});
    linkRealClaudeTool(env.home);
    const auto page = loadedPage(env);
    // The row pointer is kept through the repair and the disconnect, so the test also depends on
    // the page updating this row in place. The button is asked for again at each step instead of
    // being kept.
    TargetRow *code = row(*page, QStringLiteral("code-default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return code->actionButton() != nullptr; }, 90000));
    // The fixture registered "kelvo-ai" with another program: it needs repair.
    ASSERT_EQ(code->actionButton()->text(), QStringLiteral("Repair"));

    code->actionButton()->click();
    // Checked straight after the click, with no event loop in between: the row must enter its
    // working state within the click itself, and its button must stay but refuse a second press.
    EXPECT_TRUE(code->isWorking());
    EXPECT_FALSE(code->actionButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !code->isWorking(); }, 90000));
    EXPECT_EQ(code->statusText(), QStringLiteral("Connected"));
    ASSERT_EQ(code->actionButton()->text(), QStringLiteral("Disconnect"));

    code->actionButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !code->isWorking(); }, 90000));
    EXPECT_EQ(code->statusText(), QStringLiteral("Not connected"));
}

TEST_F(MCPServersPageTest, aFailingConnectShowsTheHubsErrorInItsRow)
{
    PageEnvironment env(QList<Profile> {});
    // Written before the page is made. The file holds an array at its top level, and connecting to
    // it has to fail with the message checked at the end.
    const QString desktopConfig = env.home.writeFile(QStringLiteral("home/.config/Claude/claude_desktop_config.json"), "[]");
    const auto page = loadedPage(env);
    TargetRow *desktop = row(*page, QStringLiteral("desktop-main"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->actionButton() != nullptr; }, 90000));
    EXPECT_EQ(desktop->actionButton()->accessibleName(), QStringLiteral("Connect ") + desktop->target().title);

    // From the keyboard: it stays on the row acted on while the work runs and after it.
    QApplication::setActiveWindow(page.get());
    // Qt gives keyboard focus only within the active window, so the focus checks below mean
    // nothing until this has succeeded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->actionButton()->isVisible(); }, 30000));
    desktop->actionButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(desktop->actionButton(), Qt::Key_Space);

    // Waits for the error and for the end of the work together, since the focus and the button are
    // judged in the row's final state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop->errorText().isEmpty() && !desktop->isWorking(); }, 90000));
    ASSERT_TRUE(desktop->actionButton());
    EXPECT_EQ(QApplication::focusWidget(), desktop->actionButton());
    EXPECT_EQ(desktop->errorText(), env.hub->errors().value(QStringLiteral("desktop-main")));
    EXPECT_TRUE(desktop->errorText().contains(QStringLiteral("isn't valid JSON"))) << desktop->errorText().toStdString();
}

// Rows made after the controls below them, and a row added while the page is open: Tab goes
// down the page all the same.
TEST_F(MCPServersPageTest, tabGoesDownThePageAsItReads)
{
    PageEnvironment env;
    const auto page = loadedPage(env);
    // The empty check is needed because all_of is true for an empty list. A row counts as done
    // when its status is known and its button, if it has one, is visible, since a hidden button
    // would be missing from the Tab walk.
    const auto checked = [&] {
        const QList<TargetRow *> rows = page->targetRows();
        return !rows.isEmpty() && std::all_of(rows.cbegin(), rows.cend(), [](TargetRow *r) {
            return r->statusText() != QStringLiteral("Checking…") && (!r->actionButton() || r->actionButton()->isVisible());
        });
    };
    ASSERT_TRUE(QTest::qWaitFor(checked, 90000));
    const Profile added = addAccount(*env.manager, QStringLiteral("Extra"), AIProvider::claudeDesktop);
    // Its state comes with the next refresh, which another part of the program makes.
    env.hub->refreshStates(*env.manager);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const TargetRow *extra = row(*page, QStringLiteral("desktop-") + added.idString());
        return extra && extra->actionButton() && checked();
    }, 90000));
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    // The walk starts at the top of the page, where it ends too.
    QList<QWidget *> controls = WidgetTesting::tabbableControls(page->widget());
    // Heights are measured in the page widget's coordinates, because each control's own y is
    // relative to its parent and can't be compared across rows.
    const auto top = [&](QWidget *control) { return control->mapTo(page->widget(), QPoint()).y(); };
    QWidget *first = *std::min_element(controls.cbegin(), controls.cend(),
                                       [&](QWidget *a, QWidget *b) { return top(a) < top(b); });
    const QList<QWidget *> walked = WidgetTesting::tabWalk(first);
    EXPECT_EQ(WidgetTesting::missedByTab(page->widget(), first), QStringList());
    // The walk can also pass through controls outside the page's content, so only those inside it
    // are judged for reading order.
    QList<QWidget *> inPage;
    for (QWidget *control : walked) {
        if (page->widget()->isAncestorOf(control))
            inPage.append(control);
    }
    EXPECT_EQ(WidgetTesting::outOfReadingOrder(page->widget(), inPage), QStringList());
}

TEST_F(MCPServersPageTest, readyOnlyWithTheServerAndAnOpenStore)
{
    PageEnvironment env(QList<Profile> {});
    {
        // This page lives in its own block so that it is destroyed before the environment is
        // pointed at another hub.
        const auto page = loadedPage(env);
        EXPECT_EQ(page->serverStatus(), QStringLiteral("Ready"));
    }
    // A plain file takes the place of the database's folder, so the store can't be opened. The hub
    // is still given a server path, which leaves the store as the reason for "Unavailable".
    const QString blocker = env.home.writeFile(QStringLiteral("blocker"), "a file where the folder should be");
    KelvoHub closed(blocker + QStringLiteral("/kelvo.sqlite"), [] { return std::optional<QString>(QStringLiteral("/bin/true")); });
    env.environment.kelvo = &closed;
    ASSERT_TRUE(closed.openError().has_value());
    const auto page = loadedPage(env);
    EXPECT_EQ(page->serverStatus(), QStringLiteral("Unavailable"));
}

TEST(MCPServersPageMetric, oneTakesTheSingularAndLargeCountsAreGrouped)
{
    // One value for each form: 1 takes the singular, 1234 is grouped as 1,234, and 0 takes the
    // plural.
    EXPECT_EQ(MCPServersPage::metrics({.projects = 1, .nodes = 1234, .sessions = 0}),
              QStringLiteral("1 project    1,234 memories    0 sessions"));
}

// The notes that name the clients' own commands show them in code style, as the design
// system draws inline Markdown, and no back-tick is left for the reader.
TEST_F(MCPServersPageTest, commandsInTheNotesShowInCodeStyle)
{
    PageEnvironment env;
    const auto servers = loadedPage(env);
    const auto extensions = env.page(ExtensionsPage::Mode::all);
    extensions->setTab(ExtensionsPage::Tab::library);
    const struct {
        const char *page;
        const QWidget *widget;
        const char *command;
    } cases[] = {
        {"MCP Servers", servers.get(), "claude mcp add --scope user"},
        {"Extensions, Kelvo AI tab", extensions.get(), "claude plugin install"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        for (const QString &text : shownTexts(c.widget))
            EXPECT_FALSE(text.contains(QLatin1Char('`'))) << text.toStdString();
        // The list is searched for a whole entry, so the command must be one unbroken code run;
        // split in two, or joined with the words around it, it would not be found.
        EXPECT_TRUE(codeRuns(c.widget).contains(QLatin1String(c.command))) << codeRuns(c.widget).join(u'|').toStdString();
    }
}

// On the narrowest window, in French where the statuses are longest, each client's name and
// detail show whole beside its status, over as many lines as they need.
TEST_F(MCPServersPageTest, onTheNarrowestWindowTheClientRowsShowTheirWholeTexts)
{
    // Declared first, so French is in force while the page is built and until everything below has
    // been destroyed.
    const WidgetTesting::FrenchTexts french;
    PageEnvironment env;
    // The page is a child of a plain window here, not made by loadedPage, which would give it a
    // width of 1100. The window owns it and deletes it.
    QWidget window;
    auto *page = new MCPServersPage(env.environment, &window);
    QSignalSpy loaded(page, &MCPServersPage::otherServersLoaded);
    // The page's width in a window of 760 with the sidebar open.
    window.resize(528, 430);
    page->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(loaded.wait(20000));
    ASSERT_TRUE(WidgetTesting::settle(&window));
    for (TargetRow *target : page->targetRows()) {
        SCOPED_TRACE(target->target().id.toStdString());
        // Text can be lost in two ways, shortened with an ellipsis or cut off at an edge, and each
        // row is checked for both.
        EXPECT_THAT(WidgetTesting::elidedTexts(target), testing::IsEmpty());
        EXPECT_THAT(WidgetTesting::clippedTexts(target), testing::IsEmpty());
    }
}
