#include "App/FirstPaint.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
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

TEST(FirstPaint, AWindowNeverShownStillGetsItsTaskRunAfterTheWait)
{
    Canvas window;
    int runs = 0;
    QElapsedTimer clock;
    clock.start();
    FirstPaint::then(&window, [&] { ++runs; }, std::chrono::milliseconds(50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }));
    EXPECT_GE(clock.elapsed(), 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    EXPECT_EQ(runs, 1) << "once";
}

} // namespace
