/*
 * Drives the real graph page in a web view through the GraphBridge and checks what it draws,
 * selects and lets through. SetUp() records the bridge's ready and selected signals and the page's
 * console errors, and the tests wait on those lists. Layout and camera are read by running scripts
 * in the page, through evaluate() and picture(). A test that measures the screen waits for the
 * data to be ready and then for the camera to stop, since positions on screen change while it
 * flies.
 */
#include "KnowledgeGraph/GraphBridge.h"
#include "KnowledgeGraph/JsonLiteral.h"
#include "Pages/KnowledgeGraphWeb/GraphRequestInterceptor.h"
#include "Pages/KnowledgeGraphWeb/GraphWebPage.h"
#include "Pages/KnowledgeGraphWeb/KnowledgeGraphView.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace {

constexpr int pageTimeout = 60000;

// Chromium reads these when the first web view starts: its sandbox cannot start in the test
// container, and offscreen there is no GPU to draw with.
const bool chromiumPrepared = [] {
    // This runs while the program's globals are initialised, before a test can make a web view.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
    return true;
}();

GraphNode node(const QString &id, const QString &label, GraphNodeType type = GraphNodeType::Memory)
{
    return {id, label, type, QStringLiteral("p"), QStringLiteral("verified"), 3};
}

// Two projects, "p" and "q", each containing six memories; "p1" also relates to "q1".
GraphPayload twoProjects()
{
    // Gives 2 * (1 + 6) = 14 nodes, the count the tests wait for, and 2 * 6 + 1 = 13 links.
    GraphPayload payload;
    for (const QString &project : {QStringLiteral("p"), QStringLiteral("q")}) {
        payload.nodes.append({project, project, GraphNodeType::Project, project, std::nullopt, 14});
        for (int i = 1; i <= 6; ++i) {
            const QString id = project + QString::number(i);
            payload.nodes.append({id, QStringLiteral("Memory ") + id, GraphNodeType::Memory, project,
                                  QStringLiteral("inferred"), 3});
            payload.links.append({project, id, QStringLiteral("contains")});
        }
    }
    payload.links.append({QStringLiteral("p1"), QStringLiteral("q1"), QStringLiteral("relates")});
    return payload;
}

// Takes the x, y and z that the page reports; a position missing from its answer reads as the
// origin.
double distance(const QJsonArray &a, const QJsonArray &b)
{
    return std::hypot(a[0].toDouble() - b[0].toDouble(), a[1].toDouble() - b[1].toDouble(),
                      a[2].toDouble() - b[2].toDouble());
}

// The real graph page in an offscreen web view (drawing without WebGL where the machine has
// none), driven only through the bridge as the application drives it.
class KnowledgeGraphViewTest : public ::testing::Test
{
protected:
    // Declared before the view, so that it outlives the view when the test ends.
    GraphBridge bridge {QStringLiteral("en")};
    std::unique_ptr<KnowledgeGraphView> view;
    QStringList consoleErrors;
    QList<int> readyCounts;
    // One entry for each signal, where nullopt stands for a selection that was cleared.
    QList<std::optional<QString>> selections;

    void SetUp() override
    {
        // The page's files are served with the type the system's MIME database gives their
        // names; the test home hides the system's data folders, so put them back.
        qputenv("XDG_DATA_DIRS", qgetenv("XDG_DATA_DIRS") + ":/usr/local/share:/usr/share");
        // Connected before the view exists, so no message from the page can be missed.
        QObject::connect(&bridge, &GraphBridge::ready, &bridge, [this](int nodes) { readyCounts.append(nodes); });
        QObject::connect(&bridge, &GraphBridge::selected, &bridge,
                         [this](const std::optional<QString> &id) { selections.append(id); });
        view = std::make_unique<KnowledgeGraphView>(bridge);
        QObject::connect(view->graphPage(), &GraphWebPage::consoleMessage, view.get(),
                         [this](QWebEnginePage::JavaScriptConsoleMessageLevel level, const QString &text) {
                             if (level == QWebEnginePage::ErrorMessageLevel)
                                 consoleErrors.append(text);
                         });
        view->resize(640, 480);
        view->show();
    }
    // An error the page logs fails the test, whatever else the test checked.
    void TearDown() override { EXPECT_TRUE(consoleErrors.isEmpty()) << consoleErrors.join('\n').toStdString(); }

    void waitUntilLoaded()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return bridge.isLoaded(); }, pageTimeout)) << "the page never loaded";
    }
    // Looks through all counts received so far, so a count seen earlier in the test satisfies it
    // at once. Tests that need a fresh signal therefore post 99, which is not the size of a graph
    // used here.
    void waitForReady(int nodes)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return readyCounts.contains(nodes); }, pageTimeout)) << "no ready " << nodes;
    }
    // What the page shows: kelvoGraphPage.view().
    QJsonObject picture()
    {
        // The page turns its state into JSON text and it is parsed again here, so nested objects
        // and arrays arrive as Qt's JSON types.
        return QJsonDocument::fromJson(evaluate(QStringLiteral("JSON.stringify(kelvoGraphPage.view())")).toString().toUtf8())
            .object();
    }
    // Waits until the camera has stopped and no frame is asked for.
    void waitUntilStill()
    {
        // Both have to be false in the same answer: a camera at rest may still have a frame to
        // come.
        ASSERT_TRUE(QTest::qWaitFor([this] {
            const QJsonObject shown = picture();
            return !shown[QStringLiteral("flying")].toBool() && !shown[QStringLiteral("framePending")].toBool();
        }, pageTimeout)) << "the view never came to rest";
    }
    // The shown nodes all lie inside the view, and they fill it (the widest of them reach past
    // the middle of its half-width or half-height).
    void expectTheViewFits(const QStringList &ids)
    {
        const QJsonObject shown = picture();
        // The keys are the nodes the page shows, so comparing them also checks that a focused
        // branch leaves the others out.
        QStringList onScreen = shown[QStringLiteral("onScreen")].toObject().keys();
        onScreen.sort();
        QStringList expected = ids;
        expected.sort();
        EXPECT_EQ(onScreen, expected);
        double widest = 0;
        for (const QJsonValue point : shown[QStringLiteral("onScreen")].toObject()) {
            // Screen positions run from -1 to 1 with 0 in the centre, so a node at (0.3, -0.9)
            // reaches 0.9 of the way to the edge.
            const double x = std::abs(point[0].toDouble()), y = std::abs(point[1].toDouble());
            EXPECT_LT(std::max(x, y), 1.0) << "a node outside the view";
            widest = std::max({widest, x, y});
        }
        EXPECT_GT(widest, 0.5) << "the graph is drawn small in the middle";
    }
    // runJavaScript() answers later through its callback, so this runs the event loop until the
    // value is there. Signals from the bridge can arrive during that wait, and the recorded lists
    // may have grown when it returns.
    QVariant evaluate(const QString &script)
    {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, pageTimeout)) << script.toStdString();
        return result;
    }
};

TEST_F(KnowledgeGraphViewTest, PageLoadsDrawsAndReportsPicks)
{
    // Sent before the page has loaded, so the bridge has to hold the data and the hidden types
    // until then.
    bridge.setData({{node("n1", "One"), node("n2", "Two"), node("n3", "Three"), node("n4", "Four"),
                     node("n5", "Five", GraphNodeType::Project)},
                    {{"n5", "n1", "contains"}}});
    // None of the five nodes is an Agent, so the count reported is still five.
    bridge.setHiddenTypes({GraphNodeType::Agent});
    waitUntilLoaded();
    waitForReady(5);

    // Calls the page's own pick function, so the test needs no node's place on screen.
    evaluate(QStringLiteral("kelvoGraphPage.pick('n2')"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !selections.isEmpty(); }, pageTimeout));
    EXPECT_EQ(selections.last(), QStringLiteral("n2"));
    evaluate(QStringLiteral("kelvoGraphPage.pick(null)"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return selections.size() == 2; }, pageTimeout));
    EXPECT_EQ(selections.last(), std::nullopt);

    // The calls the page offers all take their literals without failing.
    bridge.search(QStringLiteral("t\"w\\o\n") + QChar(0x2028));
    bridge.select(QStringLiteral("n1"));
    bridge.focusBranch(QStringLiteral("n1"));
    bridge.focusBranch(std::nullopt);
    bridge.resetView();
    bridge.reorganize();
    // Its answer comes after the scripts sent above have run, so TearDown() sees the errors they
    // logged.
    EXPECT_EQ(evaluate(QStringLiteral("typeof kelvoGraph.setData")).toString(), "function");
}

TEST_F(KnowledgeGraphViewTest, LabelsAreTextNeverMarkup)
{
    // If this became markup, the image would fail to load and its onerror would post a selection,
    // which the last check of the test would find.
    const QString hostile =
        QStringLiteral("<img src=x onerror=\"window.webkit.messageHandlers.kelvo.postMessage({type:'select',id:'pwned'})\">");
    waitUntilLoaded();
    bridge.setData({{node("evil", hostile)}, {}});
    waitForReady(1);

    // What the graph library does with the hover label: insert it as HTML.
    const QVariant images = evaluate(QStringLiteral(
        "(() => { const box = document.createElement('div');"
        " box.innerHTML = kelvoGraphPage.hoverLabel({id: 'evil', type: 'memory', label: %1});"
        " document.body.appendChild(box); return document.querySelectorAll('img').length; })()")
                                         .arg(QString::fromUtf8(JsonLiteral::string(hostile))));
    EXPECT_EQ(images.toInt(), 0);
    // No images alone would also be true of a label that was dropped; the text must still be
    // there.
    EXPECT_TRUE(evaluate(QStringLiteral("document.body.textContent")).toString().contains(QStringLiteral("<img")));

    // A message posted after the label was shown arrives after anything the label could post.
    evaluate(QStringLiteral("window.webkit.messageHandlers.kelvo.postMessage({type: 'ready', nodes: 99})"));
    waitForReady(99);
    EXPECT_TRUE(selections.isEmpty());
}

TEST_F(KnowledgeGraphViewTest, ScriptsWaitOnceTheViewIsGoneAndABridgeThatWentFirstIsLeftAlone)
{
    waitUntilLoaded();
    view.reset();
    bridge.reorganize();
    // With its view gone the bridge goes back to queueing, as it did before the page had loaded.
    EXPECT_EQ(bridge.pending(), QByteArrayList {"kelvoGraph.reorganize()"});

    auto otherBridge = std::make_unique<GraphBridge>(QStringLiteral("en"));
    auto otherView = std::make_unique<KnowledgeGraphView>(*otherBridge);
    // The reverse order: the view's destructor runs with its bridge already gone and must not
    // reach for it.
    otherBridge.reset();
    otherView.reset();
}

TEST_F(KnowledgeGraphViewTest, EachProjectsNodesGatherAroundIt)
{
    waitUntilLoaded();
    bridge.setData(twoProjects());
    waitForReady(14);
    const QJsonObject positions = picture()[QStringLiteral("positions")].toObject();
    for (const QString &project : {QStringLiteral("p"), QStringLiteral("q")}) {
        const QString other = project == QStringLiteral("p") ? QStringLiteral("q") : QStringLiteral("p");
        for (int i = 1; i <= 6; ++i) {
            const QJsonArray at = positions[project + QString::number(i)].toArray();
            // The link between p1 and q1 joins the two groups, yet each of them must stay nearer
            // to its own project.
            EXPECT_LT(distance(at, positions[project].toArray()), distance(at, positions[other].toArray()))
                << (project + QString::number(i)).toStdString();
            // Starting below i compares each pair within a project once.
            for (int j = 1; j < i; ++j)
                EXPECT_GT(distance(at, positions[project + QString::number(j)].toArray()), 5) << "nodes on top of each other";
        }
    }
}

TEST_F(KnowledgeGraphViewTest, TheViewFitsTheGraphTheBranchAndFliesToAChosenNode)
{
    waitUntilLoaded();
    bridge.setData(twoProjects());
    waitForReady(14);
    waitUntilStill();
    QStringList everyNode;
    for (const GraphNode &shown : twoProjects().nodes)
        everyNode.append(shown.id);
    expectTheViewFits(everyNode);

    // Selecting moves the camera's target onto the node, checked below to within 0.01.
    bridge.select(QStringLiteral("q4"));
    waitUntilStill();
    const QJsonObject flown = picture();
    EXPECT_LT(distance(flown[QStringLiteral("target")].toArray(),
                       flown[QStringLiteral("positions")].toObject()[QStringLiteral("q4")].toArray()), 0.01);

    bridge.focusBranch(QStringLiteral("p1"));
    waitUntilStill();
    // The branch of p1 is the node with its direct neighbours: p contains it and q1 relates to it.
    // Project q and the other memories are two links or more away and are not shown.
    expectTheViewFits({QStringLiteral("p"), QStringLiteral("p1"), QStringLiteral("q1")});

    // This also has to end the focus on the branch, or the other eleven nodes would stay out of
    // the picture.
    bridge.resetView();
    waitUntilStill();
    expectTheViewFits(everyNode);
}

TEST_F(KnowledgeGraphViewTest, ClickingANodeSelectsItAndAStillGraphAsksForNoFrame)
{
    waitUntilLoaded();
    bridge.setData(twoProjects());
    waitForReady(14);
    waitUntilStill();
    // Taken only once the view is still, since a flying camera goes on drawing frames.
    const int frames = picture()[QStringLiteral("frames")].toInt();
    // Two turns of the page's frames later, still none has been drawn.
    evaluate(QStringLiteral("requestAnimationFrame(() => requestAnimationFrame(() => "
                            "window.webkit.messageHandlers.kelvo.postMessage({type: 'ready', nodes: 99})))"));
    waitForReady(99);
    EXPECT_EQ(picture()[QStringLiteral("frames")].toInt(), frames);

    // The node nearest the viewer is the one under the pointer at its centre.
    const QJsonObject onScreen = picture()[QStringLiteral("onScreen")].toObject();
    QString nearest;
    for (const QString &id : onScreen.keys()) {
        // The third value is the depth, smaller being nearer to the viewer. A node behind another
        // could not be clicked, as the one in front would take the click.
        if (nearest.isEmpty() || onScreen[id][2].toDouble() < onScreen[nearest][2].toDouble())
            nearest = id;
    }
    const QJsonArray at = onScreen[nearest].toArray();
    // Turns -1..1 into widget pixels. The page's y grows upwards and the widget's downwards, so y
    // is flipped: in a 640x480 view (0.5, 0.5) becomes (480, 120).
    const QPoint point(int((at[0].toDouble() + 1) / 2 * view->width()), int((1 - at[1].toDouble()) / 2 * view->height()));
    // A web view takes its input through an inner widget, its focus proxy, so the click has to go
    // there to reach the page.
    QWidget *surface = view->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::mouseClick(surface, Qt::LeftButton, {}, point);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !selections.isEmpty(); }, pageTimeout)) << "no pick";
    EXPECT_EQ(selections.last(), nearest);
}

// Only the URL is judged, so nothing is fetched: the qrc address passes, while web and local file
// addresses are refused.
TEST(GraphRequestInterceptor, OnlyTheProgramsResourcesLoad)
{
    EXPECT_TRUE(GraphRequestInterceptor::isAllowed(QUrl(QStringLiteral("qrc:/graph/three.module.js"))));
    EXPECT_FALSE(GraphRequestInterceptor::isAllowed(QUrl(QStringLiteral("https://example.com/x.js"))));
    EXPECT_FALSE(GraphRequestInterceptor::isAllowed(QUrl(QStringLiteral("file:///etc/passwd"))));
}

} // namespace
