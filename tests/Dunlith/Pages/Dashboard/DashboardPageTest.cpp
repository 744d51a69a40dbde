// The dashboard page: greeting, columns, memory status, layout menu, refresh loop, save errors.
#include "Pages/Dashboard/DashboardPage.h"
#include "DashboardFixture.h"

#include "Dashboards/DashboardFile.h"
#include "Pages/Dashboard/BentoCell.h"
#include "Pages/Dashboard/BentoGrid.h"
#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "Pages/Dashboard/LayoutMenu.h"
#include "Pages/Dashboard/RenameLayoutDialog.h"
#include "Pages/Dashboard/WidgetEmptyState.h"
#include "Common/TestFiles.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/RelativeTimeLabel.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Components/Toast.h"

#include <gmock/gmock.h>

#include <atomic>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The short default interval lets the tests see several passes quickly. Tests that must tell the
// first pass from later ones give an hour, so that no second pass comes while they run.
DashboardPage::Options quickOptions(std::chrono::milliseconds interval = std::chrono::milliseconds(40))
{
    DashboardPage::Options options;
    options.interval = interval;
    return options;
}

// The names in the store's order, duplicates included, for comparing the whole list at once.
QStringList layoutNames(const DashboardStore &store)
{
    QStringList names;
    for (const DashboardLayout &layout : store.layouts())
        names.append(layout.name);
    return names;
}

} // namespace

using DashboardPageTest = DashboardFixture;

TEST(DashboardPageRules, GreetingByTheHourInTheZone)
{
    // The zone is passed in, so the result does not depend on the zone of the machine that runs
    // the test.
    const QTimeZone paris("Europe/Paris");
    const struct
    {
        QTime time;
        const char *greeting;
    } cases[] = {
        {QTime(4, 59), "Good evening."},   {QTime(5, 0), "Good morning."},     {QTime(11, 59), "Good morning."},
        {QTime(12, 0), "Good afternoon."}, {QTime(17, 59), "Good afternoon."}, {QTime(18, 0), "Good evening."},
        {QTime(0, 0), "Good evening."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString());
        // On this date Paris is one hour ahead of UTC, so 5:00 there is 4:00 in UTC. Read without
        // conversion, that instant would give the evening greeting instead of the morning one.
        const QDateTime at(QDate(2026, 3, 10), c.time, paris);
        EXPECT_EQ(DashboardPage::greeting(at, paris), c.greeting);
        // The same instant seen from UTC is an hour earlier on the clock.
        EXPECT_EQ(DashboardPage::greeting(at.toUTC(), paris), c.greeting);
    }
}

TEST(DashboardPageRules, TwoColumnsBelowAUsableWidthOfAThousand)
{
    // The page takes 64 off its width before it compares, so the change from two columns to four
    // comes between page widths of 1063 and 1064.
    EXPECT_EQ(DashboardPage::columnsFor(999 + 64), 2);
    EXPECT_EQ(DashboardPage::columnsFor(1000 + 64), 4);
}

TEST_F(DashboardPageTest, ThePageWidthChoosesTheColumns)
{
    DashboardPage page(environment(), quickOptions());
    page.resize(999 + 64, 800);
    page.show();
    EXPECT_EQ(page.grid()->columns(), 2);
    // The page is visible by now, so the resize is handled within the call and the columns can be
    // read without waiting.
    page.resize(1000 + 64, 800);
    EXPECT_EQ(page.grid()->columns(), 4);
}

TEST_F(DashboardPageTest, FitsTheNarrowestWindowWithItsLayoutControlsInView)
{
    memory().remember(std::nullopt, std::nullopt, NodeKind::Note, "A note", {}, Reliability::Verified, std::nullopt,
                      "kelvo-ai");
    // Inside a window, as in the application, so that the page's minimum does not widen it.
    QWidget window;
    auto *page = new DashboardPage(environment(), quickOptions(), &window);
    window.show();
    // The page's width in a window of 760 with the sidebar open, then of 1280.
    for (const int width : {528, 1048}) {
        SCOPED_TRACE(width);
        window.resize(width, 430);
        // The page is in no layout of the window, so it does not follow the window's size by
        // itself.
        page->setGeometry(window.rect());
        ASSERT_TRUE(WidgetTesting::settle(&window));
        EXPECT_THAT(WidgetTesting::overflowing(&window), testing::IsEmpty());
        EXPECT_TRUE(WidgetTesting::fullyInView(page->customizeButton()));
    }
}

TEST_F(DashboardPageTest, MemoryStatusFollowsTheMemory)
{
    DashboardPage page(environment(), quickOptions());
    // Set up before the page is shown, because showing it starts the first pass.
    QSignalSpy passes(&page, &DashboardPage::refreshed);
    page.show();
    ASSERT_TRUE(passes.wait(2000));
    EXPECT_EQ(page.memoryStatus()->text(), "Memory empty");
    EXPECT_EQ(page.memoryStatus()->tone(), KelvoTone::neutral);

    memory().remember(std::nullopt, std::nullopt, NodeKind::Note, "A note", {}, Reliability::Verified, std::nullopt,
                      "kelvo-ai");
    // Waits for the tone and not for the next pass, since a pass already under way may have read
    // the memory before the note was written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.memoryStatus()->tone() == KelvoTone::success; }, 2000));
    EXPECT_TRUE(page.memoryStatus()->text().startsWith("Memory up to date · last change "))
        << page.memoryStatus()->text().toStdString();
    EXPECT_EQ(page.memoryStatus()->tone(), KelvoTone::success);
    EXPECT_TRUE(page.memoryStatus()->isLive());
}

TEST_F(DashboardPageTest, EveryCellShowsOneBodyFromTheFirstSnapshotOn)
{
    // The first pass begins while the page is first shown, before any event loop runs: the
    // bodies drawn from the empty snapshot must not stay under those of the data.
    const QString shop = memory().setupProject("Shop", std::nullopt, {}).project.id;
    memory().remember(std::nullopt, shop, NodeKind::Task, "Ship it", {}, Reliability::Verified, std::nullopt,
                      "kelvo-ai");
    // With an hour between passes, what is seen below comes from the first pass alone.
    DashboardPage page(environment(), quickOptions(std::chrono::hours(1)));
    page.resize(1200, 900);
    QSignalSpy passes(&page, &DashboardPage::refreshed);
    page.show();
    ASSERT_TRUE(passes.wait(2000));
    ASSERT_EQ(page.grid()->cells().size(), 9);
    for (BentoCell *cell : page.grid()->cells()) {
        SCOPED_TRACE(title(cell->widget().kind).toStdString());
        QList<DashboardWidgetContent *> shown;
        // findChildren also returns replaced bodies that still wait for their deletion, so the
        // visible ones are picked out. The one left must be the cell's current content.
        for (DashboardWidgetContent *body : cell->findChildren<DashboardWidgetContent *>()) {
            if (body->isVisible())
                shown.append(body);
        }
        EXPECT_EQ(shown, QList {cell->content()});
    }
    // The replaced bodies are gone once their deletion comes round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (BentoCell *cell : page.grid()->cells())
        EXPECT_EQ(cell->findChildren<DashboardWidgetContent *>().size(), 1);
}

TEST_F(DashboardPageTest, AMemoryThatFailedToOpenIsUnavailable)
{
    // A folder where the database file belongs.
    QDir().mkpath(home.path() + "/broken.sqlite");
    KelvoHub broken(home.path() + "/broken.sqlite");
    AppEnvironment env = environment();
    env.kelvo = &broken;
    DashboardPage page(env, quickOptions());
    page.show();
    // Checked straight after show() without waiting for a pass, so the page must know of the
    // failure by then.
    EXPECT_EQ(page.memoryStatus()->text(), "Memory unavailable");
    EXPECT_EQ(page.memoryStatus()->tone(), KelvoTone::error);
    // Apart from the flag the snapshot equals an empty one. The flag is what lets the bodies tell
    // a memory that cannot be read from one with nothing in it.
    EXPECT_EQ(page.snapshot(), DashboardSnapshot {.memoryUnreadable = true});
    // A memory that could not be read is not said to be empty. (The bodies made before the
    // first snapshot are gone once their deferred deletion has run.)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList titles;
    for (const WidgetEmptyState *state : page.findChildren<WidgetEmptyState *>())
        titles.append(state->findChildren<KelvoLabel *>().constFirst()->text());
    EXPECT_TRUE(titles.contains("Memory unavailable")) << titles.join(", ").toStdString();
    EXPECT_FALSE(titles.contains("Memory is empty")) << titles.join(", ").toStdString();
    EXPECT_FALSE(titles.contains("No projects yet")) << titles.join(", ").toStdString();
}

TEST_F(DashboardPageTest, UnreadableLayoutsAreSaidOnceAndTheDefaultLayoutIsShown)
{
    // JSON that breaks off in the middle of a value, so decoding it has to fail.
    const QString path = home.writeFile("home/.local/share/KelvoAI/layouts.json", "{\"layouts\": [tru");
    // Hides the fixture's store of the same name and works on a file of its own, so the fixture's
    // layouts file plays no part here.
    DashboardStore store(path);
    AppEnvironment env = environment();
    env.dashboards = &store;
    DashboardPage page(env, quickOptions());
    page.show();

    ASSERT_TRUE(page.readErrorToast());
    EXPECT_EQ(page.readErrorToast()->tone(), KelvoTone::warning);
    EXPECT_EQ(store.layouts().size(), 1);
    // Closing the toast also clears the error in the store, as the check below shows. That is why
    // the second page, which shares the store, has nothing left to say.
    page.readErrorToast()->closeButton()->click();
    EXPECT_FALSE(page.readErrorToast());
    EXPECT_EQ(store.readError(), std::nullopt);

    DashboardPage again(env, quickOptions());
    EXPECT_FALSE(again.readErrorToast()) << "said once";
    // Falling back to the default layout does not write it, so the unreadable file keeps its
    // contents byte for byte.
    EXPECT_EQ(KelvoTest::readAll(path), "{\"layouts\": [tru") << "kept until the first change";
}

TEST_F(DashboardPageTest, LayoutMenuAgainstTheFile)
{
    {
        // A new menu is made for each step, so that its entries and their enabled state are built
        // from the store as it is then.
        LayoutMenu menu(&store);
        EXPECT_FALSE(menu.deleteAction()->isEnabled()) << "one layout cannot be deleted";
        ASSERT_EQ(menu.layoutActions().size(), 1);
        EXPECT_TRUE(menu.layoutActions().first()->isChecked());
        store.newLayout("Second");
        // Named after the number that the next new layout will get, to bring about a clash of
        // names.
        store.newLayout("Layout 4");
    }
    {
        LayoutMenu menu(&store);
        EXPECT_TRUE(menu.deleteAction()->isEnabled());
        // Three layouts exist at this point, so the new one is number 3 + 1 = 4 and shares its
        // name with the third. Layouts are told apart by their id, so equal names are allowed.
        menu.newLayoutAction()->trigger();
        EXPECT_EQ(layoutNames(store), (QStringList {"Default", "Second", "Layout 4", "Layout 4"}))
            << "numbered from the count, even when the name exists";
        EXPECT_EQ(store.active().name, "Layout 4");
    }
    store.select(store.layouts().at(1).id);
    DashboardLayout second = store.active();
    // Cut down to two widgets, so that the copy can be told from a default layout with nine.
    second.widgets = second.widgets.first(2);
    store.setActive(second);
    {
        LayoutMenu menu(&store);
        EXPECT_EQ(menu.duplicateAction()->text(), "Duplicate “Second”");
        menu.duplicateAction()->trigger();
    }
    const DashboardLayout copy = store.active();
    EXPECT_EQ(copy.name, "Second copy");
    ASSERT_EQ(copy.widgets.size(), 2);
    EXPECT_EQ(copy.widgets.at(0).kind, second.widgets.at(0).kind);
    EXPECT_EQ(copy.widgets.at(1).size, second.widgets.at(1).size);
    // Kind and size are copied, but each widget of the copy gets an id of its own. With shared ids
    // a widget could not be told from its copy.
    EXPECT_NE(copy.widgets.at(0).id, second.widgets.at(0).id);
    EXPECT_EQ(DashboardFile::decode(layoutsFile()).activeID, copy.id);

    DashboardLayout empty = store.active();
    // Emptied first, so that the nine widgets found afterwards can have come from nowhere but the
    // reset.
    empty.widgets.clear();
    store.setActive(empty);
    {
        LayoutMenu menu(&store);
        menu.resetAction()->trigger();
    }
    // The reset puts back the widgets and leaves the identity alone: id and name are those from
    // before.
    EXPECT_EQ(store.active().id, empty.id);
    EXPECT_EQ(store.active().name, "Second copy");
    EXPECT_EQ(store.active().widgets.size(), 9);
    // The copy was added last, so it is the last layout in the file as well.
    EXPECT_EQ(DashboardFile::decode(layoutsFile()).layouts.last().widgets.size(), 9);

    {
        LayoutMenu menu(&store);
        menu.deleteAction()->trigger();
    }
    // The copy was active and is the one deleted. The store then falls back to the first layout,
    // not to the neighbour of the deleted one.
    EXPECT_EQ(layoutNames(store), (QStringList {"Default", "Second", "Layout 4", "Layout 4"}));
    EXPECT_EQ(store.activeID(), store.layouts().first().id);
}

TEST_F(DashboardPageTest, RenameDialogTrimsIgnoresBlanksAndAlwaysCloses)
{
    DashboardPage page(environment(), quickOptions());
    page.show();
    // The cases run in order on one store: the first sets the name to "Work", and the other two
    // must leave it so, one with blanks that are confirmed and one with a name that is cancelled.
    const struct
    {
        const char *typed;
        bool confirm;
        const char *name;
    } cases[] = {
        {"  Work  ", true, "Work"},
        {"   ", true, "Work"},
        {"Ignored", false, "Work"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        page.openRenameDialog();
        RenameLayoutDialog *dialog = page.renameDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->nameField()->text(), store.active().name) << "filled with the current name";
        dialog->nameField()->setText(c.typed);
        (c.confirm ? dialog->renameButton() : dialog->cancelButton())->click();
        // The dialog counts as closed when the page no longer returns it, which may take some
        // turns of the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.renameDialog(); }, 30000)) << "closed";
        EXPECT_EQ(store.active().name, c.name);
        // The file is checked as well as the store, so that a refused name is not saved behind the
        // store's back.
        EXPECT_EQ(DashboardFile::decode(layoutsFile()).layouts.first().name, QString(c.name));
    }
}

TEST_F(DashboardPageTest, CustomizeShowsAddWidgetAndTheCellControls)
{
    DashboardPage page(environment(), quickOptions());
    page.resize(1200, 900);
    page.show();
    EXPECT_EQ(page.customizeButton()->text(), "Customize");
    EXPECT_FALSE(page.addWidgetButton()->isVisible());
    page.customizeButton()->click();
    EXPECT_TRUE(page.isCustomizing());
    EXPECT_EQ(page.customizeButton()->text(), "Done");
    EXPECT_EQ(page.customizeButton()->kind(), KelvoButtonKind::Primary);
    EXPECT_TRUE(page.addWidgetButton()->isVisible());
    // The click returns while the library is still open, so the test can reach it through the page
    // and close it with reject().
    page.addWidgetButton()->click();
    ASSERT_TRUE(page.widgetLibrary());
    page.widgetLibrary()->reject();
    page.customizeButton()->click();
    EXPECT_FALSE(page.addWidgetButton()->isVisible());
}

// The token usage shows as soon as the usage hub has it, not at the next 10-second pass.
TEST_F(DashboardPageTest, TheUsageWidgetsFollowTheUsageHub)
{
    // Has to come before environment(), which copies the hub's pointer as it is at that moment.
    makeUsageHub();
    // Writes one line of a session log. The request id is made from the output count, so 5 and 40
    // give the distinct requests "r5" and "r40", and the time an hour ago lies within the last
    // seven days.
    const auto response = [](qint64 output) {
        return R"({"type":"assistant","requestId":"r)" + QByteArray::number(output) + R"(","sessionId":"s1","timestamp":")"
               + QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs).toUtf8()
               + R"(","message":{"id":"m","model":"claude-x","usage":{"input_tokens":1,"output_tokens":)"
               + QByteArray::number(output) + "}}}\n";
    };
    home.writeFile("home/.claude/projects/p/a.jsonl", response(5));
    auto *page = new DashboardPage(environment(), quickOptions(std::chrono::hours(1)));
    page->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->passes() == 1; }, 20000));
    // Waited for separately from the pass, since the first pass may end before the logs have been
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->snapshot().tokenUsage7d.has_value(); }, 20000));
    EXPECT_EQ(page->snapshot().tokenUsage7d->output, 5);

    // A second file beside the first, so the new total is 5 + 40 = 45. The refresh is asked of the
    // hub and not of the page.
    home.writeFile("home/.claude/projects/p/b.jsonl", response(40));
    usage->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->snapshot().tokenUsage7d->output == 45; }, 20000));
    // The interval is an hour and the count of passes is still 1, so the new total reached the
    // page through the hub.
    EXPECT_EQ(page->passes(), 1) << "no pass of the loop brought them";
    delete page;
}

TEST_F(DashboardPageTest, RefreshLoopTakesASnapshotAtOnceThenEveryInterval)
{
    makeUsageHub();
    auto *page = new DashboardPage(environment(), quickOptions());
    QSignalSpy passes(page, &DashboardPage::refreshed);
    page->show();
    // No event loop has run since show(), so the loading must have been started within that call.
    EXPECT_TRUE(usage->loading()) << "the first pass begins at once and asked the usage hub to load";
    EXPECT_EQ(page->snapshot().tokenUsage7d, std::nullopt) << "no totals before the usage log has loaded";
    // The first pass comes without waiting for an interval; on a slow machine the next one,
    // 40 ms later, may have come with it.
    ASSERT_TRUE(passes.wait(2000));
    EXPECT_GE(passes.count(), 1);

    // Loading takes its own time, so the test first waits for the hub and then for one more pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return usage->loaded(); }, 20000));
    ASSERT_TRUE(passes.wait(2000));
    ASSERT_TRUE(page->snapshot().tokenUsage7d.has_value());
    // With no logs in the temporary home the totals are there and all zero, which differs from the
    // missing totals before loading.
    EXPECT_EQ(*page->snapshot().tokenUsage7d, UsageTotals {});

    // Counts are refreshed on every pass.
    memory().remember(std::nullopt, std::nullopt, NodeKind::Note, "Counted", {}, Reliability::Verified, std::nullopt,
                      "kelvo-ai");
    // The hub still gives the counts of the last pass: the note is written, but no event loop has
    // run since.
    EXPECT_EQ(hub.counts().nodes, 0);
    // The second pass from now began after the memory changed (the first may have begun before).
    ASSERT_TRUE(passes.wait(2000));
    ASSERT_TRUE(passes.wait(2000));
    EXPECT_EQ(hub.counts().nodes, 1);

    int after = 0;
    // The connection's context is the shell, which outlives the page, so the deletion of the page
    // is the event under test and not that of the receiver.
    QObject::connect(page, &DashboardPage::refreshed, &shell, [&] { ++after; });
    delete page;
    // A witness that several intervals have passed.
    QTimer witness;
    witness.setSingleShot(true);
    QSignalSpy witnessed(&witness, &QTimer::timeout);
    // 200 ms is five intervals of 40 ms, enough for a loop that was still running to show itself.
    witness.start(200);
    ASSERT_TRUE(witnessed.wait(2000));
    EXPECT_EQ(after, 0) << "no pass once the page is gone";
}

TEST_F(DashboardPageTest, EveryPassWritesTheRelativeTimesAgainWhileTheDataStaysTheSame)
{
    memory().setupProject("Shop", QStringLiteral("/code/shop"), {});
    const QDateTime written = QDateTime::currentDateTime();
    int minutesLater = 9;
    DashboardPage::Options options = quickOptions();
    // The clock reads minutesLater by reference, so changing the variable moves the page's time
    // without waiting and without touching the memory.
    options.clock = [&] { return written.addSecs(minutesLater * 60); };
    DashboardPage page(environment(), options);
    QSignalSpy passes(&page, &DashboardPage::refreshed);
    page.show();
    ASSERT_TRUE(passes.wait(2000));
    // Collects the texts of the relative time labels in the grid at the time of the call, so it
    // can be compared before and after a pass.
    const auto times = [&] {
        QStringList texts;
        for (const RelativeTimeLabel *label : page.grid()->findChildren<RelativeTimeLabel *>())
            texts.append(label->text());
        return texts;
    };
    // The project was written just before the moment in "written", so its age is nine minutes and
    // a little.
    ASSERT_THAT(times(), testing::Contains(QStringLiteral("9 minutes ago")));

    minutesLater = 15;
    ASSERT_TRUE(passes.wait(2000));
    EXPECT_THAT(times(), testing::Contains(QStringLiteral("15 minutes ago")));
    // The old text must be gone too, which shows that no label in the grid was left behind.
    EXPECT_THAT(times(), testing::Not(testing::Contains(QStringLiteral("9 minutes ago"))));
}

// The page is made anew at each visit: the next one shows the last snapshot at once, then the
// memory's once read; a visit while the memory is unchanged reads nothing.
TEST_F(DashboardPageTest, AVisitShowsTheLastSnapshotAtOnceAndReadsOnlyAChangedMemory)
{
    memory().setupProject("Shop", std::nullopt, {});
    // Atomic, so that the count stays right even if the page reads the memory on another thread.
    std::atomic<int> reads = 0;
    DashboardPage::Options options = quickOptions(std::chrono::hours(1));
    // Counts and then passes on to the real reader, so the page still gets true data.
    options.readSnapshot = [&reads](const KelvoStore &store) {
        ++reads;
        return DashboardSnapshot::load(&store);
    };
    // One visit makes a page, checks what it shows before any event, waits for a pass and returns
    // the number of projects then. The page is destroyed at the end, so what the next visit shows
    // at once must be kept outside it.
    const auto visit = [&](int projectsAtOnce) {
        DashboardPage page(environment(), options);
        QSignalSpy passes(&page, &DashboardPage::refreshed);
        page.show();
        EXPECT_EQ(page.snapshot().projects.size(), projectsAtOnce) << "shown before any event";
        // The signal is expected at each visit, also at one where the memory is not read again.
        EXPECT_TRUE(passes.wait(2000));
        return page.snapshot().projects.size();
    };
    // Nothing is kept before the first visit, so it starts with 0 projects and ends with 1 after
    // one read. The second starts with that 1 and reads nothing.
    EXPECT_EQ(visit(0), 1);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(visit(1), 1);
    EXPECT_EQ(reads, 1) << "an unchanged memory is not read again";

    memory().setupProject("Blog", std::nullopt, {});
    // Starts with the one project kept from before and ends with two, since the change to the
    // memory calls for a new read.
    EXPECT_EQ(visit(1), 2) << "the last visit's snapshot, then the memory's";
    EXPECT_EQ(reads, 2);
}

TEST_F(DashboardPageTest, AFailedSaveShowsAnErrorUntilClosedOrAGoodSave)
{
    // A file where the folder should be: nothing can be saved.
    home.writeFile("blocked", "in the way");
    DashboardStore blocked(home.path() + "/blocked/layouts.json");
    AppEnvironment env = environment();
    env.dashboards = &blocked;
    DashboardPage page(env, quickOptions());
    page.show();
    // Having no folder is no error by itself; the toast waits for a save that fails.
    EXPECT_FALSE(page.saveErrorToast());

    blocked.add(WidgetKind::activeProjects);
    ASSERT_TRUE(page.saveErrorToast());
    EXPECT_EQ(page.saveErrorToast()->tone(), KelvoTone::error);
    ASSERT_TRUE(page.saveErrorToast()->closeButton());
    page.saveErrorToast()->closeButton()->click();
    EXPECT_FALSE(page.saveErrorToast()) << "closed";
    blocked.add(WidgetKind::activeTasks);
    // Closing holds for as long as saving keeps failing, so a user is not told again at each
    // change.
    EXPECT_FALSE(page.saveErrorToast()) << "the same failure stays closed";

    // With the file out of the way the folder can be made and the next save succeeds. That good
    // save ends the run of failures.
    QFile::remove(home.path() + "/blocked");
    blocked.add(WidgetKind::activeProjects);
    EXPECT_FALSE(page.saveErrorToast());
    // The good save left a folder of this name, which has to go before a file can take its place
    // again.
    QDir(home.path() + "/blocked").removeRecursively();
    home.writeFile("blocked", "in the way again");
    blocked.add(WidgetKind::activeTasks);
    EXPECT_TRUE(page.saveErrorToast()) << "a new failure after a good save shows again";
}
