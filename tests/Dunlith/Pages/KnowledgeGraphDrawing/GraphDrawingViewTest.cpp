/*
 * Runs a GraphDrawingView against a fake drawing program and checks when its process is started,
 * let go and replaced. make() builds the view in a window not yet shown, with the time limits
 * under test; showing the window starts the process, and what the fake receives is gathered as
 * lines in `said`. Scripts such as "picture" and "crash" make the fake show a picture or end. The
 * tests then wait on the view's picture, its stopped signal or the process id.
 */
#include "FakeGraphDrawing/FakeDrawing.h"
#include "KnowledgeGraph/GraphBridge.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

class GraphDrawingViewTest : public ::testing::Test
{
protected:
    GraphBridge bridge {QStringLiteral("en")};
    // Declared after the bridge, so it is destroyed first, and the view in it goes while the
    // bridge still exists.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    GraphDrawingView *view = nullptr;
    QStringList *said = nullptr;

    // An hour outlasts the test, so only a limit that a test shortens can run out.
    void make(std::chrono::milliseconds releaseAfter, std::chrono::milliseconds firstPictureLimit = 1h,
              std::chrono::milliseconds drawnLimit = 1h)
    {
        view = new GraphDrawingView(bridge, {FakeDrawing::program(), releaseAfter, firstPictureLimit, drawnLimit},
                                    window.get());
        // Recording starts before the window is shown, so the first messages are not missed.
        said = FakeDrawing::record(view->process());
        view->setGeometry(0, 0, 320, 200);
        window->resize(320, 200);
    }
    void showAndWaitForTheProcess()
    {
        // Without this a second showing would be satisfied by the "show" left from the first.
        said->clear();
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return said->contains(QStringLiteral("show")); })) << said->join('|').toStdString();
    }
};

TEST_F(GraphDrawingViewTest, ShownItStartsTheDrawingTalksThroughTheBridgeAndShowsItsPictures)
{
    make(1h);
    // Sent before anything draws: it waits in the bridge for the page.
    bridge.resetView();
    EXPECT_EQ(view->process().processId(), 0);
    showAndWaitForTheProcess();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bridge.isLoaded(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return said->contains(QStringLiteral("script kelvoGraph.resetView()")); }));
    EXPECT_TRUE(said->contains(QStringLiteral("resize 320x200")));

    view->process().runScript("picture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->picture().isNull(); }));
    EXPECT_EQ(view->picture().size(), QSize(320, 200));
    // grab() renders the widget itself, so the picture must be painted and not merely stored.
    EXPECT_EQ(view->grab().toImage().pixelColor(100, 100), QColor(0x33, 0x66, 0x99));

    const QPoint at(30, 40);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return said->contains(QStringLiteral("input %1").arg(int(QEvent::MouseButtonRelease)));
    }));
    // The press was sent before the release, so it needs no wait of its own.
    EXPECT_TRUE(said->contains(QStringLiteral("input %1").arg(int(QEvent::MouseButtonPress))));
}

TEST_F(GraphDrawingViewTest, HiddenAWhileItLetsTheProcessGoAndShownAgainStartsAnother)
{
    make(50ms);
    showAndWaitForTheProcess();
    view->process().runScript("picture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->picture().isNull(); }));
    const qint64 first = view->process().processId();

    window->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->process().isRunning(); }));
    EXPECT_TRUE(view->picture().isNull());
    // Checked by the id noted while it ran, apart from what the view itself reports.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FakeDrawing::isGone(first); }));

    showAndWaitForTheProcess();
    EXPECT_NE(view->process().processId(), first);
    // The list was emptied before this showing, so the line proves that the new process was told
    // the size too.
    EXPECT_TRUE(said->contains(QStringLiteral("resize 320x200")));
}

TEST_F(GraphDrawingViewTest, BackWithinTheDelayTheSameProcessDrawsOn)
{
    make(1h);
    showAndWaitForTheProcess();
    const qint64 first = view->process().processId();
    window->hide();
    // Waiting for "hide" shows that the process was told and lived on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return said->contains(QStringLiteral("hide")); }));
    showAndWaitForTheProcess();
    EXPECT_EQ(view->process().processId(), first);
}

TEST_F(GraphDrawingViewTest, EndingByItselfItIsSaidAndDrawAgainStartsAnother)
{
    make(1h);
    QSignalSpy stopped(view, &GraphDrawingView::stopped);
    showAndWaitForTheProcess();
    view->process().runScript("picture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->picture().isNull(); }));

    view->process().runScript("crash");
    ASSERT_TRUE(stopped.wait());
    EXPECT_EQ(stopped.first().at(0).value<GraphDrawingProcess::End>(), GraphDrawingProcess::End::crashed);
    EXPECT_TRUE(view->picture().isNull());
    EXPECT_FALSE(view->process().isRunning());

    said->clear();
    view->drawAgain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return said->contains(QStringLiteral("show")); }));
    // Drawing again must not report another stop.
    EXPECT_EQ(stopped.count(), 1);
}

// A process that shows no picture in time (a renderer that never started), or does not draw
// the graph the page waits for in time: it is let go and said to have stalled, and drawing
// again starts a fresh one.
TEST_F(GraphDrawingViewTest, ADrawingStuckOnTheWayIsLetGoAndDrawnAgainAfresh)
{
    // The first round shortens the limit for the first picture to 100 ms, the second the limit for
    // the awaited graph.
    for (const bool pictured : {false, true}) {
        SCOPED_TRACE(pictured ? "no graph drawn" : "no picture");
        window = std::make_unique<QWidget>();
        if (pictured)
            make(1h, 1h, 100ms);
        else
            make(1h, 100ms);
        QSignalSpy stopped(view, &GraphDrawingView::stopped);
        // The first round does not wait for "show": the 100 ms could run out meanwhile, and
        // stopped.wait() below waits for a new signal, not one already recorded.
        if (pictured)
            showAndWaitForTheProcess();
        else
            window->show();
        const qint64 first = view->process().processId();
        ASSERT_NE(first, 0);
        if (pictured) {
            view->process().runScript("picture");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view->picture().isNull(); }));
            // The limit for the graph must not end the process before awaitDrawn(true) asks for
            // one.
            EXPECT_EQ(stopped.count(), 0);
            view->awaitDrawn(true);
        }

        ASSERT_TRUE(stopped.wait());
        EXPECT_EQ(stopped.first().at(0).value<GraphDrawingProcess::End>(), GraphDrawingProcess::End::stalled);
        EXPECT_FALSE(view->process().isRunning());
        EXPECT_TRUE(view->picture().isNull());
        EXPECT_TRUE(QTest::qWaitFor([&] { return FakeDrawing::isGone(first); }));

        view->drawAgain();
        // Checked without a wait: the process has to be started by the time drawAgain() returns.
        EXPECT_TRUE(view->process().isRunning());
        EXPECT_NE(view->process().processId(), first);
    }
}

} // namespace
