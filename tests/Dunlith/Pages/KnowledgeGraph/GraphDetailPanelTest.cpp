#include "Base/TextExcerpt.h"
#include "Common/TestHome.h"
#include "KnowledgeGraph/KnowledgeGraphBuilder.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Pages/KnowledgeGraph/GraphDetailPanel.h"
#include "Platform/QueuedResult.h"
#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

class GraphDetailPanelTest : public WidgetTesting::ComponentTest
{
protected:
    KelvoTest::TestHome home;
    KelvoHub hub {home.path() + QStringLiteral("/kelvo.sqlite")};
    GraphDetailPanel panel {hub};

    KelvoStore &store() { return *hub.store(); }
    KelvoProject project(const QString &name, const std::optional<QString> &root = std::nullopt)
    {
        return store().setupProject(name, root, QStringLiteral("A *small* shop")).project;
    }
    KelvoNode memory(const QString &projectId, const QString &title, NodeKind kind = NodeKind::Issue)
    {
        return store().remember(std::nullopt, projectId, kind, title, QStringLiteral("Body"), Reliability::Inferred,
                                std::nullopt, QStringLiteral("claude-code"));
    }
    GraphPayload graph() { return KnowledgeGraphBuilder::build(store(), std::nullopt); }
    GraphNode node(const GraphPayload &payload, const QString &id)
    {
        for (const GraphNode &candidate : payload.nodes) {
            if (candidate.id == id)
                return candidate;
        }
        ADD_FAILURE() << "no node " << id.toStdString();
        return {};
    }
    // Shows the node and waits for the store to be read.
    void show(const GraphNode &node, const GraphPayload &payload)
    {
        QSignalSpy shown(&panel, &GraphDetailPanel::shown);
        panel.showNode(node, payload);
        ASSERT_TRUE(shown.count() > 0 || shown.wait());
    }
    QStringList factLabels()
    {
        QStringList labels;
        for (const auto &fact : panel.facts())
            labels.append(fact.first);
        return labels;
    }
};

TEST_F(GraphDetailPanelTest, CountsEveryNeighbourButListsForty)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    for (int i = 0; i < 55; ++i)
        memory(shop.id, QStringLiteral("M%1").arg(i), NodeKind::Note);
    const GraphPayload payload = graph();

    show(node(payload, shop.id), payload);

    EXPECT_EQ(panel.relationsHeading(), "Relations · 55");
    EXPECT_EQ(panel.relationRows().size(), 40);
}

// A relation is a Tab stop that shows the keyboard on it, named after the neighbour with the
// kind of link as its description; Return or Space walks there.
TEST_F(GraphDetailPanelTest, ARelationIsReachedNamedAndShownFromTheKeyboard)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    const KelvoNode cart = memory(shop.id, QStringLiteral("Cart & checkout"), NodeKind::Note);
    const GraphPayload payload = graph();
    show(node(payload, shop.id), payload);
    ASSERT_EQ(panel.relationRows().size(), 1);
    QAbstractButton *row = panel.relationRows().constFirst();
    EXPECT_EQ(row->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name), QStringLiteral("Cart & checkout"));
    EXPECT_EQ(row->accessibleDescription(), QStringLiteral("contains"));
    EXPECT_TRUE(WidgetTesting::marksFocus(row));
    QSignalSpy chosen(&panel, &GraphDetailPanel::neighborChosen);
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Space);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.constFirst().constFirst().toString(), cart.id);
}

// The neighbour a relation leads to shows in the panel, made anew: the keyboard that pressed the
// relation stays in the panel, on its first control, rather than going to nothing (and from there
// to the page's first control). Shown while the keyboard is elsewhere, the panel leaves it there.
TEST_F(GraphDetailPanelTest, TheKeyboardStaysInThePanelAsARelationShowsItsNeighbour)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    memory(shop.id, QStringLiteral("Cart"), NodeKind::Note);
    const GraphPayload payload = graph();
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *elsewhere = new QLineEdit(&window);
    column->addWidget(elsewhere);
    auto *details = new GraphDetailPanel(hub, &window);
    column->addWidget(details);
    QObject::connect(details, &GraphDetailPanel::neighborChosen, &window,
                     [&](const QString &id) { details->showNode(node(payload, id), payload); });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The panel reads the memory away from the window's thread: each node is in once shown().
    const auto showsAfter = [details](const std::function<void()> &ask) {
        QSignalSpy shown(details, &GraphDetailPanel::shown);
        ask();
        return shown.count() > 0 || shown.wait();
    };
    ASSERT_TRUE(showsAfter([&] { details->showNode(node(payload, shop.id), payload); }));
    ASSERT_FALSE(details->relationRows().isEmpty());

    details->relationRows().constFirst()->setFocus(Qt::TabFocusReason);
    // As Return or Space press it.
    ASSERT_TRUE(showsAfter([&] { details->relationRows().constFirst()->click(); }));
    EXPECT_EQ(details->typeTitle(), QStringLiteral("Note"));
    EXPECT_TRUE(details->isAncestorOf(QApplication::focusWidget())) << QApplication::focusWidget();

    elsewhere->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(showsAfter([&] { details->showNode(node(payload, shop.id), payload); }));
    EXPECT_EQ(QApplication::focusWidget(), elsewhere);
}

TEST_F(GraphDetailPanelTest, MemoryNodeShowsItsStoredFacts)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    const KelvoNode bug = memory(shop.id, QStringLiteral("Crash"));
    store().remember(bug.id, shop.id, NodeKind::Issue, QStringLiteral("Crash on start"), {}, Reliability::Verified,
                     std::nullopt, QStringLiteral("claude-code"));
    const GraphPayload payload = graph();

    show(node(payload, bug.id), payload);

    EXPECT_EQ(panel.typeTitle(), "Known Issue");
    EXPECT_TRUE(panel.showsReliability());
    EXPECT_THAT(factLabels(), ElementsAre("Project", "Written by", "Created", "Modified", "History"));
    EXPECT_THAT(panel.facts().first(), Pair("Project", "Shop"));
    EXPECT_THAT(panel.facts().at(1), Pair("Written by", "claude-code"));
    EXPECT_THAT(panel.facts().last(), Pair("History", "1 earlier version"));
}

// Selections may come faster than the store is read: the panel reads one node at a time and
// shows only the last one asked for.
TEST_F(GraphDetailPanelTest, OfNodesAskedForWhileReadingOnlyTheLastIsShown)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    const KelvoNode first = memory(shop.id, QStringLiteral("First"), NodeKind::Note);
    const KelvoNode last = memory(shop.id, QStringLiteral("Last"));
    const GraphPayload payload = graph();
    QSignalSpy shown(&panel, &GraphDetailPanel::shown);

    panel.showNode(node(payload, first.id), payload);
    panel.showNode(node(payload, shop.id), payload);
    panel.showNode(node(payload, last.id), payload);
    ASSERT_TRUE(shown.wait());
    // The reader answers in order: once a later read is back, no other node is on its way.
    bool caughtUp = false;
    whenFinished(&panel, hub.reader()->read([](const KelvoStore &) { return 0; }), [&](QFuture<int>) { caughtUp = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return caughtUp; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(panel.typeTitle(), "Known Issue");
}

TEST_F(GraphDetailPanelTest, HistoryRowReadsTheVersionCount)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    const KelvoNode note = memory(shop.id, QStringLiteral("Note"));
    const struct
    {
        int saves;
        const char *history;
    } cases[] = {{0, "No earlier version"}, {1, "1 earlier version"}, {2, "2 earlier versions"}};
    int saved = 0;
    for (const auto &c : cases) {
        for (; saved < c.saves; ++saved)
            store().remember(note.id, shop.id, NodeKind::Issue, QStringLiteral("v%1").arg(saved), {},
                             Reliability::Verified, std::nullopt, QStringLiteral("claude-code"));
        const GraphPayload payload = graph();
        show(node(payload, note.id), payload);
        EXPECT_EQ(panel.facts().last().second, c.history) << c.saves;
    }
}

TEST_F(GraphDetailPanelTest, ProjectNodeShowsCreatedAndFolderOnly)
{
    const KelvoProject shop = project(QStringLiteral("Shop"), home.path() + QStringLiteral("/shop"));
    const KelvoProject bare = project(QStringLiteral("Bare"));
    const GraphPayload payload = graph();

    show(node(payload, shop.id), payload);
    EXPECT_EQ(panel.typeTitle(), "Project");
    EXPECT_THAT(factLabels(), ElementsAre("Created", "Folder"));
    EXPECT_EQ(panel.facts().last().second, home.path() + QStringLiteral("/shop"));

    show(node(payload, bare.id), payload);
    EXPECT_THAT(factLabels(), ElementsAre("Created"));
}

TEST_F(GraphDetailPanelTest, AgentNodeHasAnEmptyFactsCard)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    store().logSession(shop.id, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("Work"), {}, {},
                       std::nullopt);
    const GraphPayload payload = graph();

    show(node(payload, QStringLiteral("agent:claude-code")), payload);

    EXPECT_EQ(panel.typeTitle(), "AI Agent");
    EXPECT_TRUE(panel.facts().isEmpty());
    EXPECT_FALSE(panel.showsReliability());
    EXPECT_EQ(panel.relationsHeading(), "Relations · 1");
}

TEST_F(GraphDetailPanelTest, DeletedMemoryKeepsThePluralTitleAndNoBadge)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    const KelvoNode note = memory(shop.id, QStringLiteral("Note"), NodeKind::Note);
    const GraphPayload payload = graph();
    store().deleteNode(note.id);

    show(node(payload, note.id), payload);

    EXPECT_EQ(panel.typeTitle(), "Memories");
    EXPECT_FALSE(panel.showsReliability());
    EXPECT_THAT(factLabels(), ElementsAre("Project"));
}

// A memory has no size limit: the panel shows the beginning of a long one, as the project's
// cards do, with the way to the whole of it (the Memory page's editor); a short one shows
// whole, without that way.
TEST_F(GraphDetailPanelTest, ALongMemoryShowsItsBeginningAndTheWayToTheWhole)
{
    const KelvoProject shop = project(QStringLiteral("Shop"));
    const QString line = QStringLiteral("minified ").repeated(120'000);
    const KelvoNode long_ = store().remember(std::nullopt, shop.id, NodeKind::Note, QStringLiteral("Log"), line,
                                             Reliability::Inferred, std::nullopt, QStringLiteral("claude-code"));
    const KelvoNode short_ = memory(shop.id, QStringLiteral("Short"));
    const GraphPayload payload = graph();

    show(node(payload, long_.id), payload);
    EXPECT_EQ(panel.shownBody(), textExcerpt(line));
    EXPECT_LE(panel.shownBody().size(), shownTextLength + 1);
    EXPECT_TRUE(panel.wholeMemoryButton());

    show(node(payload, short_.id), payload);
    EXPECT_EQ(panel.shownBody(), QStringLiteral("Body"));
    EXPECT_EQ(panel.wholeMemoryButton(), nullptr);
}

} // namespace

// A relation's kind reads in the interface's language when the graph made it, and as stored
// when a client wrote a kind of its own.
TEST(GraphLinkTitle, TheGraphsOwnKindsReadInFrench)
{
    const WidgetTesting::FrenchTexts french;
    const std::pair<QString, QString> cases[] {
        {"contains", "contient"},   {"worked on", "a travaillé sur"}, {"changed", "a modifié"},
        {"ran", "a lancé"},         {"wrote", "a écrit"},             {"depends_on", "depends_on"},
    };
    for (const auto &[kind, shown] : cases)
        EXPECT_EQ(linkTitle(kind), shown) << kind.toStdString();
}
