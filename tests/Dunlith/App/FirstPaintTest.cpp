#include "App/FirstPaint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace {

// A window that notes whether it has painted.
class Canvas : public QWidget
{
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override { painted = true; }
};

TEST(FirstPaint, TheTaskFollowsTheWindowsFirstPicture)
{
    Canvas window;
    window.resize(200, 100);
    window.show();
    std::optional<bool> paintedBefore;
    // A wait far longer than the test: only the exposure can have run the task.
    FirstPaint::then(&window, [&] { paintedBefore = window.painted; }, std::chrono::minutes(5));
    EXPECT_FALSE(paintedBefore) << "never inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return paintedBefore.has_value(); }));
    EXPECT_TRUE(*paintedBefore);
}

// What is promised is the task after the wait, not a timer's precision (a coarse timer may
// fire a little early): a wait that has not passed holds the task however often the loop turns.
TEST(FirstPaint, AWindowNeverShownStillGetsItsTaskRunAfterTheWait)
{
    Canvas unseen;
    bool ranEarly = false;
    FirstPaint::then(&unseen, [&] { ranEarly = true; }, std::chrono::minutes(5));

    Canvas window;
    int runs = 0;
    FirstPaint::then(&window, [&] { ++runs; }, std::chrono::milliseconds(50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }));
    EXPECT_FALSE(ranEarly) << "its wait has not passed";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.painted; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1) << "once";
}

} // namespace
