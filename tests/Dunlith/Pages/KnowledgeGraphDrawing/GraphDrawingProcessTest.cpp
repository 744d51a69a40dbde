/*
 * Runs GraphDrawingProcess against a fake drawing program and checks what crosses between the two
 * and how the program's end is told. The fixture keeps one process, the list of what its program
 * said and a spy on its end; a test starts the process, sends it scripts and reads the list. As
 * the program answers in order, a later answer proves that everything sent before it was handled,
 * and the tests use this in place of fixed delays.
 */
#include "FakeGraphDrawing/FakeDrawing.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingProcess.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

class GraphDrawingProcessTest : public ::testing::Test
{
protected:
    // It must stay the first member, as the record and the spy below are both attached to it while
    // the fixture is built, before a test can start it.
    GraphDrawingProcess process {FakeDrawing::program()};
    // A reference to the record itself, so clearing it in a test empties the list that later
    // answers go into.
    QStringList &said = *FakeDrawing::record(process);
    QSignalSpy ended {&process, &GraphDrawingProcess::ended};

    // Matches a whole entry, not a part of one, and does not stop the test when the text never
    // comes.
    void expectSaid(const QString &text)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return said.contains(text); })) << "never said " << text.toStdString()
                                                                         << "; said " << said.join('|').toStdString();
    }
    // An end that has already come counts too. With none at all the expectation has failed by
    // then, and the value returned only keeps first() off an empty list.
    GraphDrawingProcess::End waitForEnd()
    {
        EXPECT_TRUE(ended.count() > 0 || ended.wait());
        return ended.isEmpty() ? GraphDrawingProcess::End::crashed : ended.first().at(0).value<GraphDrawingProcess::End>();
    }
};

TEST_F(GraphDrawingProcessTest, ScriptsMessagesAndPicturesCrossBothWays)
{
    QList<QImage> pictures;
    QObject::connect(&process, &GraphDrawingProcess::frameArrived, &process,
                     [&](const QImage &picture) { pictures.append(picture); });
    process.start();
    // Sent without waiting for the program to load; the order checked below shows that nothing
    // sent this early is lost or overtakes the load.
    process.runScript(QStringLiteral("kelvoGraph.search(\"é\")").toUtf8());
    process.resize({40, 30});
    process.runScript("picture");

    expectSaid(QStringLiteral("taken"));
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.first().size(), QSize(40, 30));
    // The last pixel of a 40 by 30 picture, so a picture cut short would show here.
    EXPECT_EQ(pictures.first().pixelColor(39, 29), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(said.mid(0, 3), QStringList({QStringLiteral("loaded"), QStringLiteral("script kelvoGraph.search(\"é\")"),
                                           QStringLiteral("resize 40x30")}));
    EXPECT_TRUE(ended.isEmpty());
}

// A program gone wrong sends frames without waiting for them to be taken: a frame larger than
// the area is never copied, one picture is copied until it is shown, and then only the newest
// of the frames that came meanwhile.
TEST_F(GraphDrawingProcessTest, FramesSentWithoutWaitingAreTakenOnePerPictureShownAndNoLargerThanTheArea)
{
    QList<QImage> pictures;
    QObject::connect(&process, &GraphDrawingProcess::frameArrived, &process,
                     [&](const QImage &picture) { pictures.append(picture); });
    // Sends a script that the program merely echoes, and waits for the echo as a mark that all
    // earlier scripts are done.
    const auto answered = [&](const QString &script) {
        process.runScript(script.toUtf8());
        expectSaid(QStringLiteral("script ") + script);
    };
    process.start();
    process.resize({200, 100});
    process.runScript("oversized 50");
    process.runScript("flood 100");
    // The program answers in order: once this is answered every frame has come, and once the
    // next one is, every frame taken meanwhile was said taken.
    answered(QStringLiteral("after the floods"));
    answered(QStringLiteral("after the frames taken"));
    // One for the oversized run and one for the flood.
    EXPECT_EQ(said.count(QStringLiteral("flooded")), 2);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.first().size(), QSize(200, 100));
    // The oversized frames were refused one by one, so that a sound program is not left waiting.
    EXPECT_EQ(said.count(QStringLiteral("taken")), 51);

    process.pictureShown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.size() == 2; }));
    // The flood's first picture was 200 wide and this one is 101, so the width tells which frame
    // was kept: the last, not the next in line.
    EXPECT_EQ(pictures.last().size(), QSize(101, 100));
    process.pictureShown();
    answered(QStringLiteral("after the pictures shown"));
    EXPECT_EQ(pictures.size(), 2);
    // 50 refused, one copied at first and one after the first picture was shown make 52. The
    // second pictureShown() found no frame waiting, so it added neither a picture nor an answer.
    EXPECT_EQ(said.count(QStringLiteral("taken")), 52);
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(GraphDrawingProcessTest, ThePointerGoesOver)
{
    process.start();
    const QPointF at(5, 5);
    process.sendInput(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    process.sendInput(QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // Hiding serves as the end mark: once it is answered, any input sent before it would be in the
    // list.
    process.setShown(false);

    expectSaid(QStringLiteral("hide"));
    // The key never went: the press is the only input before the hide.
    EXPECT_EQ(said.filter(QStringLiteral("input")), QStringList {QStringLiteral("input %1").arg(int(QEvent::MouseButtonPress))});
}

TEST_F(GraphDrawingProcessTest, ACrashIsSaidAndTakesWhatTheProcessStartedWithIt)
{
    process.start();
    process.runScript("child");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !said.filter(QStringLiteral("child ")).isEmpty(); }));
    // Skips the six characters of "child ", so "child 4711" gives 4711.
    const qint64 child = said.filter(QStringLiteral("child ")).first().mid(6).toLongLong();
    ASSERT_FALSE(FakeDrawing::isGone(child));

    process.runScript("crash");
    EXPECT_EQ(waitForEnd(), GraphDrawingProcess::End::crashed);
    EXPECT_FALSE(process.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return FakeDrawing::isGone(child); }));

    // Started again, it draws again.
    said.clear();
    process.start();
    expectSaid(QStringLiteral("loaded"));
}

TEST_F(GraphDrawingProcessTest, QuittingUnaskedIsSaidToo)
{
    process.start();
    process.runScript("exit 3");
    // An exit with a code of its own is told the same way as a crash, as long as nobody asked for
    // it.
    EXPECT_EQ(waitForEnd(), GraphDrawingProcess::End::crashed);
    EXPECT_FALSE(process.isRunning());
}

TEST_F(GraphDrawingProcessTest, StoppedItQuitsWithoutASay)
{
    process.start();
    expectSaid(QStringLiteral("loaded"));
    // Read before stop(), since the process gives 0 as its id afterwards.
    const qint64 id = process.processId();
    process.stop();
    EXPECT_FALSE(process.isRunning());
    EXPECT_EQ(process.processId(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FakeDrawing::isGone(id); }));
    // Let the process's end be reported, had it been.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended.isEmpty());
    // Sent to none, nothing goes anywhere.
    process.runScript("picture");
}

TEST_F(GraphDrawingProcessTest, AMissingProgramIsSaidNotToStart)
{
    GraphDrawingProcess missing({QStringLiteral("/nonexistent/kelvo-graph"), {}, std::nullopt});
    QSignalSpy missingEnded(&missing, &GraphDrawingProcess::ended);
    missing.start();
    // This wait relies on the failure being told from the event loop; a signal sent from within
    // start() would have passed before it.
    ASSERT_TRUE(missingEnded.wait());
    EXPECT_EQ(missingEnded.first().at(0).value<GraphDrawingProcess::End>(), GraphDrawingProcess::End::failedToStart);
    EXPECT_FALSE(missing.isRunning());
}

TEST_F(GraphDrawingProcessTest, GoingAwayEndsTheProcessAtOnce)
{
    auto owned = std::make_unique<GraphDrawingProcess>(FakeDrawing::program());
    QStringList &heard = *FakeDrawing::record(*owned);
    owned->start();
    owned->runScript("child");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.filter(QStringLiteral("child ")).isEmpty(); }));
    const qint64 child = heard.filter(QStringLiteral("child ")).first().mid(6).toLongLong();
    // Both ids are taken while the process object still exists, as reset() leaves nothing to ask.
    const qint64 id = owned->processId();
    owned.reset();
    // Checked without waiting, so the destructor may not return before the program is gone. What
    // the program started may take a moment longer and is polled for.
    EXPECT_TRUE(FakeDrawing::isGone(id));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FakeDrawing::isGone(child); }));
}

} // namespace
