/*
 * Tests the knowledge graph page against a real memory hub, mostly with a plain widget where the
 * graph would be drawn. The tests play the graph's part: they hand JSON messages to the page's
 * bridge and compare the scripts that the page sends back, in order. A load reads the store away
 * from the window's thread and is applied through the event loop, so helpers such as loads() and
 * graphSelects() wait for signals before anything is checked. The last tests use the real drawing
 * view, with a fake drawing program or a missing one, to cover refusal, a crash, a failed start
 * and a drawing that never finishes.
 */
#include "Common/TestHome.h"
#include "FakeGraphDrawing/FakeDrawing.h"
#include "Platform/Preferences.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/SearchField.h"
#include "KnowledgeGraph/GraphBridge.h"
#include "KnowledgeGraph/KnowledgeGraphModel.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/QueuedResult.h"
#include "Pages/KnowledgeGraph/GraphDetailPanel.h"
#include "Pages/KnowledgeGraph/GraphLegend.h"
#include "Pages/KnowledgeGraph/GraphTypeToggle.h"
#include "Pages/KnowledgeGraph/KnowledgeGraphPage.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingView.h"
#include "Shell/Model/ShellModel.h"
#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QAccessible>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using ::testing::ElementsAre;

namespace {

// Text that does not parse gives an empty object rather than an error, so a typing mistake in a
// test's JSON shows up as a message without a type.
QJsonValue message(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// A page whose graph area is a plain widget and whose bridge records the scripts it sends;
// the hub's memory lives in the temporary home.
class KnowledgeGraphPageTest : public WidgetTesting::ComponentTest
{
protected:
    // Declared first because the hub's database path is built from it; members are destroyed in
    // reverse, so the folder outlives the hub and the page.
    KelvoTest::TestHome home;
    KelvoHub hub {home.path() + QStringLiteral("/kelvo.sqlite")};
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    // Made by each test, which chooses how the graph area is built. It refers to the hub and the
    // shell, so it stands after them and is destroyed before them.
    std::unique_ptr<KnowledgeGraphPage> page;
    // The scripts in the order sent. It keeps growing across loads, so tests clear it just before
    // the step whose scripts they compare.
    QStringList sent;

    KelvoStore &store() { return *hub.store(); }
    QString project(const QString &name) { return store().setupProject(name, std::nullopt, {}).project.id; }
    // Stores a verified note with an empty body and returns its id, by which the graph's select
    // messages name it.
    QString memory(const QString &projectId, const QString &title)
    {
        return store().remember(std::nullopt, projectId, NodeKind::Note, title, {}, Reliability::Verified,
                                std::nullopt, QStringLiteral("kelvo-ai")).id;
    }

    void open()
    {
        page = std::make_unique<KnowledgeGraphPage>(hub, shell, [](GraphBridge &, QWidget *parent) {
            return new QWidget(parent);
        });
        // The sink and the loaded message come before show(), so that the scripts of the very
        // first load are already recorded. The plain widget never reports by itself, so the test
        // has to say "loaded" for it; "ready" is left to the tests, and the model counts as
        // loading until then.
        page->bridge().setScriptSink([this](const QByteArray &script) { sent.append(QString::fromUtf8(script)); });
        page->bridge().receive(message(R"({"type":"loaded"})"));
        page->resize(1100, 700);
        loads([&] { page->show(); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    KnowledgeGraphModel &model() { return page->model(); }
    // A page whose graph is a plain widget, counting how many it made; not shown yet.
    void pageCountingGraphs(int &made, const std::function<void()> &whenMade = {})
    {
        page = std::make_unique<KnowledgeGraphPage>(hub, shell, [&made, whenMade](GraphBridge &, QWidget *parent) {
            ++made;
            // Calling an empty std::function throws, and most callers pass no callback.
            if (whenMade)
                whenMade();
            return new QWidget(parent);
        });
        page->resize(1100, 700);
    }
    // Does what starts a load, and waits until the load is applied.
    void loads(const std::function<void()> &action)
    {
        // wait() counts only signals that come after it has begun, so the action has to start a
        // load that ends through the event loop. One applied inside the action would run into the
        // timeout.
        QSignalSpy loaded(&model(), &KnowledgeGraphModel::loaded);
        action();
        ASSERT_TRUE(loaded.wait());
    }
    // A read asked for after the page's comes back after it: the reader reads one after the
    // other, and results come back through the event loop in that order.
    void readerCaughtUp()
    {
        bool back = false;
        // The value read is of no interest, only its place in the queue: when it is back, an
        // earlier read has been delivered or dropped, and a test can then claim that nothing
        // happened.
        whenFinished(page.get(), hub.reader()->read([](const KelvoStore &) { return 0; }), [&](QFuture<int>) { back = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return back; }));
    }
    // The graph's selection, once the page has taken it and the panel shows it.
    void graphSelects(const std::optional<QString> &id)
    {
        // Listens before the message goes in, because the panel may announce the node while the
        // selection is still being waited for. The id is put into the JSON unescaped, so it must
        // hold no quotes or backslashes.
        QSignalSpy shown(page->detailPanel(), &GraphDetailPanel::shown);
        page->bridge().receive(id ? message(R"({"type":"select","id":")" + id->toUtf8() + R"("})")
                                  : message(R"({"type":"select"})"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().selectedID() == id; }));
        // With no selection, or an id that the graph does not hold, the panel stays hidden and
        // there is no node to wait for.
        if (page->detailPanel()->isVisible())
            panelShows(shown);
    }
    // The signal may have come before this call, and wait() alone would miss it, so the count is
    // looked at first.
    static void panelShows(QSignalSpy &shown) { ASSERT_TRUE(shown.count() > 0 || shown.wait()); }
};

TEST_F(KnowledgeGraphPageTest, AppearingLoadsAndEachReloadSendsLanguageDataHiddenTypes)
{
    project(QStringLiteral("Shop"));
    open();
    // One load sends exactly three scripts: the language, the data, then the hidden types. Other
    // tests rely on this order when they look for the data at index 1.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent.at(0).startsWith("kelvoGraph.setLanguage("));
    EXPECT_TRUE(sent.at(1).startsWith("kelvoGraph.setData({\"nodes\":[{\"id\":"));
    EXPECT_EQ(sent.at(2), "kelvoGraph.setHiddenTypes([])");
    // Sending the data does not end the loading state; the graph's own "ready" does.
    EXPECT_TRUE(model().isLoading());

    page->bridge().receive(message(R"({"type":"ready","nodes":1})"));
    EXPECT_FALSE(model().isLoading());
    loads([&] { model().reload(); });
    // The second load ends without another "ready": once the graph has been drawn, a reload does
    // not go back to the loading state.
    EXPECT_FALSE(model().isLoading());
}

TEST_F(KnowledgeGraphPageTest, EmptyStateShowsOnlyOnceThereIsNothingToMap)
{
    open();
    EXPECT_TRUE(page->emptyState()->isVisible()) << "no projects: empty after the first reload";
    EXPECT_FALSE(page->loadingCover()->isVisible()) << "nothing to draw, nothing to wait for";

    // The hub stays while the page is replaced, so the project added next is found by the new
    // page's first load.
    page.reset();
    project(QStringLiteral("Bare"));
    open();
    EXPECT_FALSE(page->emptyState()->isVisible()) << "one bare project is a one-node graph";
    EXPECT_EQ(model().payload().nodes.size(), 1);
    page->bridge().receive(message(R"({"type":"ready","nodes":1})"));
    EXPECT_FALSE(page->emptyState()->isVisible());
}

TEST_F(KnowledgeGraphPageTest, TheGraphAreaSaysItIsDrawingUntilTheGraphIsDrawn)
{
    project(QStringLiteral("Shop"));
    open();
    EXPECT_TRUE(page->loadingCover()->isVisible());
    EXPECT_FALSE(page->emptyState()->isVisible());
    page->bridge().receive(message(R"({"type":"ready","nodes":1})"));
    EXPECT_FALSE(page->loadingCover()->isVisible());
}

TEST_F(KnowledgeGraphPageTest, WithoutAMemoryTheGraphAreaStaysBlank)
{
    // A folder where the database file belongs.
    QDir().mkpath(home.path() + QStringLiteral("/broken.sqlite"));
    KelvoHub broken(home.path() + QStringLiteral("/broken.sqlite"));
    // A page of its own, since the fixture's hub has a working store. SQLite cannot open a folder
    // as a database, so there is neither something to wait for nor an empty memory to report.
    KnowledgeGraphPage blank(broken, shell, [](GraphBridge &, QWidget *parent) { return new QWidget(parent); });
    blank.show();
    EXPECT_FALSE(blank.loadingCover()->isVisible());
    EXPECT_FALSE(blank.emptyState()->isVisible());
}

TEST_F(KnowledgeGraphPageTest, TypeTogglesWrapInsteadOfBeingCut)
{
    open();
    // The page beside the sidebar in a window 1,280 and 760 wide.
    for (const int width : {1048, 528}) {
        SCOPED_TRACE(width);
        page->resize(width, 600);
        // The resize posts layout requests; delivering them now puts the toggles in their final
        // places before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QSet<int> rows;
        for (GraphTypeToggle *toggle : page->typeToggles()) {
            const QRect box(toggle->mapTo(page.get(), QPoint(0, 0)), toggle->size());
            EXPECT_TRUE(toggle->isVisible());
            // A toggle smaller than its size hint would be cut, which wrapping is there to
            // prevent.
            EXPECT_EQ(toggle->size(), toggle->sizeHint()) << toggle->accessibleName().toStdString();
            EXPECT_TRUE(page->rect().contains(box)) << toggle->accessibleName().toStdString();
            rows.insert(box.y());
        }
        // Toggles in one row share the same y, so the set's size is the number of rows. At 1048
        // one row is expected (false equals false), at 528 more than one (true equals true).
        EXPECT_EQ(rows.size() > 1, width < 1000);
    }
}

TEST_F(KnowledgeGraphPageTest, TheSearchKeepsItsWidthAndTheActionsWrapOnTheNarrowestWindow)
{
    open();
    // The page beside the sidebar in a window 760 wide, then 1,280.
    for (const int width : {528, 1048}) {
        SCOPED_TRACE(width);
        page->resize(width, 600);
        ASSERT_TRUE(WidgetTesting::settle(page.get()));
        EXPECT_EQ(page->searchField()->width(), 240);
        // The casts give the two controls a common type, which the braced list needs.
        for (const QWidget *control : {static_cast<QWidget *>(page->searchField()), static_cast<QWidget *>(page->focusButton())}) {
            const QRect box(control->mapTo(page.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(page->rect().contains(box));
        }
        EXPECT_THAT(WidgetTesting::elidedTexts(page.get()), testing::IsEmpty());
    }
}

TEST_F(KnowledgeGraphPageTest, FocusButtonFollowsSelectionAndFocus)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString note = memory(shop, QStringLiteral("Note"));
    open();
    KelvoButton *focus = page->focusButton();

    EXPECT_FALSE(focus->isEnabled()) << "nothing selected, focus off";
    EXPECT_EQ(focus->text(), "Focus branch");

    graphSelects(note);
    EXPECT_TRUE(focus->isEnabled());
    // Cleared so that the comparison below sees just what the click sends.
    sent.clear();
    focus->click();
    EXPECT_EQ(focus->text(), "Show all");
    // Turning focus on sends the selected id in quotes; turning it off sends null, as checked
    // further down.
    EXPECT_THAT(sent, ElementsAre("kelvoGraph.focusBranch(\"" + note + "\")"));

    graphSelects(std::nullopt);
    EXPECT_TRUE(focus->isEnabled()) << "focus on keeps it enabled without a selection";
    sent.clear();
    focus->click();
    EXPECT_THAT(sent, ElementsAre("kelvoGraph.focusBranch(null)"));
    // With focus off and nothing selected the button has nothing left to act on, so this click
    // disables it.
    EXPECT_FALSE(focus->isEnabled());
    EXPECT_EQ(focus->text(), "Focus branch");
}

TEST_F(KnowledgeGraphPageTest, ChoosingAScopeTurnsFocusOffAndReloads)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString blog = project(QStringLiteral("Blog"));
    memory(blog, QStringLiteral("Post"));
    open();
    graphSelects(shop);
    page->focusButton()->click();
    ASSERT_TRUE(model().isFocused());

    sent.clear();
    // The choice goes through the select itself, so the path from the control to the model is
    // covered along with the reload.
    loads([&] { page->scopeSelect()->setSelection(blog); });
    EXPECT_FALSE(model().isFocused());
    EXPECT_EQ(model().scope(), blog);
    ASSERT_EQ(sent.size(), 3);
    // Index 1 holds the data. The other project's name must be missing from it, which shows that
    // the scope limits what is sent and not just what is displayed.
    EXPECT_TRUE(sent.at(1).contains("Post"));
    EXPECT_FALSE(sent.at(1).contains("Shop"));

    // An empty QVariant is the entry without a project, and the model turns it into no scope at
    // all.
    loads([&] { page->scopeSelect()->setSelection(QVariant()); });
    EXPECT_EQ(model().scope(), std::nullopt);
}

TEST_F(KnowledgeGraphPageTest, ShownAgainThePageStartsAgainAndSaysItIsDrawing)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString blog = project(QStringLiteral("Blog"));
    open();
    page->bridge().receive(message(R"({"type":"ready","nodes":2})"));
    EXPECT_FALSE(page->loadingCover()->isVisible());
    // From here to the legend click, each thing the page could remember is changed once: scope,
    // selection, focus, search text, hidden types and legend. What follows shows that none of it
    // survives.
    loads([&] { page->scopeSelect()->setSelection(blog); });
    graphSelects(blog);
    page->focusButton()->click();
    page->searchField()->setText(QStringLiteral("bl"));
    page->typeToggles().first()->click();
    page->legendButton()->click();

    page->hide();
    // Changed while the page is hidden, so the page has to read the shell's project when it is
    // shown again rather than keep the scope chosen before.
    shell.setSelectedProjectID(shop);
    sent.clear();
    loads([&] {
        // Checked inside the action, before the event loop runs, so the cover has to be up when
        // show() returns and not first when the load arrives.
        page->show();
        EXPECT_TRUE(page->loadingCover()->isVisible()) << "at once";
    });
    EXPECT_EQ(model().scope(), shop);
    EXPECT_EQ(model().selectedID(), std::nullopt);
    EXPECT_FALSE(model().isFocused());
    EXPECT_EQ(page->searchField()->text(), QString());
    EXPECT_TRUE(model().hidden().isEmpty());
    EXPECT_FALSE(page->legend()->isVisible());
    // The cleared view and search come ahead of the usual three scripts, which moves the data from
    // index 1 to index 3.
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent.at(0), "kelvoGraph.resetView()");
    EXPECT_EQ(sent.at(1), "kelvoGraph.search(\"\")");
    EXPECT_TRUE(sent.at(3).contains("Shop"));
    EXPECT_FALSE(sent.at(3).contains("Blog"));
    EXPECT_EQ(sent.at(4), "kelvoGraph.setHiddenTypes([])");
    page->bridge().receive(message(R"({"type":"ready","nodes":1})"));
    EXPECT_FALSE(page->loadingCover()->isVisible());
}

TEST_F(KnowledgeGraphPageTest, AGraphBuiltAfterThePageWasLeftIsDropped)
{
    project(QStringLiteral("Shop"));
    open();
    QSignalSpy loaded(&model(), &KnowledgeGraphModel::loaded);
    sent.clear();
    // The read is under way when the page is hidden, so its result comes back to a page that no
    // longer wants it.
    model().reload();
    page->hide();
    // Without this wait the two checks below would also pass for a result that is merely late.
    readerCaughtUp();
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(KnowledgeGraphPageTest, ASelectedProjectScopesThePage)
{
    const QString shop = project(QStringLiteral("Shop"));
    project(QStringLiteral("Blog"));
    shell.setSelectedProjectID(shop);
    open();
    EXPECT_EQ(model().scope(), shop);
    EXPECT_EQ(page->scopeSelect()->selection(), QVariant(shop));
    // The one node is the selected project, which has no memories; the other project stays out.
    EXPECT_EQ(model().payload().nodes.size(), 1);
}

TEST_F(KnowledgeGraphPageTest, HidingTypesSendsOnlyTheHiddenSet)
{
    memory(project(QStringLiteral("Shop")), QStringLiteral("Note"));
    open();
    // A copy taken before the clicks, compared at the end to show that hiding types leaves the
    // model's data alone.
    const GraphPayload before = model().payload();
    sent.clear();
    for (GraphTypeToggle *toggle : page->typeToggles())
        toggle->click();
    // Each title as a sentence holds it: in lower case, an initialism as it is.
    const QStringList shownAgain {"Show projects", "Show modules", "Show files", "Show features", "Show decisions",
                                  "Show memories", "Show tasks", "Show sessions", "Show AI agents"};
    QStringList tips;
    for (GraphTypeToggle *toggle : page->typeToggles()) {
        EXPECT_FALSE(toggle->isShown());
        tips.append(toggle->toolTip());
    }
    EXPECT_EQ(tips, shownAgain);
    // One script for each click, without language or data. Each carries the whole hidden set, so
    // the ninth lists all nine types.
    ASSERT_EQ(sent.size(), 9);
    EXPECT_EQ(sent.last(),
              R"(kelvoGraph.setHiddenTypes(["project","module","file","feature","decision","memory","task","session","agent"]))");
    sent.clear();
    page->typeToggles().first()->click();
    // Showing projects again takes just that type out: eight remain, in the order of the toggles.
    EXPECT_THAT(sent, ElementsAre(R"(kelvoGraph.setHiddenTypes(["module","file","feature","decision","memory","task","session","agent"]))"));
    EXPECT_EQ(model().payload(), before);
}

TEST_F(KnowledgeGraphPageTest, DetailPanelWalksRelationsAndClosesThroughTheGraph)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString note = memory(shop, QStringLiteral("Note"));
    open();
    EXPECT_FALSE(page->detailPanel()->isVisible());

    sent.clear();
    graphSelects(shop);
    // Sending the selection back would tell the graph what it has just reported.
    EXPECT_TRUE(sent.isEmpty()) << "a selection made in the graph sends nothing back";
    ASSERT_TRUE(page->detailPanel()->isVisible());
    ASSERT_EQ(page->detailPanel()->relationRows().size(), 1);

    // A new spy, as the one inside graphSelects() ended with that call.
    QSignalSpy shown(page->detailPanel(), &GraphDetailPanel::shown);
    page->detailPanel()->relationRows().first()->click();
    panelShows(shown);
    EXPECT_EQ(model().selectedID(), note);
    // Here the choice was made in the panel, so the graph does have to be told, unlike above.
    EXPECT_THAT(sent, ElementsAre("kelvoGraph.select(\"" + note + "\")"));
    EXPECT_EQ(page->detailPanel()->typeTitle(), "Note");

    sent.clear();
    // Found by type alone: the panel's close button has to be the icon button that findChild()
    // returns, so adding another one there can break this step.
    page->detailPanel()->findChild<IconButton *>()->click();
    EXPECT_EQ(model().selectedID(), std::nullopt);
    EXPECT_THAT(sent, ElementsAre("kelvoGraph.select(null)"));
    EXPECT_FALSE(page->detailPanel()->isVisible());

    graphSelects(QStringLiteral("not-in-graph"));
    // The model takes over an id that its data does not contain, but the panel has no node to show
    // for it and stays hidden.
    EXPECT_FALSE(page->detailPanel()->isVisible());
}

// The way to the whole of a long memory that the detail panel shows cut opens it in the Memory
// page's editor, as a memory found in the command palette opens.
TEST_F(KnowledgeGraphPageTest, TheDetailPanelOpensALongMemoryWholeInTheMemoryPage)
{
    const QString shop = project(QStringLiteral("Shop"));
    // 2000 times five characters makes 10,000, long enough for the panel to cut the text and offer
    // the button.
    const QString notes = store()
                              .remember(std::nullopt, shop, NodeKind::Note, QStringLiteral("Notes"),
                                        QStringLiteral("word ").repeated(2000), Reliability::Verified, std::nullopt,
                                        QStringLiteral("claude-code"))
                              .id;
    open();
    graphSelects(notes);
    ASSERT_TRUE(page->detailPanel()->wholeMemoryButton());

    page->detailPanel()->wholeMemoryButton()->click();
    EXPECT_EQ(shell.destination(), AppDestination::memory);
    // The page opens no editor itself: it leaves the id in the shell and switches the destination.
    EXPECT_EQ(shell.memoryToOpen(), notes);
}

// Return goes to the best match, then to each next one and back to the best; the field says
// how many match and which one is shown.
TEST_F(KnowledgeGraphPageTest, ReturnInTheSearchGoesFromMatchToMatchAndTheFieldCountsThem)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString cart = memory(shop, QStringLiteral("Cart"));
    const QString notes = memory(shop, QStringLiteral("Shopping cart notes"));
    open();
    sent.clear();
    EXPECT_EQ(page->searchField()->status(), QString());

    // Typed key by key into the inner editor, so the search runs at each letter. "Shop" does not
    // contain "cart", which leaves the two memories, and the exact title ranks before the longer
    // one.
    QTest::keyClicks(page->searchField()->editor(), QStringLiteral("cart"));
    EXPECT_FALSE(page->detailPanel()->isVisible()) << "two matches: nothing chosen yet";
    EXPECT_EQ(page->searchField()->status(), QStringLiteral("2 matches"));
    // Two matches and three presses: the third goes past the end and starts again at the best
    // match.
    const struct {
        QString id;
        const char *status;
    } presses[] = {{cart, "1 of 2"}, {notes, "2 of 2"}, {cart, "1 of 2"}};
    for (const auto &press : presses) {
        SCOPED_TRACE(press.status);
        sent.clear();
        QTest::keyClick(page->searchField()->editor(), Qt::Key_Return);
        EXPECT_EQ(model().selectedID(), press.id);
        EXPECT_TRUE(page->detailPanel()->isVisible());
        EXPECT_THAT(sent, ElementsAre("kelvoGraph.select(\"" + press.id + "\")"));
        EXPECT_EQ(page->searchField()->status(), QString::fromUtf8(press.status));
        EXPECT_EQ(page->searchField()->editor()->accessibleDescription(), QString::fromUtf8(press.status));
    }

    // Among the types shown only: with memories hidden, the project is the one match.
    page->searchField()->setText({});
    EXPECT_EQ(page->searchField()->status(), QString());
    // Of the three nodes two are memories, so hiding that type leaves just the project to be
    // found.
    model().toggleType(GraphNodeType::Memory);
    sent.clear();
    QTest::keyClicks(page->searchField()->editor(), QStringLiteral("sho"));
    EXPECT_EQ(model().selectedID(), shop) << "a single match is chosen as the user types";
    // "s", "sh" and "sho" each match the project alone, but the first letter already selects it
    // and the other two leave it selected, so one script is sent.
    EXPECT_EQ(sent.count("kelvoGraph.select(\"" + shop + "\")"), 1) << "and flown to once, not at every key";
    EXPECT_EQ(page->searchField()->status(), QStringLiteral("1 of 1"));
    // Return again flies there again, after the user has looked elsewhere.
    sent.clear();
    QTest::keyClick(page->searchField()->editor(), Qt::Key_Return);
    // Return sends the selection even when it has not changed, where typing would not.
    EXPECT_THAT(sent, ElementsAre("kelvoGraph.select(\"" + shop + "\")"));

    // Nothing matches: Return changes nothing.
    page->searchField()->setText(QStringLiteral("kitchen"));
    EXPECT_EQ(page->searchField()->status(), QStringLiteral("No match"));
    sent.clear();
    QTest::keyClick(page->searchField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    // A search without a match leaves the earlier selection standing instead of clearing it.
    EXPECT_EQ(model().selectedID(), shop);
}

TEST_F(KnowledgeGraphPageTest, WhileABranchIsFocusedTheSearchChoosesInsideIt)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString cart = memory(shop, QStringLiteral("Cart"));
    const QString depot = project(QStringLiteral("Depot"));
    memory(depot, QStringLiteral("Cart rails"));
    open();
    graphSelects(shop);
    // Over the whole graph "cart" would match two memories and choose neither. With the branch
    // focused, the one under the other project drops out and a single match remains.
    page->focusButton()->click();

    page->searchField()->setText(QStringLiteral("cart"));
    EXPECT_EQ(model().selectedID(), cart) << "the one match inside the branch";
}

TEST_F(KnowledgeGraphPageTest, ResetClearsFocusSelectionAndSearch)
{
    const QString shop = project(QStringLiteral("Shop"));
    open();
    graphSelects(shop);
    page->focusButton()->click();
    page->searchField()->setText(QStringLiteral("sh"));
    sent.clear();

    page->resetButton()->click();
    // These two scripts are the whole exchange: focus and selection are cleared in the model
    // without a focusBranch(null) or select(null) of their own.
    EXPECT_THAT(sent, ElementsAre("kelvoGraph.resetView()", "kelvoGraph.search(\"\")"));
    EXPECT_FALSE(model().isFocused());
    EXPECT_EQ(model().selectedID(), std::nullopt);
    EXPECT_EQ(page->searchField()->text(), QString());

    sent.clear();
    page->reorganizeButton()->click();
    EXPECT_THAT(sent, ElementsAre("kelvoGraph.reorganize()"));
}

TEST_F(KnowledgeGraphPageTest, LeavingThePageEndsTheGraphAreaWhileItsBridgeStillExists)
{
    // The web view uses the bridge up to its own end.
    QObject probe;
    // Optional so that three outcomes stay apart: an area that was never destroyed leaves it
    // empty, and that fails the comparison with true as well.
    std::optional<bool> bridgeAtAreaEnd;
    page = std::make_unique<KnowledgeGraphPage>(hub, shell, [&](GraphBridge &bridge, QWidget *parent) {
        auto *area = new QWidget(parent);
        // The QPointer turns null when the bridge is destroyed, so reading it as the area ends
        // tells which of the two went first. A plain pointer could not show that.
        QObject::connect(area, &QObject::destroyed, &probe, [&, bridge = QPointer<GraphBridge>(&bridge)] {
            bridgeAtAreaEnd = !bridge.isNull();
        });
        return area;
    });
    page->show();
    // show() does not make the area at once; resetting the page earlier would leave nothing to
    // observe.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->graphWidget() != nullptr; }));
    page.reset();
    EXPECT_EQ(bridgeAtAreaEnd, true);
}

// Making the web view starts the web engine, which holds the window: the page shows its
// loading state first and makes the view in a turn of its own, and only while it is shown.
TEST_F(KnowledgeGraphPageTest, TheGraphIsMadeAfterThePageHasShownItsLoadingState)
{
    project(QStringLiteral("Shop"));
    int made = 0;
    bool coverShownWhenMade = false;
    // The callback runs when the graph is made, by which time page is set, and records what the
    // user sees at that moment.
    pageCountingGraphs(made, [&] { coverShownWhenMade = page->loadingCover()->isVisible(); });
    loads([&] {
        page->show();
        EXPECT_EQ(made, 0) << "made while the key that opened the page was being handled";
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->graphWidget() != nullptr; }));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(coverShownWhenMade);
    // Gives later turns of the event loop the chance to change the stacking or the visibility
    // before they are checked.
    QTest::qWait(50);
    EXPECT_TRUE(page->graphWidget()->isVisible());
    // childAt() returns the topmost visible widget at a point. Asked at the graph's centre it has
    // to give what the cover has at its own centre, which shows that the cover lies above the
    // graph.
    EXPECT_EQ(page->graphWidget()->parentWidget()->childAt(page->graphWidget()->geometry().center()),
              page->loadingCover()->childAt(page->loadingCover()->rect().center()))
        << "the loading state stays over the graph until it is drawn";

    page->hide();
    page->show();
    QTest::qWait(50);
    EXPECT_EQ(made, 1) << "kept for the page's life";
}

// The shell fades a page in with an effect: a frame of the fade must not stay on the screen
// while the web engine starts.
TEST_F(KnowledgeGraphPageTest, AFadingPageMakesItsGraphOnceTheFadeIsOver)
{
    int made = 0;
    pageCountingGraphs(made);
    // Stands in for the shell's fade. The widget takes ownership of the effect on
    // setGraphicsEffect(), so the test does not delete it.
    auto *fade = new QGraphicsOpacityEffect(page.get());
    fade->setOpacity(0.3);
    page->setGraphicsEffect(fade);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // The page is exposed by now, so this is ample time for the graph to be made; the count
    // staying at 0 shows that the effect holds it back.
    QTest::qWait(50);
    EXPECT_EQ(made, 0);
    // Ends the fade and deletes the effect, so fade must not be used after this line. The graph
    // has to follow without the page being shown again.
    page->setGraphicsEffect(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return made == 1; }));
}

TEST_F(KnowledgeGraphPageTest, APageLeftBeforeItsGraphWasMadeMakesItWhenShownAgain)
{
    int made = 0;
    pageCountingGraphs(made);
    page->show();
    // Paints at once, so the page has shown its loading state and is left just before the turn in
    // which the graph would be made.
    page->repaint();
    page->hide();
    // Lets that turn pass while the page is hidden; making the graph then would start the engine
    // for a page nobody sees.
    QTest::qWait(50);
    EXPECT_EQ(made, 0);
    page->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return made == 1; }));
}

TEST_F(KnowledgeGraphPageTest, LegendCountsTheTypesPresent)
{
    const QString shop = project(QStringLiteral("Shop"));
    memory(shop, QStringLiteral("A"));
    memory(shop, QStringLiteral("B"));
    open();
    EXPECT_FALSE(page->legend()->isVisible());
    page->legendButton()->click();
    EXPECT_TRUE(page->legend()->isVisible());
    EXPECT_EQ(page->legendButton()->text(), "Hide legend");
    // A row reads shape, bar, title and count. Types without a node get no row, and the last line,
    // on the colours of reliability, has no shape.
    EXPECT_THAT(page->legend()->rows(), ElementsAre("icosahedron|Projects · 1", "sphere|Memories · 2",
                                                    "Green: verified · grey: inferred · dark grey: outdated · amber: needs review"));
    // A screen reader hears it as a text, named, its rows as the description.
    QAccessibleInterface *legend = QAccessible::queryAccessibleInterface(page->legend());
    EXPECT_EQ(legend->role(), QAccessible::StaticText);
    EXPECT_EQ(legend->text(QAccessible::Name), QStringLiteral("Legend"));
    // The same rows turned into one text: the shape moves behind the count in brackets, and
    // semicolons part the rows.
    EXPECT_EQ(legend->text(QAccessible::Description),
              QStringLiteral("Projects · 1 (icosahedron); Memories · 2 (sphere); Green: verified · grey: inferred · "
                             "dark grey: outdated · amber: needs review"));
    EXPECT_EQ(page->legend()->focusPolicy(), Qt::NoFocus);
}

} // namespace

// As root with its sandbox on, the web engine would end the whole program as it starts: the
// page starts none and says why where the graph would be, also once the memory is loaded
// and when it is shown again.
TEST_F(KnowledgeGraphPageTest, AsRootWithTheWebEnginesSandboxOnThePageSaysWhyInsteadOfAGraph)
{
    memory(project(QStringLiteral("Shop")), QStringLiteral("Cart"));
    // The user id and the environment are passed in, so the case of root can be tested under an
    // ordinary account and whatever the real environment holds.
    page = std::make_unique<KnowledgeGraphPage>(hub, shell, KnowledgeGraphPage::drawing(0, QProcessEnvironment()));
    page->resize(1100, 700);
    loads([&] { page->show(); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));

    EXPECT_TRUE(page->findChildren<GraphDrawingView *>().isEmpty());
    ASSERT_NE(page->noGraphNotice(), nullptr);
    // The missing graph does not stop the load, which still runs and fills the model.
    EXPECT_FALSE(model().payload().nodes.isEmpty());
    for (const char *moment : {"loaded", "shown again"}) {
        EXPECT_TRUE(page->noGraphNotice()->isVisible()) << moment;
        // The notice has to cover its parent completely, also after it was hidden and shown.
        EXPECT_EQ(page->noGraphNotice()->geometry(), page->noGraphNotice()->parentWidget()->rect()) << moment;
        EXPECT_FALSE(page->loadingCover()->isVisible()) << moment << ": no graph will say it is drawn";
        EXPECT_FALSE(page->emptyState()->isVisible()) << moment;
        EXPECT_FALSE(page->legendButton()->isVisible()) << moment;
        EXPECT_FALSE(page->scopeSelect()->isEnabled()) << moment;
        // Prepares the next pass: the first one checks the page as loaded, the second the same
        // page after this hide and show.
        page->hide();
        loads([&] { page->show(); });
    }
}

// The process that draws the graph ends by itself (a fault in the graphics driver, say) or
// cannot start: the graph area says which in place of the loading state, and its button
// starts the drawing again and loads the graph afresh.
TEST_F(KnowledgeGraphPageTest, WhenTheDrawingEndsOrCannotStartThePageSaysSoAndDrawsAgain)
{
    using namespace std::chrono_literals;
    const QString drawer = FakeDrawing::program().path;
    const struct
    {
        const char *what;
        QString program;
        QString title;
    } cases[] = {
        {"ended", drawer, QStringLiteral("The graph stopped drawing")},
        {"missing", QStringLiteral("/nonexistent/kelvo-graph"), QStringLiteral("The graph can't be drawn")},
    };
    memory(project(QStringLiteral("Shop")), QStringLiteral("Cart"));
    for (const auto &[what, program, title] : cases) {
        SCOPED_TRACE(what);
        // The program is captured by value because the graph is made in a later turn, and the page
        // lives on after this pass of the loop. Assigning the new page also ends the one from the
        // case before.
        page = std::make_unique<KnowledgeGraphPage>(hub, shell, [program](GraphBridge &bridge, QWidget *parent) {
            return new GraphDrawingView(bridge, {{program, {}, std::nullopt}, 1h}, parent);
        });
        page->resize(1100, 700);
        loads([&] { page->show(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->graphWidget() != nullptr; }));
        auto *drawing = qobject_cast<GraphDrawingView *>(page->graphWidget());
        ASSERT_NE(drawing, nullptr);
        // Only a program that really started can load and then crash. The missing one fails by
        // itself, so that case goes straight to the notice.
        if (program == drawer) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->bridge().isLoaded(); }));
            EXPECT_TRUE(page->loadingCover()->isVisible());
            // Sent to the process directly, past the bridge; the fake program ends when it gets
            // this script.
            drawing->process().runScript("crash");
        }

        // The notice does not exist until the drawing has stopped, so the pointer is tested before
        // its visibility.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->stoppedNotice() && page->stoppedNotice()->isVisible(); }));
        EXPECT_FALSE(page->loadingCover()->isVisible());
        EXPECT_EQ(page->stoppedNotice()->geometry(), page->stoppedNotice()->parentWidget()->rect());
        const QList<KelvoLabel *> labels = page->stoppedNotice()->findChildren<KelvoLabel *>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](KelvoLabel *label) { return label->text() == title; }));

        ASSERT_NE(page->stoppedNotice()->actionButton(), nullptr);
        EXPECT_EQ(page->stoppedNotice()->actionButton()->text(), "Draw Again");
        // Set up before the click, since the missing program may fail again while loads() is still
        // waiting.
        QSignalSpy stopped(drawing, &GraphDrawingView::stopped);
        loads([&] { page->stoppedNotice()->actionButton()->click(); });
        EXPECT_TRUE(model().isLoading());
        if (program == drawer) {
            // Checked without a further wait: once the new load is applied, the notice is gone,
            // the program runs and the cover is back until the graph is drawn.
            EXPECT_EQ(page->stoppedNotice(), nullptr);
            EXPECT_TRUE(drawing->process().isRunning());
            EXPECT_TRUE(page->loadingCover()->isVisible());
        } else {
            // Missing still: said anew.
            EXPECT_TRUE(stopped.count() == 1 || stopped.wait());
            // The second failure must not go unseen: the page puts up a notice again instead of
            // staying in the loading state.
            EXPECT_NE(page->stoppedNotice(), nullptr);
        }
    }
}

// The drawing runs but never draws the graph (no "ready" comes): the graph area says so in
// place of the loading state, and its button starts a fresh kelvo-graph.
TEST_F(KnowledgeGraphPageTest, ADrawingThatNeverFinishesIsSaidAndDrawAgainStartsAFreshOne)
{
    using namespace std::chrono_literals;
    memory(project(QStringLiteral("Shop")), QStringLiteral("Cart"));
    page = std::make_unique<KnowledgeGraphPage>(hub, shell, [](GraphBridge &bridge, QWidget *parent) {
        // The short last duration is the one meant to run out here, so the missing "ready" is
        // noticed quickly; an hour each keeps the other two from ending within the test.
        return new GraphDrawingView(bridge, {FakeDrawing::program(), 1h, 1h, 300ms}, parent);
    });
    page->resize(1100, 700);
    loads([&] { page->show(); });
    GraphDrawingView *drawing = nullptr;
    // The view is made in a later turn and its program starts after that, so both are waited for;
    // drawing is set inside the check and is valid from here on.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        drawing = qobject_cast<GraphDrawingView *>(page->graphWidget());
        return drawing && drawing->process().isRunning();
    }));
    // Kept for the comparison at the end, since the hanging process is still running and
    // isRunning() alone could not tell it from a new one.
    const qint64 first = drawing->process().processId();

    ASSERT_TRUE(QTest::qWaitFor([&] { return page->stoppedNotice() && page->stoppedNotice()->isVisible(); }));
    EXPECT_FALSE(page->loadingCover()->isVisible());
    const QList<KelvoLabel *> labels = page->stoppedNotice()->findChildren<KelvoLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](KelvoLabel *label) { return label->text() == "The graph isn't being drawn"; }));

    page->stoppedNotice()->actionButton()->click();
    EXPECT_EQ(page->stoppedNotice(), nullptr);
    EXPECT_TRUE(drawing->process().isRunning());
    // A different process id shows that the old program was replaced. No wait stands between the
    // click and this check, so the restart has to happen within the click.
    EXPECT_NE(drawing->process().processId(), first);
}

