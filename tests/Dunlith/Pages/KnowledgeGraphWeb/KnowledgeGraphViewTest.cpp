#include "KnowledgeGraph/GraphBridge.h"
#include "KnowledgeGraph/JsonLiteral.h"
#include "Pages/KnowledgeGraphWeb/GraphRequestInterceptor.h"
#include "Pages/KnowledgeGraphWeb/GraphWebPage.h"
#include "Pages/KnowledgeGraphWeb/KnowledgeGraphView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace {

constexpr int pageTimeout = 60000;

// Chromium reads these when the first web view starts: its sandbox cannot start in the test
// container, and offscreen there is no GPU to draw with.
const bool chromiumPrepared = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
    return true;
}();

GraphNode node(const QString &id, const QString &label, GraphNodeType type = GraphNodeType::Memory)
{
    return {id, label, type, QStringLiteral("p"), QStringLiteral("verified"), 3};
}

// The real graph page in an offscreen web view (drawing without WebGL where the machine has
// none), driven only through the bridge as the application drives it.
class KnowledgeGraphViewTest : public ::testing::Test
{
protected:
    GraphBridge bridge {QStringLiteral("en")};
    std::unique_ptr<KnowledgeGraphView> view;
    QStringList consoleErrors;
    QList<int> readyCounts;
    QList<std::optional<QString>> selections;

    void SetUp() override
    {
        // The page's files are served with the type the system's MIME database gives their
        // names; the test home hides the system's data folders, so put them back.
        qputenv("XDG_DATA_DIRS", qgetenv("XDG_DATA_DIRS") + ":/usr/local/share:/usr/share");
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
    void TearDown() override { EXPECT_TRUE(consoleErrors.isEmpty()) << consoleErrors.join('\n').toStdString(); }

    void waitUntilLoaded()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return bridge.isLoaded(); }, pageTimeout)) << "the page never loaded";
    }
    void waitForReady(int nodes)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return readyCounts.contains(nodes); }, pageTimeout)) << "no ready " << nodes;
    }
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
    bridge.setData({{node("n1", "One"), node("n2", "Two"), node("n3", "Three"), node("n4", "Four"),
                     node("n5", "Five", GraphNodeType::Project)},
                    {{"n5", "n1", "contains"}}});
    bridge.setHiddenTypes({GraphNodeType::Agent});
    waitUntilLoaded();
    waitForReady(5);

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
    EXPECT_EQ(evaluate(QStringLiteral("typeof kelvoGraph.setData")).toString(), "function");
}

TEST_F(KnowledgeGraphViewTest, LabelsAreTextNeverMarkup)
{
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
    EXPECT_EQ(bridge.pending(), QStringList {QStringLiteral("kelvoGraph.reorganize()")});

    auto otherBridge = std::make_unique<GraphBridge>(QStringLiteral("en"));
    auto otherView = std::make_unique<KnowledgeGraphView>(*otherBridge);
    otherBridge.reset();
    otherView.reset();
}

TEST(GraphRequestInterceptor, OnlyTheProgramsResourcesLoad)
{
    EXPECT_TRUE(GraphRequestInterceptor::isAllowed(QUrl(QStringLiteral("qrc:/graph/three.module.js"))));
    EXPECT_FALSE(GraphRequestInterceptor::isAllowed(QUrl(QStringLiteral("https://example.com/x.js"))));
    EXPECT_FALSE(GraphRequestInterceptor::isAllowed(QUrl(QStringLiteral("file:///etc/passwd"))));
}

} // namespace
