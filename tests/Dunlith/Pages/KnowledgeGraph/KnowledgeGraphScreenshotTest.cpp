/*
 * Shows the knowledge graph page over a small store in a test home and saves pictures of it in
 * both appearances. Each test sets the appearance, fills the store and has the hub and shell ready
 * before it builds the page on them. The tests differ in the graph the page is given: a bare
 * widget whose bridge messages are fed by hand, the page's own choice for user id 0, or a drawing
 * view whose fake program is made to crash. Loading and ending come through the event loop, so
 * each test waits for them before it grabs.
 */
#include "Common/TestHome.h"
#include "FakeGraphDrawing/FakeDrawing.h"
#include "Platform/Preferences.h"
#include "DesignSystem/Tokens/AppAppearance.h"
#include "KnowledgeGraph/GraphBridge.h"
#include "KnowledgeGraph/KnowledgeGraphModel.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/KnowledgeGraph/GraphDetailPanel.h"
#include "Pages/KnowledgeGraph/KnowledgeGraphPage.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingView.h"
#include "Shell/Model/ShellModel.h"
#include "Widgets/WidgetTesting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// A home holding one project, and the shell the page needs.
struct ShopHome
{
    // The body runs after the members below are built, so the hub already has its store here.
    ShopHome() { hub.store()->setupProject(QStringLiteral("Shop"), home.path(), QStringLiteral("An online shop")); }

    // The order of the members matters: the hub's path is made from home, and the shell is built
    // on the preferences. They are destroyed in reverse, so the hub goes before the home that
    // holds its database.
    KelvoTest::TestHome home;
    KelvoHub hub {home.path() + QStringLiteral("/kelvo.sqlite")};
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
};

// Writes the page with its legend open and a memory selected, light and dark, to
// build/.../tests/Dunlith/Pages/KnowledgeGraph/screenshots/, for a person to look at.
TEST(KnowledgeGraphScreenshot, PagePanelAndLegendInLightAndDark)
{
    // Before any widget: the test's appearance switch must be the application's.
    WidgetTesting::useAppearance(Appearance::Light);
    KelvoTest::TestHome home;
    KelvoHub hub {home.path() + QStringLiteral("/kelvo.sqlite")};
    KelvoStore &store = *hub.store();
    const KelvoProject shop = store.setupProject(QStringLiteral("Shop"), home.path(), QStringLiteral("An online shop")).project;
    const KelvoNode cart = store.remember(std::nullopt, shop.id, NodeKind::Feature, QStringLiteral("Shopping cart"),
                                          QStringLiteral("Keeps the **basket** across visits."), Reliability::Verified,
                                          std::nullopt, QStringLiteral("claude-code"));
    store.remember(std::nullopt, shop.id, NodeKind::Decision, QStringLiteral("Use SQLite"), {}, Reliability::Inferred,
                   std::nullopt, QStringLiteral("claude-code"));
    store.logSession(shop.id, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("Built the cart"),
                     {QStringLiteral("cart.cpp")}, {}, std::nullopt);
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};

    // The factory gives the page a bare widget instead of a drawing, so nothing loads or answers
    // by itself and the test plays the graph's part through the bridge.
    KnowledgeGraphPage page {hub, shell, [](GraphBridge &, QWidget *parent) { return new QWidget(parent); }};
    page.resize(1200, 720);
    // The spy is made before the page is shown, so a load that finishes while the window is still
    // being exposed is counted.
    QSignalSpy loaded(&page.model(), &KnowledgeGraphModel::loaded);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // wait() notices only signals that come after it is called, hence the look at the count first.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait());
    page.bridge().receive(QJsonDocument::fromJson(R"({"type":"loaded"})").object());
    page.bridge().receive(QJsonDocument::fromJson(R"({"type":"ready","nodes":6})").object());
    page.model().toggleLegend();
    QSignalSpy shown(page.detailPanel(), &GraphDetailPanel::shown);
    // The id is the one the store gave the cart memory, so the panel has a real memory to show.
    page.bridge().receive(QJsonDocument::fromJson("{\"type\":\"select\",\"id\":\"" + cart.id.toUtf8() + "\"}").object());
    ASSERT_TRUE(shown.wait());

    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QList<QImage> images;
    for (const auto &[appearance, name] : {std::pair {Appearance::Light, "light"}, std::pair {Appearance::Dark, "dark"}}) {
        WidgetTesting::useAppearance(appearance);
        ASSERT_TRUE(WidgetTesting::settle(&page));
        const QImage image = page.grab().toImage();
        QSet<QRgb> colours;
        // Every third pixel in both directions is enough to tell a drawn page from a blank one: at
        // one pixel per unit, 1200 by 720 gives 400 by 240 samples.
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 40) << name << ": the page drew next to nothing";
        EXPECT_TRUE(image.save(folder + u'/' + WidgetTesting::screenshotName(QStringLiteral("knowledge-graph")) + u'-'
                               + QLatin1String(name) + QStringLiteral(".png")));
        images.append(image);
    }
    // Both pictures exist here, since a failed ASSERT in the loop would have left the test. Equal
    // pictures would mean that the switch of appearance never reached the page.
    EXPECT_NE(images.at(0), images.at(1));
}

// The page as root with the web engine's sandbox on: the notice in place of the graph.
TEST(KnowledgeGraphScreenshot, TheNoticeInPlaceOfTheGraphAsRoot)
{
    WidgetTesting::useAppearance(Appearance::Light);
    ShopHome shop;

    // The user id 0 and an empty environment are passed in, so the result does not hang on who
    // runs the test or on what their environment sets.
    KnowledgeGraphPage page {shop.hub, shop.shell, KnowledgeGraphPage::drawing(0, QProcessEnvironment())};
    page.resize(1200, 720);
    QSignalSpy loaded(&page.model(), &KnowledgeGraphModel::loaded);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait());
    WidgetTesting::saveLightAndDark(&page, QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots"),
                                    QStringLiteral("knowledge-graph-as-root"));
}

// The drawing process ended by itself: the notice with its way to draw again.
TEST(KnowledgeGraphScreenshot, TheNoticeWhenTheDrawingStopped)
{
    WidgetTesting::useAppearance(Appearance::Light);
    ShopHome shop;
    const GraphDrawingProcess::Program drawer = FakeDrawing::program();

    // The program is captured by value, so the factory carries its own copy whenever the page
    // calls it.
    KnowledgeGraphPage page {shop.hub, shop.shell, [drawer](GraphBridge &bridge, QWidget *parent) {
                                 return new GraphDrawingView(bridge, {drawer}, parent);
                             }};
    page.resize(1200, 720);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The widget is tested first because it may not be there yet. Waiting for the load as well
    // makes the crash hit a drawing that was already up, not one still starting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.graphWidget() && page.bridge().isLoaded(); }));
    qobject_cast<GraphDrawingView *>(page.graphWidget())->process().runScript("crash");
    // The end of the process is noticed some time after the script is sent, so the notice is
    // polled for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.stoppedNotice() != nullptr; }));
    WidgetTesting::saveLightAndDark(&page, QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots"),
                                    QStringLiteral("knowledge-graph-drawing-stopped"));
}

} // namespace
