/*
 * Runs ClaudeAccountPicker as a shown widget over a started ProfileManager and a
 * ClaudeAccountsModel whose services are fakes. A test fills the shared Answers first, then calls
 * picker(), which shows the view and waits for the refresh that showing starts. The model asks the
 * fakes by configuration folder, and the view turns the replies into rows that the tests read or
 * click. Rows are made anew after a refresh or a choice, so tests look them up again with row()
 * after each settle(). One plain test checks the reset time texts without a widget.
 */
#include "Pages/Accounts/ClaudeAccountPicker.h"

#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/ProgressIndicator.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "Pages/Accounts/ClaudeAccountPickerRow.h"
#include "Widgets/WidgetTesting.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>

#include <ctime>

using namespace WidgetTesting;

namespace {

// A login with no plan leaves subscriptionType unset, so the detail line has no plan part to show.
ClaudeCodeStatus signedIn(const QString &email, std::optional<QString> plan = {})
{
    ClaudeCodeStatus status;
    status.loggedIn = true;
    status.email = email;
    status.subscriptionType = std::move(plan);
    return status;
}

// What the fake services answer, by configuration folder ("" for the default account).
struct Answers
{
    // A folder with no entry answers a default ClaudeCodeStatus, which the picker shows as not
    // signed in, with a Connect button.
    QMap<QString, ClaudeCodeStatus> status;
    QMap<QString, ClaudeUsage> usage;
    // A text here wins over an entry in usage for the same folder: the fetch throws instead of
    // returning.
    QMap<QString, QString> usageFailure;
    // Counts held reads as well as answered ones, so a test can tell that a refresh began before
    // it ends.
    int statusReads = 0;
    QStringList openedScripts;
    // While set, status reads wait until released.
    bool hold = false;
    // Keeps the pending promises alive, since a QPromise destroyed before it finishes cancels its
    // future. They are shared pointers because QPromise can only be moved, while the list needs
    // elements it can copy.
    QList<std::shared_ptr<QPromise<ClaudeCodeStatus>>> held;
};

// Each service captures the shared Answers, not a copy, so a test can change replies after the
// model is built and the next call sees them.
ClaudeAccountsModel::Services fakeServices(const std::shared_ptr<Answers> &answers)
{
    ClaudeAccountsModel::Services services;
    services.readStatus = [answers](const std::optional<QString> &folder) {
        ++answers->statusReads;
        const QString key = folder.value_or(QString());
        if (answers->hold) {
            auto promise = std::make_shared<QPromise<ClaudeCodeStatus>>();
            // start() marks the promise as running, so the future handed out stays pending until
            // the test calls finish().
            promise->start();
            answers->held.append(promise);
            return promise->future();
        }
        return QtFuture::makeReadyFuture(answers->status.value(key));
    };
    services.fetchUsage = [answers](const std::optional<QString> &folder) {
        const QString key = folder.value_or(QString());
        const QString failure = answers->usageFailure.value(key);
        const ClaudeUsage usage = answers->usage.value(key);
        // The reply is copied out of the maps before the job starts, so the pool thread never
        // touches Answers while the test changes it. An exception thrown in the job travels in the
        // future and reaches whoever takes the result.
        return QtConcurrent::run([failure, usage] {
            if (!failure.isEmpty())
                throw ClaudeUsageError(ClaudeUsageError::Kind::transportFailed, failure);
            return usage;
        });
    };
    services.openScript = [answers](const QString &path) { answers->openedScripts.append(path); };
    return services;
}

// Holds one manager with two Claude Code accounts, Work and Home, besides the default account that
// the picker lists by itself. Tests set the answers before calling picker(), because that call
// already reads them.
class ClaudeAccountPickerTest : public ComponentTest
{
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        work = addAccount(*manager, QStringLiteral("Work"), AIProvider::claudeCode);
        home2 = addAccount(*manager, QStringLiteral("Home"), AIProvider::claudeCode);
        // Both configuration folders exist before a picker lists the accounts.
        for (const Profile &profile : {work, home2})
            QDir().mkpath(manager->store().claudeCodeFolder(profile.id));
    }

    // The path the model passes to the services for this account, and so the key under which its
    // answers have to be stored.
    QString folder(const Profile &profile) const { return manager->store().claudeCodeFolder(profile.id); }

    // Returns only after the first refresh has ended, so the rows already show the answers. To
    // look at a refresh under way, set hold and start another one afterwards.
    std::unique_ptr<ClaudeAccountPicker> picker(ClaudeAccountPicker::Choice choice)
    {
        auto view = std::make_unique<ClaudeAccountPicker>(manager.get(), &model, choice,
                                                          QStringLiteral("Runs use the chosen account."));
        view->resize(520, view->sizeHint().height());
        view->show();
        settle();
        return view;
    }

    // Waits for the refresh the picker started to end and its rows to be rebuilt.
    void settle()
    {
        // Waits in a running event loop, because usage replies come from another thread and need
        // events delivered to reach the model.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.refreshing(); }, 30000));
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions alone, so they are sent here by hand. Replaced
        // rows are gone after this, and row pointers taken earlier must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Finds a row by account id, which is the empty text for the default account. A missing id
    // records a failure without stopping the test and returns null.
    ClaudeAccountPickerRow *row(ClaudeAccountPicker &view, const QString &id)
    {
        for (ClaudeAccountPickerRow *candidate : view.rows()) {
            if (candidate->content().row.account.id == id)
                return candidate;
        }
        ADD_FAILURE() << "no row for " << id.toStdString();
        return nullptr;
    }

    // The order of these members matters: the manager's folder is built from home, and the model's
    // services capture answers, so each has to be declared before its user.
    KelvoTest::TestHome home;
    std::unique_ptr<ProfileManager> manager = startManager(home.path() + QStringLiteral("/Dunlith"));
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
    ClaudeAccountsModel model {fakeServices(answers)};
    Profile work;
    Profile home2;
};

} // namespace

TEST_F(ClaudeAccountPickerTest, ReadOnlyRowsHaveNoMarksAndClicksChangeNothing)
{
    auto view = picker(ClaudeAccountPicker::Choice::readOnly);
    // With no answers set nobody is signed in, so there is no shared login to merge and each
    // account keeps its own row.
    ASSERT_EQ(view->rows().size(), 3) << "the default account and the two accounts";
    QSignalSpy changes(view.get(), &ClaudeAccountPicker::selectionChanged);
    for (ClaudeAccountPickerRow *candidate : view->rows()) {
        EXPECT_EQ(candidate->mark(), ClaudeAccountPickerRow::Mark::none);
        // The point near the corner hits the row itself rather than its Connect button, which a
        // row that is not signed in also has.
        QTest::mouseClick(candidate, Qt::LeftButton, {}, QPoint(4, 4));
    }
    EXPECT_EQ(view->selection(), std::nullopt);
    EXPECT_EQ(changes.size(), 0);
}

TEST_F(ClaudeAccountPickerTest, SelectionFollowsTheGivenIdAndClicks)
{
    auto view = picker(ClaudeAccountPicker::Choice::selectable);
    // An unknown id marks no row and does not fall back to the default account. The marks are
    // unselected rather than none, which is what sets a selectable picker apart from a read-only
    // one.
    view->setSelection(QStringLiteral("no such account"));
    for (ClaudeAccountPickerRow *candidate : view->rows())
        EXPECT_EQ(candidate->mark(), ClaudeAccountPickerRow::Mark::unselected);

    // Created after setSelection(), so it counts only what the click causes.
    QSignalSpy changes(view.get(), &ClaudeAccountPicker::selectionChanged);
    QTest::mouseClick(row(*view, work.idString()), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<std::optional<QString>>(), work.idString());
    settle();
    EXPECT_TRUE(row(*view, work.idString())->isSelected());
    EXPECT_FALSE(row(*view, QString())->isSelected());

    // A QString() is a selection of the default account; no selection at all is std::nullopt.
    view->setSelection(QString());
    settle();
    EXPECT_TRUE(row(*view, QString())->isSelected()) << "the default account's id is the empty text";
    EXPECT_FALSE(row(*view, work.idString())->isSelected());
}

// Choosing makes the rows anew; the keyboard stays on the account it chose.
TEST_F(ClaudeAccountPickerTest, SpaceChoosesTheRowTheKeyboardIsOnWhichKeepsItsRing)
{
    auto view = picker(ClaudeAccountPicker::Choice::selectable);
    ClaudeAccountPickerRow *before = row(*view, work.idString());
    EXPECT_EQ(before->focusPolicy(), Qt::TabFocus) << "a click chooses without moving the keyboard";
    EXPECT_TRUE(marksFocus(before));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Space);
    settle();
    EXPECT_EQ(view->selection(), work.idString());
    // Looked up again because settle() may have destroyed the row in before. The focus checked
    // here is therefore that of the new row.
    ClaudeAccountPickerRow *chosen = row(*view, work.idString());
    EXPECT_TRUE(chosen->isSelected());
    EXPECT_TRUE(chosen->hasFocus());
    EXPECT_TRUE(marksFocus(chosen)) << "the ring shows over the chosen row's tint too";
}

// Return on a chooseable row's Connect presses Connect: the row chooses only when it is the one
// the keyboard is on.
TEST_F(ClaudeAccountPickerTest, ReturnOnConnectPressesConnectNotTheRow)
{
    QObject program;
    ReturnKeyPresses::install(&program);
    auto view = picker(ClaudeAccountPicker::Choice::selectable);
    // Keyboard focus only takes effect in the active window, so the test waits for activation
    // before it sets focus on the button.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Kept for comparison: had Return reached the row, the selection would have become the Home
    // account's id.
    const std::optional<QString> before = view->selection();
    ClaudeAccountPickerRow *other = row(*view, home2.idString());
    ASSERT_TRUE(other->connectButton());
    QSignalSpy connects(other, &ClaudeAccountPickerRow::connectClicked);
    other->connectButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other->connectButton(), Qt::Key_Return);
    EXPECT_EQ(connects.count(), 1);
    EXPECT_EQ(view->selection(), before);
}

// Two folders signed in with the same email become one row, titled by the email and found under
// the first account's id. Its detail line joins the account's name, its aliases and the plan, here
// Work, Home and Max; the second row is the default account.
TEST_F(ClaudeAccountPickerTest, AliasesAndPlanShareTheDetailLine)
{
    answers->status.insert(folder(work), signedIn(QStringLiteral("me@example.com"), QStringLiteral("max")));
    answers->status.insert(folder(home2), signedIn(QStringLiteral("me@example.com")));
    auto view = picker(ClaudeAccountPicker::Choice::readOnly);

    ASSERT_EQ(view->rows().size(), 2) << "Home is the same login as Work";
    ClaudeAccountPickerRow *merged = row(*view, work.idString());
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->content().displayName, QStringLiteral("me@example.com"));
    EXPECT_EQ(merged->content().detail, QStringLiteral("Work · Home · Max"));

    // Only the name of the account goes into the line, not its id X or its folder. The aliases Alt
    // and Spare follow in order, and each word of the plan is capitalised, so "team pro" ends as
    // "Team Pro".
    ClaudeAccountRow twoAliases {{QStringLiteral("X"), QStringLiteral("Main"), QStringLiteral("/c")},
                                 {QStringLiteral("Alt"), QStringLiteral("Spare")}};
    EXPECT_EQ(ClaudeAccountPicker::detailLine(twoAliases, signedIn(QStringLiteral("a@b.c"), QStringLiteral("team pro"))),
              QStringLiteral("Main · Alt · Spare · Team Pro"));
}

// Covers three outcomes of a usage fetch for signed-in accounts in one picker: a single window, a
// used-up window and a failure. The emails differ so that the rows are not merged.
TEST_F(ClaudeAccountPickerTest, SignedInRowsShowTheirBarsOrWhyThereAreNone)
{
    // Without a session window the row shows just the Week bar, not an empty session bar beside
    // it.
    ClaudeUsage weekOnly;
    weekOnly.week = ClaudeUsage::Window {0.25, std::nullopt};
    ClaudeUsage spent;
    // A session at 1.0 is enough for the limit badge, though the week is only half used.
    spent.session = ClaudeUsage::Window {1.0, std::nullopt};
    spent.week = ClaudeUsage::Window {0.5, std::nullopt};
    answers->status.insert(folder(work), signedIn(QStringLiteral("w@example.com")));
    answers->status.insert(folder(home2), signedIn(QStringLiteral("h@example.com")));
    answers->status.insert(QString(), signedIn(QStringLiteral("d@example.com")));
    answers->usage.insert(folder(work), weekOnly);
    answers->usage.insert(folder(home2), spent);
    answers->usageFailure.insert(QString(), QStringLiteral("The usage service did not answer."));
    auto view = picker(ClaudeAccountPicker::Choice::readOnly);

    ClaudeAccountPickerRow *week = row(*view, work.idString());
    ASSERT_EQ(week->bars().size(), 1);
    EXPECT_EQ(week->bars().at(0)->label(), QStringLiteral("Week"));
    EXPECT_EQ(week->bars().at(0)->value(), 0.25);
    EXPECT_FALSE(week->connectButton());
    EXPECT_FALSE(week->limitBadge());

    ClaudeAccountPickerRow *limited = row(*view, home2.idString());
    ASSERT_EQ(limited->bars().size(), 2);
    EXPECT_EQ(limited->bars().at(0)->label(), QStringLiteral("Session (5 h)"));
    ASSERT_TRUE(limited->limitBadge());
    EXPECT_EQ(limited->limitBadge()->text(), QStringLiteral("Limit reached"));

    ClaudeAccountPickerRow *failed = row(*view, QString());
    // A failed fetch puts its message where the bars would be, so the reason is not lost.
    EXPECT_TRUE(failed->bars().isEmpty());
    ASSERT_TRUE(failed->usageFailureLabel());
    EXPECT_EQ(failed->usageFailureLabel()->text(), QStringLiteral("The usage service did not answer."));
}

TEST(ClaudeAccountPickerLimits, ResetTodayShowsTheTimeAnotherDayTheWeekdayToo)
{
    // Far from UTC, so a reset on the same local day falls on another day in UTC.
    qputenv("TZ", "Pacific/Kiritimati");
    ::tzset();
    const QTimeZone zone("Pacific/Kiritimati");
    // Kiritimati is 14 hours ahead of UTC, so this moment is 20:00 on 9 March in UTC, while the
    // 23:30 reset below is 09:30 on 10 March. Comparing UTC dates would wrongly add a weekday to
    // it.
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0), zone);
    const ClaudeUsage::Window today {0.5, QDateTime(QDate(2026, 3, 10), QTime(23, 30), zone).toUTC()};
    // In UTC this is 19:05 on Wednesday 11 March, so the expected Thu 09:05 comes out only if the
    // weekday and the time are both taken in local time.
    const ClaudeUsage::Window later {0.5, QDateTime(QDate(2026, 3, 12), QTime(9, 5), zone).toUTC()};

    EXPECT_EQ(ClaudeAccountPicker::limitLabel(QStringLiteral("Week"), today, now), QStringLiteral("Week · resets 23:30"));
    EXPECT_EQ(ClaudeAccountPicker::limitLabel(QStringLiteral("Week"), later, now),
              QStringLiteral("Week · resets Thu 09:05"));
    // With no reset time known, the label is the bare name without the separator.
    EXPECT_EQ(ClaudeAccountPicker::limitLabel(QStringLiteral("Week"), {0.5, std::nullopt}, now), QStringLiteral("Week"));
}

TEST_F(ClaudeAccountPickerTest, WhileRefreshingRefreshIsDisabledAndConnectHidden)
{
    auto view = picker(ClaudeAccountPicker::Choice::readOnly);
    EXPECT_TRUE(row(*view, work.idString())->connectButton()) << "not signed in";
    EXPECT_TRUE(view->refreshButton()->isEnabled());

    // Set only now, since picker() waits for its first refresh to end and would time out on a held
    // read.
    answers->hold = true;
    const int before = answers->statusReads;
    QTest::mouseClick(view->refreshButton(), Qt::LeftButton, {}, view->refreshButton()->rect().center());
    // Only one read has begun when the click returns, so the count is higher by exactly one
    // although the picker has three rows.
    EXPECT_EQ(answers->statusReads, before + 1) << "the button forces a refresh within the minute";
    // Delivers the pending events without settle(), which would wait for a refresh that cannot end
    // while its read is held.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->refreshButton()->isEnabled());
    for (ClaudeAccountPickerRow *candidate : view->rows())
        EXPECT_FALSE(candidate->connectButton());

    // Cleared before the promises finish, because reads that start afterwards would otherwise be
    // held too, with nothing left to release them.
    answers->hold = false;
    for (const auto &promise : std::as_const(answers->held)) {
        // The result has to be added before finish(), as a finished promise takes no more. A
        // default status means not signed in, so Connect is expected back below.
        promise->addResult(ClaudeCodeStatus());
        promise->finish();
    }
    settle();
    EXPECT_TRUE(view->refreshButton()->isEnabled());
    EXPECT_TRUE(row(*view, work.idString())->connectButton());
}

// Follows one refresh count through a failed Connect, a successful one and the activations after
// each. Only a successful Connect lets the next activation refresh despite the one-minute limit.
TEST_F(ClaudeAccountPickerTest, ConnectNotesTheOutcomeAndTheNextActivationRefreshes)
{
    makeExecutable(installFakeClaudeTool(home));
    auto view = picker(ClaudeAccountPicker::Choice::selectable);
    const int afterShow = answers->statusReads;
    ASSERT_GT(afterShow, 0) << "showing the picker reads the accounts";

    // The account's folder cannot take a sign-in script.
    const QString profileFolder = manager->store().profileFolder(home2.id);
    QDir(profileFolder).removeRecursively();
    // A plain file now stands at the folder's path, so nothing can be created below it and writing
    // the script fails.
    home.writeFile(QDir(home.path()).relativeFilePath(profileFolder), "not a folder");
    QTest::mouseClick(row(*view, home2.idString())->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(view->note());
    EXPECT_EQ(view->note()->tone, KelvoTone::error);
    EXPECT_FALSE(view->note()->text.isEmpty());
    EXPECT_TRUE(answers->openedScripts.isEmpty());

    // An activation within the minute after a refresh reads nothing.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    settle();
    // The failed Connect before this has not earned a forced refresh either.
    EXPECT_EQ(answers->statusReads, afterShow);

    // Work's folder is untouched, so this time the script is written and handed to openScript,
    // which only records its path.
    QTest::mouseClick(row(*view, work.idString())->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(view->note());
    EXPECT_EQ(view->note()->tone, KelvoTone::info);
    EXPECT_EQ(view->note()->text,
              QStringLiteral("Follow the steps in the browser, then come back: Kelvo AI checks again by itself."));
    ASSERT_EQ(answers->openedScripts.size(), 1);

    // Leaving and coming back is played by emitting the signals by hand, as no other application
    // really takes over.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    settle();
    EXPECT_GT(answers->statusReads, afterShow) << "coming back from the sign-in reads the accounts again";

    // The forced refresh is used up by now and has just ended, so the next activation falls under
    // the one-minute limit again.
    const int afterReturn = answers->statusReads;
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    settle();
    EXPECT_EQ(answers->statusReads, afterReturn) << "only the first return is forced";
}

TEST_F(ClaudeAccountPickerTest, AssistiveTechnologySeesButtonsOnlyWhenSelectable)
{
    auto readOnly = picker(ClaudeAccountPicker::Choice::readOnly);
    // A read-only row must not offer itself as a button or list an action, since pressing it would
    // do nothing.
    QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(readOnly->rows().at(0));
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->role(), QAccessible::Button);
    EXPECT_TRUE(plain->actionInterface()->actionNames().isEmpty());

    auto selectable = picker(ClaudeAccountPicker::Choice::selectable);
    selectable->setSelection(QString());
    settle();
    QAccessibleInterface *chosen = QAccessible::queryAccessibleInterface(row(*selectable, QString()));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->role(), QAccessible::Button);
    EXPECT_TRUE(chosen->state().selected);
    QAccessibleInterface *other = QAccessible::queryAccessibleInterface(row(*selectable, work.idString()));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->state().selected);
    // The press action chooses like a click does. The selection changes at once, so it is checked
    // without settle(); the interfaces above belong to the old rows and are not used after this.
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selectable->selection(), work.idString());
}
