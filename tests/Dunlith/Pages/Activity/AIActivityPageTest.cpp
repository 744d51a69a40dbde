/*
 * Drives the AI activity page against a memory database and Claude Code logs in a temporary home,
 * with the page's clock fixed at kNow. The tests store sessions through the fixture's writer,
 * build the page, and wait for two readings that follow each other: the memory, announced by the
 * model's memoryRead, and then the logs, which loaded() waits for. After that they work the
 * filters, the list, the refresh button and the detail as a user would, and check the counts line,
 * the model's visible items and the layout. A test that looks at the state in between either holds
 * the log reading or hooks its start.
 */
#include "Activity/ActivityModel.h"
#include "Activity/TimelineListModel.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/OpenableListView.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Activity/AIActivityPage.h"
#include "Pages/Activity/SessionDetail.h"
#include "Shell/Model/AppEnvironment.h"
#include "Usage/UsageHub.h"
#include "Usage/UsageIndex.h"

#include "Common/PinnedTimeZone.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "UsageLogs/UsageLogLines.h"
#include "Widgets/WidgetTesting.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

using namespace UsageLogLines;

namespace {

// 10 March 2026, 15:00 in Paris.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-10T14:00:00Z"), Qt::ISODate);

// Owns both ends of the data: a writer for the memory database, and the hubs that the page reads
// through. The environment holds plain pointers to the hubs, so a page must be gone before the
// fixture is; keeping it in a local of the test body ensures that.
class AIActivityPageTest : public WidgetTesting::ComponentTest
{
protected:
    KelvoStore &memory()
    {
        // Opened at the first call, so a test that stores no session also leaves the database
        // unwritten. The clock reads memoryNow each time it is asked, so assigning that member
        // moves the store's time.
        if (!m_writer)
            m_writer = std::make_unique<KelvoStore>(databasePath, [this] { return memoryNow; });
        return *m_writer;
    }

    // A memory session of the project that the memory server ends at `end`.
    void logMemorySession(const QString &projectId, const QString &summary, const QDateTime &end,
                          const QString &client = QStringLiteral("claude-ai"))
    {
        // The store's clock has to be moved before the call, since the session ends at the time it
        // gives. The last argument lies ten minutes earlier: an end at 13:00 goes with 12:50. The
        // clock stays where it was put until the next session is logged.
        memoryNow = end;
        memory().logSession(projectId, client, QStringLiteral("Work"), summary, {}, {}, end.addSecs(-600));
    }

    void writeLog(const QByteArray &lines)
    {
        // The path is fixed, so a test passes the responses of all its sessions in one call,
        // before the page is shown.
        home.writeFile("home/.claude/projects/p/log.jsonl", lines);
    }

    std::unique_ptr<AIActivityPage> makePage()
    {
        // Replaces the hub of an earlier call, which would leave an earlier page with a pointer to
        // a destroyed one: make one page per test.
        kelvo = std::make_unique<KelvoHub>(databasePath);
        environment.kelvo = kelvo.get();
        environment.usage = &usage;
        auto page = std::make_unique<AIActivityPage>(environment, [] { return kNow; });
        page->resize(1100, 700);
        return page;
    }

    // Shown, once the memory has been read.
    std::unique_ptr<AIActivityPage> showPage()
    {
        auto page = makePage();
        // The spy must exist before show(), which sets the reading off.
        QSignalSpy read(page->model(), &ActivityModel::memoryRead);
        page->show();
        // wait() reacts only to a signal that comes after it is called, so a reading already
        // announced during show() has to be recognised by its count, or the wait would run into
        // its timeout.
        EXPECT_TRUE(read.count() > 0 || read.wait());
        return page;
    }

    // Runs `look` each time a log reading starts, once the page has taken the change in: the
    // reading's result may arrive at any moment after that.
    void whenReadingStarts(AIActivityPage *page, std::function<void()> look)
    {
        // Qt calls slots in the order they were connected, so those the page connected to this
        // signal when it was built run before this one. With the page as context, the connection
        // ends with it and `look` is not called after that.
        QObject::connect(&usage, &UsageHub::loadingChanged, page, [look = std::move(look)](bool loading) {
            if (loading)
                look();
        });
    }

    bool loaded()
    {
        // Both conditions are needed: after a refresh the first load is long done while another
        // reading may still be under way.
        return QTest::qWaitFor([&] { return usage.loaded() && !usage.loading(); }, 20000);
    }

    // Declared first, so that Paris time holds before the other members are built and until after
    // they are destroyed.
    KelvoTest::PinnedTimeZone zone{"Europe/Paris"};
    KelvoTest::TestHome home;
    QString databasePath = home.dataHome() + "/KelvoAI/kelvo.sqlite";
    QDateTime memoryNow = kNow;
    std::unique_ptr<KelvoStore> m_writer;
    std::unique_ptr<KelvoHub> kelvo;
    // Placed after `home`, so that the cache path is asked for only once the temporary home
    // exists.
    UsageHub usage{UsageIndex::cachePath(), {}, [] { return kNow; }};
    AppEnvironment environment;
};

// The page opens on the last 30 days, counted back from now.
const QString kCountsTail =
    QStringLiteral(" since Sun, 8 Feb, 15:00 · from Claude Code's local logs and sessions logged in Kelvo AI");

TEST_F(AIActivityPageTest, TheCountsLinePluralFollowsAllItems)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    logMemorySession(app, "Recent", kNow.addSecs(-3600));
    auto page = showPage();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(page->countsText(), "1 of 1 session" + kCountsTail);

    // Forty days back is 29 January, before the start on 8 February. The session therefore counts
    // in the total but is not shown, and the noun turns plural with the total of 2 while the shown
    // number stays 1.
    logMemorySession(app, "Old", kNow.addDays(-40));
    QSignalSpy read(page->model(), &ActivityModel::memoryRead);
    // Aims at the centre of the button's own rectangle, because mouseClick would otherwise take
    // the centre of the whole widget.
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton, {}, page->refreshButton()->buttonRect().center().toPoint());
    ASSERT_TRUE(read.wait());
    EXPECT_EQ(page->countsText(), "1 of 2 sessions" + kCountsTail);
    ASSERT_TRUE(loaded());
}

// "All time" has no start: the line loses its "since", also when the same sessions stay shown.
TEST_F(AIActivityPageTest, AllTimeTakesTheStartOutOfTheCountsLine)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    logMemorySession(app, "Recent", kNow.addSecs(-3600));
    auto page = showPage();
    ASSERT_TRUE(loaded());
    // The fourth filter is the date range. Its values are numbers of days, and an invalid QVariant
    // stands for "All time".
    KelvoSelect *date = page->filterSelects().at(3);
    ASSERT_EQ(date->selection(), QVariant(30));

    date->setSelection(QVariant());
    EXPECT_EQ(page->countsText(), "1 of 1 session · from Claude Code's local logs and sessions logged in Kelvo AI");
    date->setSelection(30);
    EXPECT_EQ(page->countsText(), "1 of 1 session" + kCountsTail);
}

TEST_F(AIActivityPageTest, LoadingUntilTheFirstLoadThenTheEmptyState)
{
    auto page = makePage();
    std::optional<AIActivityPage::Content> whileReading;
    bool refreshEnabled = true;
    // Needs makePage() and not showPage(): the hook has to be in place before show() starts the
    // readings.
    whenReadingStarts(page.get(), [&] {
        whileReading = page->content();
        refreshEnabled = page->refreshButton()->isEnabled();
    });
    page->show();
    // Checked without any wait: no memory has been written here, and the log reading begins within
    // show(). If it did not, the optional would still be empty and the comparison would fail.
    EXPECT_EQ(whileReading, AIActivityPage::Content::loading);
    EXPECT_FALSE(refreshEnabled);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(page->content(), AIActivityPage::Content::empty);
    EXPECT_TRUE(page->refreshButton()->isEnabled());
    EXPECT_EQ(page->countsText(), "0 of 0 sessions" + kCountsTail);
}

TEST_F(AIActivityPageTest, MemoryItemsShowWhileTheLogsLoad)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    logMemorySession(app, "Recent", kNow.addSecs(-3600));
    // The logs are read only once the memory has been: they are held until then.
    usage.holdReadings();
    auto page = showPage();
    EXPECT_TRUE(usage.loading());
    // One item from the memory is enough to leave the loading state, even though the logs are
    // still held.
    EXPECT_EQ(page->content(), AIActivityPage::Content::list);
    usage.startReading();
    ASSERT_TRUE(loaded());
}

TEST_F(AIActivityPageTest, RefreshRereadsTheMemoryWithoutWaitingForTheLogsAndIsDisabledWhileLoading)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    auto page = showPage();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(page->model()->all().size(), 0);

    logMemorySession(app, "Added later", kNow.addSecs(-60));
    // Starts empty, so the comparison with false below also fails if no reading ever starts.
    std::optional<bool> enabledWhileReading;
    whenReadingStarts(page.get(), [&] { enabledWhileReading = page->refreshButton()->isEnabled(); });
    // The logs are held until the memory has been read again.
    usage.holdReadings();
    QSignalSpy read(page->model(), &ActivityModel::memoryRead);
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton, {}, page->refreshButton()->buttonRect().center().toPoint());
    // The logs stay held during this wait, so a memory reading that depended on them would time
    // out here.
    ASSERT_TRUE(read.wait());
    EXPECT_EQ(page->model()->all().size(), 1) << "the memory does not wait for the logs";
    EXPECT_EQ(enabledWhileReading, false);
    usage.startReading();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(page->refreshButton()->isEnabled());
}

TEST_F(AIActivityPageTest, AFilterThatHidesTheSelectionClosesTheDetailUntilItShowsAgain)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    // Ten days is chosen to lie inside the opening range of 30 days, outside 7 and inside 90.
    logMemorySession(app, "Ten days ago", kNow.addDays(-10));
    auto page = showPage();
    ASSERT_TRUE(loaded());
    TimelineListModel *list = page->listModel();
    // Two rows for one session: row 0 is the day's heading, so the session is at row 1.
    ASSERT_EQ(list->rowCount(), 2);
    const QRect row = page->listView()->visualRect(list->index(1));
    QTest::mouseClick(page->listView()->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(page->detail());
    EXPECT_EQ(page->detail()->width(), AIActivityPage::detailWidth);
    EXPECT_EQ(page->detail()->item().title(), "Ten days ago");

    KelvoSelect *days = page->filterSelects().at(3);
    // The filter closes the detail but leaves the selection in the model, which is why widening
    // the range to 90 days opens it again without a click. Closing it by its button clears the
    // selection as well.
    days->setSelection(7);
    EXPECT_FALSE(page->detail());
    days->setSelection(90);
    ASSERT_TRUE(page->detail());

    QTest::mouseClick(page->detail()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(page->detail());
    EXPECT_FALSE(page->model()->selectedId());
}

// Without a mouse: Tab reaches the list after the filters and puts the keyboard on the newest
// session, past the day's heading, where a ring shows it; Return and Space open the session
// the keyboard is on, and a screen reader's toggle action the session it is offered on.
TEST_F(AIActivityPageTest, ASessionOpensFromTheKeyboardAndTheAccessibleAction)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    logMemorySession(app, "Ten days ago", kNow.addDays(-10));
    logMemorySession(app, "Yesterday", kNow.addDays(-1));
    auto page = showPage();
    ASSERT_TRUE(loaded());
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    OpenableListView *list = page->listView();
    // Taken before the list gets the focus, as the picture the later one must differ from.
    const QImage unfocused = list->viewport()->grab().toImage();
    const QList<QWidget *> walked = WidgetTesting::tabWalk(page->refreshButton());
    ASSERT_TRUE(walked.contains(list));
    // Directly after the last filter, with no other stop in between.
    EXPECT_EQ(walked.indexOf(list), walked.indexOf(page->filterSelects().constLast()) + 1);
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->currentIndex().data().toString(), "Yesterday");
    EXPECT_NE(list->viewport()->grab().toImage(), unfocused) << "the session the keyboard is on shows it";

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // Clears what the previous pass opened; otherwise the detail would still be there and the
        // second key would prove nothing.
        page->model()->setSelectedId(std::nullopt);
        ASSERT_FALSE(page->detail());
        QTest::keyClick(list, key);
        ASSERT_TRUE(page->detail()) << key;
        EXPECT_EQ(page->detail()->item().title(), "Yesterday");
    }

    page->model()->setSelectedId(std::nullopt);
    // Visible sessions come newest first and without headings, while the list's rows count the
    // headings too. The older session is number 1 among the visible ones but row 3 in the list:
    // heading, Yesterday, heading, Ten days ago.
    const int older = page->listModel()->rowOf(page->model()->visible().at(1).id);
    QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(list)->tableInterface()->cellAt(older, 0);
    ASSERT_TRUE(cell && cell->actionInterface());
    // The keyboard is still on "Yesterday", so opening "Ten days ago" shows that the action works
    // on its own row and not on the current one.
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(page->detail());
    EXPECT_EQ(page->detail()->item().title(), "Ten days ago");

    // Esc closes the detail: from the list, which keeps the keyboard, and from the detail, which
    // gives the keyboard back to the list.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(page->detail());
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(page->detail());
    page->detail()->closeButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->detail()->closeButton(), Qt::Key_Escape);
    EXPECT_FALSE(page->detail());
    EXPECT_EQ(QApplication::focusWidget(), list);

    // Only the row the keyboard is on says it has the focus, and only while the keyboard is in
    // the list; it comes back to that row.
    const auto rowsSayingFocused = [list] {
        // Gathers the names of all rows whose accessible state claims the focus, so a second row
        // claiming it would show up as well as a missing one.
        QStringList focused;
        for (QAccessibleInterface *row : WidgetTesting::accessibleRows(QAccessible::queryAccessibleInterface(list))) {
            if (row->state().focused)
                focused.append(row->text(QAccessible::Name));
        }
        return focused;
    };
    QTest::keyClick(list, Qt::Key_Down);
    const QString keyboardOn = list->currentIndex().data().toString();
    EXPECT_EQ(rowsSayingFocused(), QStringList {keyboardOn});
    page->refreshButton()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(rowsSayingFocused(), QStringList());
    // A click opens a row without taking the keyboard, and leaves no row saying it has it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(older, 0)).center());
    ASSERT_TRUE(page->detail());
    QCoreApplication::processEvents();
    EXPECT_EQ(rowsSayingFocused(), QStringList());
    list->setFocus(Qt::TabFocusReason);
    // The click made the opened row the current one although the list did not have the focus, so
    // the focus returns to that row.
    EXPECT_EQ(list->currentIndex().row(), older) << "the keyboard goes on from the row opened";
    EXPECT_EQ(rowsSayingFocused(), QStringList {list->currentIndex().data().toString()});
}

TEST_F(AIActivityPageTest, OnANarrowWindowTheFiltersWrapAndTheOpenDetailCoversTheList)
{
    // A long name makes the text of the project filter wide, which the narrow layout has to cope
    // with.
    const QString app = memory().setupProject("Boutique en ligne — refonte complète du panier d'achat",
                                              QStringLiteral("/code/app"), {}).project.id;
    logMemorySession(app, "Checkout", kNow.addDays(-1));
    // Inside a window, as in the application, so that the page's minimum does not widen it.
    QWidget window;
    // Declared after the window, so it is destroyed first even when an assertion leaves the test
    // early, and the window never deletes a page that this pointer owns.
    std::unique_ptr<AIActivityPage> page = makePage();
    page->setParent(&window);
    window.show();
    ASSERT_TRUE(loaded());
    // The window has no layout of its own, so the page must be given its geometry by hand after
    // each resize. The result tells whether the layout came to rest, and sizes are valid only
    // after that.
    const auto layOut = [&](int width) {
        window.resize(width, 430);
        page->setGeometry(window.rect());
        return WidgetTesting::settle(&window);
    };
    // The page's width in a window of 760 with the sidebar open.
    ASSERT_TRUE(layOut(528));
    EXPECT_THAT(WidgetTesting::overflowing(&window), testing::IsEmpty());
    const QRect row = page->listView()->visualRect(page->listModel()->index(1));
    QTest::mouseClick(page->listView()->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(page->detail());
    // Laid out again at the same width, because the detail was opened since and its size has to
    // settle before it is measured.
    ASSERT_TRUE(layOut(528));
    EXPECT_FALSE(page->listView()->isVisibleTo(page.get()));
    EXPECT_EQ(page->detail()->width(), 528);
    EXPECT_THAT(WidgetTesting::overflowing(&window), testing::IsEmpty());

    // Where both fit, side by side.
    const int wideEnough = AIActivityPage::leastListWidth + 1 + AIActivityPage::detailWidth;
    ASSERT_TRUE(layOut(wideEnough));
    EXPECT_TRUE(page->listView()->isVisibleTo(page.get()));
    EXPECT_EQ(page->detail()->width(), AIActivityPage::detailWidth);
    // One pixel under the sum the list would fall below its least width, so the detail covers it
    // again. The two widths together pin the exact boundary.
    ASSERT_TRUE(layOut(wideEnough - 1));
    EXPECT_FALSE(page->listView()->isVisibleTo(page.get()));

    QTest::mouseClick(page->detail()->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(page->listView()->isVisibleTo(page.get()));
    // Leaves the unique_ptr as the page's only owner.
    page->setParent(nullptr);
}

TEST_F(AIActivityPageTest, ANewFilterShowsTheListFromItsTop)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    // One session a day, enough rows for the list to scroll. The assertion on the maximum below
    // guards this: in a list that cannot scroll, the value would be 0 whatever the filter did.
    for (int day = 1; day <= 40; ++day)
        logMemorySession(app, QStringLiteral("Session %1").arg(day), kNow.addDays(-day));
    auto page = showPage();
    ASSERT_TRUE(loaded());
    QScrollBar *scroll = page->listView()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum() / 2);
    page->filterSelects().at(3)->setSelection(90);
    EXPECT_EQ(scroll->value(), 0);
}

TEST_F(AIActivityPageTest, OtherFoldersKeepsItemsWithoutAMemoryProject)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    logMemorySession(app, "In the project", kNow.addSecs(-5 * 3600));
    // "/elsewhere" belongs to no project, while "/code/app/web" lies below the project's folder
    // and counts as App. With the memory session that makes 3 items in all: 1 under "Other
    // folders" and 2 under "App".
    writeLog(response("outside", "2026-03-10T13:00:00.000Z", "/elsewhere", "r1") + "\n"
             + response("inside", "2026-03-10T12:00:00.000Z", "/code/app/web", "r2") + "\n");
    auto page = showPage();
    ASSERT_TRUE(loaded());
    KelvoSelect *projects = page->filterSelects().at(0);
    ASSERT_EQ(projects->count(), 3);
    EXPECT_EQ(projects->itemText(0), "All projects");
    EXPECT_EQ(projects->itemText(1), "App");
    EXPECT_EQ(projects->itemText(2), "Other folders");
    EXPECT_EQ(page->model()->visible().size(), 3);

    projects->setCurrentIndex(2);
    ASSERT_EQ(page->model()->visible().size(), 1);
    // The id ends in the session's name from the log, which tells the two logged sessions apart.
    EXPECT_EQ(page->model()->visible()[0].id, "code-Claude Code (default)|outside");
    projects->setCurrentIndex(1);
    EXPECT_EQ(page->model()->visible().size(), 2);
}

TEST_F(AIActivityPageTest, YesterdayEveningIsYesterdayButTheLastDayCountsBack86400Seconds)
{
    const QString app = memory().setupProject("App", QStringLiteral("/code/app"), {}).project.id;
    // 9 March 23:30 and 14:59:59 in Paris.
    logMemorySession(app, "Late", QDateTime::fromString("2026-03-09T22:30:00Z", Qt::ISODate));
    logMemorySession(app, "Afternoon", QDateTime::fromString("2026-03-09T13:59:59Z", Qt::ISODate));
    logMemorySession(app, "Older", QDateTime::fromString("2026-03-06T10:00:00Z", Qt::ISODate));
    auto page = showPage();
    ASSERT_TRUE(loaded());
    const QList<QDate> days = page->listModel()->days();
    // The two sessions of 9 March share one day, and the newest day comes first.
    ASSERT_EQ(days, QList<QDate>({QDate(2026, 3, 9), QDate(2026, 3, 6)}));
    EXPECT_EQ(page->dayTitle(QDate(2026, 3, 10)), "Today");
    EXPECT_EQ(page->dayTitle(days[0]), "Yesterday");
    EXPECT_EQ(page->dayTitle(days[1]), "Friday, 6 March");

    // One day back from 14:00:00 UTC on 10 March is 14:00:00 on the 9th. "Late" ended at 22:30 and
    // stays; "Afternoon" ended at 13:59:59 and falls out by one second, although its heading also
    // says "Yesterday".
    page->filterSelects().at(3)->setSelection(1);
    ASSERT_EQ(page->model()->visible().size(), 1);
    EXPECT_EQ(page->model()->visible()[0].title(), "Late");
}

TEST_F(AIActivityPageTest, ScreenshotsOfTheListTheEmptyStateAndLoading)
{
    const QString app = memory().setupProject("Kelvo AI", QStringLiteral("/code/app"), {}).project.id;
    const QString web = memory().setupProject("Website", QStringLiteral("/code/web"), {}).project.id;
    logMemorySession(app, "Planned the analytics charts", kNow.addSecs(-1200), "claude-code");
    logMemorySession(web, "Reworked the landing page copy", kNow.addDays(-1).addSecs(-3600));
    logMemorySession(web, "Fixed the contact form", kNow.addDays(-3));
    // Both responses of "s-a" belong to one session, with a different model each. Together with
    // the memory sessions, the items fall on 10, 9 and 7 March, hence the three days expected
    // below.
    writeLog(response("s-a", "2026-03-10T13:10:00.000Z", "/code/app", "r1") + "\n"
             + response("s-a", "2026-03-10T13:40:00.000Z", "/code/app", "r2", "claude-sonnet-5") + "\n"
             + response("s-b", "2026-03-09T09:00:00.000Z", "/tmp/scratch", "r3") + "\n");
    auto page = showPage();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(page->listModel()->days().size(), 3);
    // Row 0 is the heading of the newest day, so row 1 is the first session.
    const QModelIndex first = page->listModel()->index(1, 0);
    QTest::mouseClick(page->listView()->viewport(), Qt::LeftButton, {}, page->listView()->visualRect(first).center());
    ASSERT_TRUE(page->detail());
    WidgetTesting::saveLightAndDark(page.get(), QStringLiteral(KELVO_TEST_BINARY_DIR "/screenshots"), "activity-page");

    // Three filters together leave nothing to show. The empty state thus also covers sessions that
    // exist but are hidden, and the check on the content keeps a filled list from being saved
    // under the wrong name.
    page->filterSelects().at(4)->setCurrentIndex(2);
    page->filterSelects().at(0)->setCurrentIndex(1);
    page->filterSelects().at(3)->setSelection(1);
    ASSERT_EQ(page->content(), AIActivityPage::Content::empty);
    WidgetTesting::saveLightAndDark(page.get(), QStringLiteral(KELVO_TEST_BINARY_DIR "/screenshots"), "activity-empty");
}

TEST_F(AIActivityPageTest, ScreenshotOfTheLoadingState)
{
    auto page = makePage();
    bool taken = false;
    // The picture is taken inside the hook, as the loading state may be over soon after it. A
    // failed ASSERT leaves only the lambda, not the test; `taken` then stays false and the check
    // after show() fails too.
    whenReadingStarts(page.get(), [&] {
        ASSERT_EQ(page->content(), AIActivityPage::Content::loading);
        WidgetTesting::saveLightAndDark(page.get(), QStringLiteral(KELVO_TEST_BINARY_DIR "/screenshots"), "activity-loading");
        taken = true;
    });
    page->show();
    EXPECT_TRUE(taken);
    ASSERT_TRUE(loaded());
}

} // namespace

TEST_F(AIActivityPageTest, TheFiltersStayWholeWhereTheListHasLittleHeightLeft)
{
    // A window short for its header: the empty list's message must not take the filters' room.
    QWidget window;
    std::unique_ptr<AIActivityPage> page = makePage();
    page->setParent(&window);
    window.show();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(page->content(), AIActivityPage::Content::empty);
    // Shrunk only once the empty state is confirmed, so that its message really competes with the
    // filters for the 300 pixels of height.
    window.resize(528, 300);
    page->setGeometry(window.rect());
    ASSERT_TRUE(WidgetTesting::settle(&window));
    EXPECT_THAT(WidgetTesting::overflowing(&window), testing::IsEmpty());
    EXPECT_THAT(WidgetTesting::clippedTexts(&window), testing::IsEmpty());
    page->setParent(nullptr);
}
