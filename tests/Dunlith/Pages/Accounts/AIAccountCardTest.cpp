/*
 * Drives a real account card over a real profile manager, with a fake Claude Desktop and a
 * recording launcher behind it. The tests change the manager or send mouse and key events to the
 * card, then read back its labels, colours, buttons and accessible interface. The card is expected
 * to follow the manager's signals by itself, so no test refreshes it by hand. Opening the account
 * from the card is seen through a counter that the card's select action raises.
 */
#include "Pages/Accounts/AIAccountCard.h"

#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Pages/Accounts/AccountActions.h"
#include "Pages/Accounts/AccountMenu.h"
#include "Pages/Accounts/LastUsedText.h"
#include "Pages/Accounts/ProfileIcon.h"
#include "Widgets/WidgetTesting.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>

using namespace WidgetTesting;
using Command = AccountActions::Command;

namespace {

class AIAccountCardTest : public ComponentTest
{
protected:
    std::unique_ptr<AIAccountCard> card(const Profile &profile, int width = 360)
    {
        // The action captures the fixture, so a card must not outlive the test that made it. The
        // height comes from the card's own size hint at its initial state.
        AIAccountCard::Actions actions;
        actions.onSelect = [this] { ++selected; };
        auto view = std::make_unique<AIAccountCard>(manager.get(), profile, actions);
        view->resize(width, view->sizeHint().height());
        view->show();
        return view;
    }

    // The order of these members matters: the manager's start uses the fake's home and the log, so
    // both must be declared above it. They are also destroyed after it.
    FakeClaudeDesktop fake;
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"), log);
    int selected = 0;
};

} // namespace

TEST_F(AIAccountCardTest, FollowsALaunchAndAStop)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    auto view = card(desk);
    EXPECT_EQ(view->statusIndicator()->text(), QStringLiteral("Closed"));
    EXPECT_EQ(view->lastUsedLabel()->text(), QStringLiteral("Never opened"));
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Desk, Claude Desktop, Closed"));
    EXPECT_TRUE(view->connectionLabel()->isHidden()) << "never checked: no sign-in line";

    // What the card shows while the manager marks the account busy (the card heard the
    // signal first).
    QStringList whileBusy;
    // Qt calls slots in the order they were connected. The card was built before this connection,
    // so it has already redrawn itself when the lambda reads it.
    QObject::connect(manager.get(), &ProfileManager::busyChanged, view.get(), [&] {
        // The signal also comes when the account stops being busy; that state is not recorded
        // here.
        if (!manager->busy().contains(desk.id))
            return;
        // With no button shown, value(0) gives null, which is written as "off" instead of being
        // dereferenced.
        KelvoButton *main = view->actions()->shownButtons().value(0);
        whileBusy.append(view->statusIndicator()->text() + QStringLiteral(" main:")
                         + (main && main->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"))
                         + QStringLiteral(" menu:") + (view->menu()->isEnabled() ? QStringLiteral("on") : QStringLiteral("off")));
    });
    ASSERT_TRUE(finishes(manager->open(desk)));
    // Without this stop, a launch that never marked the account busy would make at(0) below read
    // past the end of an empty list.
    ASSERT_FALSE(whileBusy.isEmpty());
    EXPECT_EQ(whileBusy.at(0), QStringLiteral("Working… main:off menu:off"));

    EXPECT_EQ(view->statusIndicator()->text(), QStringLiteral("Running"));
    EXPECT_TRUE(view->statusIndicator()->isLive());
    EXPECT_TRUE(view->actions()->button(Command::show)->isEnabled());
    EXPECT_TRUE(view->actions()->button(Command::stop)->isEnabled());
    EXPECT_TRUE(view->menu()->isEnabled());
    EXPECT_TRUE(view->lastUsedLabel()->text().startsWith(QStringLiteral("Used "))) << view->lastUsedLabel()->text();

    ASSERT_TRUE(finishes(manager->stop(desk)));
    // The end of the stop and the card's change of text need not coincide, so the text is polled
    // for up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->statusIndicator()->text() == QStringLiteral("Closed"); }, 10000));
    EXPECT_TRUE(view->actions()->button(Command::open));
}

TEST_F(AIAccountCardTest, ErrorTextIsCutAfterThreeLines)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    auto view = card(desk);
    EXPECT_TRUE(view->errorLabel()->isHidden());

    // 18 characters repeated 30 times make 540, far more than three lines of a 360 pixel wide card
    // can hold.
    log->failGenerate = QStringLiteral("the disk said no. ").repeated(30);
    manager->createApp(desk);
    ASSERT_FALSE(view->errorLabel()->isHidden());
    EXPECT_TRUE(view->errorLabel()->text().startsWith(QStringLiteral("Couldn't create the app: ")));
    // Asks the label for the lines it lays out at its present width; text() still gives the
    // message before it is cut.
    const QStringList lines = view->errorLabel()->lines(view->errorLabel()->width());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last();

    // The shared log also steers the fake launcher: with the failure text cleared, the next
    // attempt succeeds.
    log->failGenerate.clear();
    manager->createApp(desk);
    EXPECT_TRUE(view->errorLabel()->isHidden()) << "a success clears the error";
}

TEST_F(AIAccountCardTest, ALongNameIsCutInTheMiddleAndKeepsTheMenuInside)
{
    // The two ends of this 239 character name differ from its middle, so the checks can tell a cut
    // in the middle from one at the end.
    const QString name = QStringLiteral("Start ") + QStringLiteral("very long account name ").repeated(10)
                         + QStringLiteral("End");
    const Profile desk = addAccount(*manager, name);
    auto view = card(desk, 340);
    // Lets pending layout events run first; otherwise the menu's position could be read before the
    // layout has settled.
    QCoreApplication::processEvents();

    // A widget's position is relative to its parent, which may be a row inside the card, so the
    // corner is mapped to the card's own coordinates.
    const QRect menu(view->menu()->mapTo(view.get(), QPoint(0, 0)), view->menu()->size());
    EXPECT_TRUE(view->rect().contains(menu)) << "menu at " << menu.x() << " of " << view->width();
    const QStringList lines = view->nameLabel()->lines(view->nameLabel()->width());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Start"))) << lines.at(0);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("End"))) << lines.at(0);
    EXPECT_TRUE(lines.at(0).contains(QChar(0x2026)));
}

TEST_F(AIAccountCardTest, HoverChangesFillAndBorder)
{
    auto view = card(addAccount(*manager, QStringLiteral("Desk")));
    EXPECT_EQ(view->fillColor(), KelvoColor::surface().color());
    EXPECT_EQ(view->borderColor(), KelvoColor::borderSecondary().color());

    hover(view.get(), QPoint(20, 20));
    EXPECT_TRUE(view->isHovered());
    // The colours are polled for up to 2 seconds, since they may reach their final values some
    // time after the hover state has changed.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return view->fillColor() == KelvoColor::elevated().color()
               && view->borderColor() == KelvoColor::borderPrimary().color();
    }, 2000));

    unhover(view.get());
    EXPECT_FALSE(view->isHovered());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return view->fillColor() == KelvoColor::surface().color()
               && view->borderColor() == KelvoColor::borderSecondary().color();
    }, 2000));
}

TEST_F(AIAccountCardTest, OnlyADoubleClickSelects)
{
    auto view = card(addAccount(*manager, QStringLiteral("Desk")));
    // The single click goes first, while the counter is still 0, so a selection caused by it
    // cannot hide behind the double click's.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(selected, 0);
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(selected, 1);
}

TEST_F(AIAccountCardTest, ReturnSpaceAndTheAccessiblePressSelectLikeADoubleClick)
{
    auto view = card(addAccount(*manager, QStringLiteral("Desk")));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // The counter runs on through the loop, so each key is measured against its value just
        // before the press.
        const int before = selected;
        QTest::keyClick(view.get(), key);
        EXPECT_EQ(selected, before + 1) << key;
    }
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_TRUE(accessible && accessible->actionInterface());
    EXPECT_EQ(accessible->role(), QAccessible::Button) << "a button to open it, not a bare container";
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Three keys and one accessible press, each counted once: 3 + 1 = 4.
    EXPECT_EQ(selected, 4);
}

// Return on a button inside the card presses that button, as Space does: the card opens only
// for a key it gets itself.
TEST_F(AIAccountCardTest, ReturnOnAButtonInsideTheCardPressesThatButton)
{
    // Declared before the card, so it is still there when the card is destroyed.
    QObject program;
    ReturnKeyPresses::install(&program);
    auto view = card(addAccount(*manager, QStringLiteral("Desk")));
    // Keyboard focus takes effect in the active window, so the card has to be active before its
    // inner buttons can be given focus.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const std::pair<const char *, QAbstractButton *> inner[] = {
        {"the menu", view->menu()},
        {"Open", view->actions()->button(Command::open)},
    };
    for (const auto &[name, button] : inner) {
        SCOPED_TRACE(name);
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1);
        EXPECT_EQ(selected, 0) << "the account stays closed";
        // Return on the menu button can leave a popup open, which would take the keyboard from the
        // next button in the loop.
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    }
    // Pressing Open started a launch. It has to settle before the card and the fixture's manager
    // are destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->busy().isEmpty(); }, 10000));
}

TEST_F(AIAccountCardTest, TheFocusedCardShowsARing)
{
    auto view = card(addAccount(*manager, QStringLiteral("Desk")));
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    EXPECT_EQ(view->focusPolicy(), Qt::TabFocus) << "a click does not focus it: a single click does nothing";
    // On the card's edge, where the ring lies over the border.
    const QPoint edge(1, view->height() / 2);
    // The unfocused pixel is the baseline for both checks: it must differ with focus and come back
    // exactly once focus is gone.
    const QColor unfocused = render(view.get()).pixelColor(edge);
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_NE(render(view.get()).pixelColor(edge), unfocused);
    view->clearFocus();
    EXPECT_EQ(render(view.get()).pixelColor(edge), unfocused);
    EXPECT_TRUE(marksFocus(view->menu())) << "the menu button inside it too";
}

TEST_F(AIAccountCardTest, AnEditShowsOnTheCard)
{
    Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    auto view = card(desk);
    desk.name = QStringLiteral("Renamed");
    desk.color = ProfileColor::teal;
    // The card holds the profile as it was when built; the new name can reach it just through the
    // manager, from this update.
    manager->update(desk);
    EXPECT_EQ(view->nameLabel()->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Renamed, Claude Desktop, Closed"));
    EXPECT_EQ(view->menu()->accessibleName(), QStringLiteral("More actions for Renamed"));
}

TEST(ProfileIcon, ProportionsFollowTheSize)
{
    // Both grow with the side: 36 × 0.28 = 10.08 for the corner and 36 × 0.42 = 15.12 for the
    // symbol.
    EXPECT_DOUBLE_EQ(ProfileIcon::cornerRadius(36), 10.08);
    EXPECT_DOUBLE_EQ(ProfileIcon::symbolSize(36), 15.12);
    ProfileIcon icon(ProfileColor::green, QStringLiteral("star.fill"), 36);
    EXPECT_EQ(icon.size(), QSize(36, 36));
    // A 36 by 36 icon has 1296 pixels; over 100 drawn ones show that it is not blank, without
    // fixing its exact look.
    EXPECT_GT(inkedPixels(render(&icon)), 100);
}
