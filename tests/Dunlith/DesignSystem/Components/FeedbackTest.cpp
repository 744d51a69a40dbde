/*
 * Covers the smaller display components: labels, surfaces, badges, progress, status, tabs,
 * breadcrumbs, empty states, toasts and bento widgets. Tests mostly build one component, bring it
 * to a size or state, and read the result from its geometry, its rendered pixels or its accessors.
 * Several compare the addresses of colour tokens instead of colours, since a component keeps a
 * reference to a token and resolves it when it draws. Checks on things that move or go away later,
 * such as the tab underline, a layout pass or a deferred deletion, poll or deliver the pending
 * events first.
 */
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Vocabulary/BentoSize.h"
#include "DesignSystem/Components/BentoWidget.h"
#include "DesignSystem/Components/Breadcrumb.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/KelvoTabs.h"
#include "DesignSystem/Components/KelvoToneColors.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "DesignSystem/Components/ProgressIndicator.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/Toast.h"

#include "Common/QtPrinters.h"
#include "Widgets/WidgetTesting.h"
#include "Common/EventWaits.h"

#include <gmock/gmock.h>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace WidgetTesting;

// Adds nothing to the shared component set-up; it only groups these tests.
class Feedback : public ComponentTest
{
};

TEST_F(Feedback, SwitchingTheAppearanceRecoloursWithoutRebuilding)
{
    auto *text = new KelvoLabel(QStringLiteral("x"), QFont(), KelvoColor::textPrimary());
    KelvoSurface *card = kelvoSurface(text, 14, KelvoColor::surface(), 16);
    card->resize(120, 60);
    card->show();
    // The point is 5 pixels below the top edge, inside the padding of 16 and above the text, so it
    // shows the surface's fill. Literal values are used so that a token that failed to change
    // would be noticed.
    EXPECT_EQ(pixel(card, QPoint(60, 5)).rgb(), QColor(0xFFFFFF).rgb());
    useAppearance(Appearance::Dark);
    // The same card, not a new one, must now draw the dark fill: it looks its token up again
    // instead of keeping the first colour.
    EXPECT_EQ(pixel(card, QPoint(60, 5)).rgb(), QColor(0x1D1D20).rgb());
    // Fixed tokens stay; adaptive ones follow.
    EXPECT_EQ(KelvoColor::textPrimary().color().rgb(), QColor(0xF5F5F7).rgb());
    EXPECT_EQ(KelvoColor::accentStrong().color().rgb(), QColor(0x8B5CF6).rgb());
    // The card has no parent, so the test has to delete it.
    delete card;
}

TEST_F(Feedback, ScreenReadersReadALabelsTextAsItChanges)
{
    KelvoLabel label(QStringLiteral("No projects yet"), QFont(), KelvoColor::textPrimary());
    // Qt owns this interface and keeps it for the label's lifetime, so the test must not delete
    // it. Holding one pointer throughout also shows that the text is read afresh at each request.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), "No projects yet");
    label.setText(QStringLiteral("Harbor"));
    EXPECT_EQ(accessible->text(QAccessible::Name), "Harbor");
    // A name given on purpose stands; the text shown is then its description, as it changes,
    // and so is a tooltip that repeats it.
    label.setAccessibleName(QStringLiteral("Project"));
    // The tooltip equals the text at this moment, which is what lets it follow the next change of
    // text.
    label.setToolTip(label.text());
    EXPECT_EQ(accessible->text(QAccessible::Name), "Project");
    label.setText(QStringLiteral("Lighthouse"));
    EXPECT_EQ(accessible->text(QAccessible::Description), "Lighthouse");
    EXPECT_EQ(label.toolTip(), "Lighthouse");
}

TEST_F(Feedback, ASurfaceWithoutPaddingHugsItsContent)
{
    auto *content = new QWidget;
    content->setFixedSize(50, 20);
    // No padding is passed as std::nullopt, so the content reaches the card's edges.
    KelvoSurface *card = kelvoSurface(content, 10, KelvoColor::elevated(), std::nullopt);
    card->show();
    // The size is exactly the content's 50 by 20, which shows that the border adds nothing to it.
    EXPECT_EQ(card->size(), QSize(50, 20));
    // The border is laid inside the edge.
    EXPECT_EQ(pixel(card, QPoint(25, 0)).rgb(), KelvoColor::borderSecondary().color().rgb());
    delete card;
}

TEST_F(Feedback, BadgeColoursFollowTheTone)
{
    struct Case
    {
        KelvoTone tone;
        QColor fill;
    };
    // Neutral is a plain opaque fill, while the other tones here are tints of their colour at
    // 0.12.
    const Case cases[] = {
        {KelvoTone::neutral, KelvoColor::elevated().color()},
        {KelvoTone::warning, KelvoColor::warning().color(0.12)},
        {KelvoTone::accent, KelvoColor::accent().color(0.12)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(badgeFill(c.tone).rgba(), c.fill.rgba());
    // Addresses are compared, so the very same token must be returned; another token that happens
    // to have an equal colour would fail. A neutral text and a neutral dot deliberately use
    // different greys.
    EXPECT_EQ(&toneColor(KelvoTone::neutral), &KelvoColor::textSecondary());
    EXPECT_EQ(&statusDotColor(KelvoTone::neutral), &KelvoColor::textTertiary());
    EXPECT_EQ(&statusDotColor(KelvoTone::error), &KelvoColor::error());
}

TEST_F(Feedback, ABadgeKeepsItsWholeTextInANarrowContainer)
{
    QWidget container;
    auto *layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *badge = new Badge(QStringLiteral("A rather long badge text"), KelvoTone::info, u"checkmark"_symbol);
    layout->addWidget(badge);
    container.resize(40, 40);
    container.show();
    // The container is only 40 wide, and the badge must overflow it rather than shrink.
    EXPECT_EQ(badge->width(), badge->sizeHint().width());
    // Keeps the check above from passing with a size hint that is itself too small for the text.
    EXPECT_GT(badge->width(), 100);
}

TEST_F(Feedback, ProgressFillIsClampedButThePercentageIsNot)
{
    struct Case
    {
        double value;
        qreal fill;
        const char *percent;
    };
    // For a track of 200, 0.456 gives 91.2 and 1.5 stops at 200. Both -0.2 and 0.01, which would
    // be 2 pixels, are raised to the least fill of 4. The percentage is rounded, 45.6 to 46, but
    // keeps its sign and may pass 100.
    const Case cases[] = {
        {0.0, 4, "0%"}, {0.456, 91.2, "46%"}, {1.5, 200, "150%"}, {-0.2, 4, "-20%"}, {0.01, 4, "1%"},
    };
    // The locale is fixed because the form of a percentage depends on it, and the machine's own
    // would make the result vary.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(ProgressIndicator::fillWidth(c.value, 200), c.fill) << c.value;
        EXPECT_EQ(KelvoFormat::percent(c.value, english), QString::fromUtf8(c.percent));
    }
    // French puts a (non-breaking) space before the sign.
    const QString french = KelvoFormat::percent(0.456, QLocale(QLocale::French, QLocale::France));
    // Two digits, one space and the sign. The size is asserted first because reading index 2 of a
    // shorter string is out of range.
    ASSERT_EQ(french.size(), 4) << french.toStdString();
    EXPECT_TRUE(french.startsWith(QStringLiteral("46")) && french.at(2).isSpace() && french.endsWith(QLatin1Char('%')));
}

TEST_F(Feedback, ProgressShowsCaptionRowOnlyWithALabel)
{
    // No value stands for progress of unknown extent. Without a label the height is the track's 4
    // and nothing more.
    ProgressIndicator bare(std::nullopt);
    ProgressIndicator captioned(0.3, QStringLiteral("Indexing"));
    EXPECT_EQ(bare.sizeHint().height(), 4);
    // More than 8, so the caption adds more than the track's own height again.
    EXPECT_GT(captioned.sizeHint().height(), 4 + 4);
    captioned.resize(200, captioned.sizeHint().height());
    // The track sits at the foot of the widget, with the caption above it.
    EXPECT_EQ(captioned.trackRect().bottom(), captioned.height());
    // 0.3 of a width of 200.
    EXPECT_DOUBLE_EQ(captioned.shownFillWidth(), 60);
}

TEST_F(Feedback, ALiveStatusDrawsItsRingInsideTheWidget)
{
    StatusIndicator still(QStringLiteral("Idle"), KelvoTone::neutral);
    StatusIndicator live(QStringLiteral("Running"), KelvoTone::success, {.live = true});
    still.resize(still.sizeHint());
    live.resize(live.sizeHint());
    // Heights are whole numbers, so being greater than one less means at least as tall.
    EXPECT_GT(live.height(), still.height() - 1);
    EXPECT_GT(live.sizeHint().width(), still.sizeHint().width());
    // Three pixels from the left at mid height falls on the dot, which takes the tertiary text
    // colour when neutral.
    EXPECT_EQ(pixel(&still, QPoint(3, still.height() / 2)).rgb(), KelvoColor::textTertiary().color().rgb());
    // So near the edge only the ring can have painted the pixel. Any alpha above 0 will do, since
    // the ring's strength isn't what is tested.
    EXPECT_GT(pixel(&live, QPoint(1, live.height() / 2)).alpha(), 0);
}

TEST_F(Feedback, TabsWriteTheirSelectionAndMoveTheUnderline)
{
    KelvoTabs tabs({{QStringLiteral("overview"), QStringLiteral("Overview")},
                    {QStringLiteral("memories"), QStringLiteral("Memories")},
                    {QStringLiteral("sessions"), QStringLiteral("Sessions")}});
    // Selected before the tabs are shown and before the spy exists, so the underline starts in
    // place and this change is not counted.
    tabs.setSelection(QStringLiteral("overview"));
    tabs.resize(500, tabs.sizeHint().height());
    tabs.show();
    QSignalSpy changes(&tabs, &KelvoTabs::selectionChanged);
    PlainTextButton *overview = tabs.buttons().at(0);
    PlainTextButton *sessions = tabs.buttons().at(2);
    // Read at once, with no waiting: the first selection must not slide in from elsewhere.
    EXPECT_EQ(tabs.markRect().left(), overview->geometry().left());
    EXPECT_EQ(tabs.markRect().width(), overview->width());

    QTest::mouseClick(sessions, Qt::LeftButton);
    EXPECT_EQ(tabs.selection(), QVariant(QStringLiteral("sessions")));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(sessions->isChecked());
    EXPECT_FALSE(overview->isChecked());
    // After a click the underline travels to the new tab, so its left edge is polled until it
    // arrives. The selection and the checked states above must change straight away.
    QTRY_COMPARE(tabs.markRect().left(), qreal(sessions->geometry().left()));
    EXPECT_EQ(tabs.markRect().width(), sessions->width());
    // The mark is a rectangle in real numbers, whose bottom is top plus height, so touching the
    // foot means equal to height() and not one less.
    EXPECT_EQ(tabs.markRect().bottom(), tabs.height());
    // Tabs sit at the leading edge, 24 apart.
    EXPECT_EQ(tabs.buttons().at(1)->geometry().left() - overview->geometry().right() - 1, 24);
}

// The keyboard's ring goes round a tab, clear of its title: whatever the focus changes on the
// screen lies outside the tab's own rectangle, and follows the tab when it moves.
TEST_F(Feedback, ATabsRingLiesRoundItsTitleNotOnIt)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *tabs = new KelvoTabs({{1, QStringLiteral("Overview")}, {2, QStringLiteral("Architecture")}});
    tabs->setSelection(1);
    layout->addWidget(tabs);
    window.resize(400, 80);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget has the keyboard focus only in the active window, so the ring can't be expected
    // before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    PlainTextButton *tab = tabs->buttons().at(1);
    // Mapped into the window's coordinates because the pictures below are of the whole window,
    // where the ring may be drawn outside the tab.
    const QRect title(tab->mapTo(&window, QPoint(0, 0)), tab->size());
    const QImage away = window.grab().toImage();
    // The reason is that of the Tab key, since the ring is meant for keyboard users.
    tab->setFocus(Qt::TabFocusReason);
    const QImage focused = window.grab().toImage();
    // Starts empty and grows to the smallest rectangle that holds the pixels that differ between
    // the two pictures.
    QRect changed;
    for (int y = 0; y < away.height(); ++y) {
        for (int x = 0; x < away.width(); ++x) {
            if (away.pixel(x, y) != focused.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    // If nothing changed, the loop over the title below would pass without having tested anything.
    ASSERT_FALSE(changed.isEmpty()) << "the focus shows";
    // The change must reach at least 3 pixels to the left and right of the tab, 2 above it and 1
    // below.
    EXPECT_TRUE(changed.contains(title.adjusted(-3, -2, 3, 1))) << "the ring goes round the title";
    // bottom() and right() of an integer rectangle are its last row and column, so both loops
    // include them.
    for (int y = title.top(); y <= title.bottom(); ++y) {
        for (int x = title.left(); x <= title.right(); ++x)
            ASSERT_EQ(away.pixel(x, y), focused.pixel(x, y)) << "the ring lies on the title at " << x << ", " << y;
    }
}

TEST_F(Feedback, TabsWithAnUnknownSelectionShowNoUnderlineUntilOneIsClicked)
{
    KelvoTabs tabs({{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}});
    // No tab has the value 9, so the tabs must cope with a selection that matches none of them.
    tabs.setSelection(9);
    tabs.resize(300, tabs.sizeHint().height());
    tabs.show();
    EXPECT_TRUE(tabs.markRect().isEmpty());
    // None of the tabs may look selected either, so each must use the secondary colour.
    for (PlainTextButton *tab : tabs.buttons())
        EXPECT_EQ(&tab->shownColor(), &KelvoColor::textSecondary());
    QTest::mouseClick(tabs.buttons().at(1), Qt::LeftButton);
    // The first real selection has no earlier mark to move from and must still end under the
    // clicked tab.
    QTRY_COMPARE(tabs.markRect().left(), qreal(tabs.buttons().at(1)->geometry().left()));
}

TEST_F(Feedback, BreadcrumbReportsTheClickedCrumbButNotTheLast)
{
    Breadcrumb crumbs({QStringLiteral("Projects"), QStringLiteral("Kelvo"), QStringLiteral("Memories")});
    crumbs.show();
    QSignalSpy selected(&crumbs, &Breadcrumb::crumbSelected);
    QTest::mouseClick(crumbs.crumbs().at(1), Qt::LeftButton);
    QTest::mouseClick(crumbs.crumbs().at(0), Qt::LeftButton);
    QTest::mouseClick(crumbs.crumbs().at(2), Qt::LeftButton);
    // Three clicks but two reports: the last crumb is the current place and stays silent. Asserted
    // because the indices below need both entries.
    ASSERT_EQ(selected.count(), 2);
    // The signal carries the crumb's index, and reports come in click order: 1, then 0.
    EXPECT_EQ(selected.at(0).first().toInt(), 1);
    EXPECT_EQ(selected.at(1).first().toInt(), 0);
    EXPECT_EQ(&crumbs.crumbs().at(2)->shownColor(), &KelvoColor::textPrimary());
    EXPECT_EQ(&crumbs.crumbs().at(0)->shownColor(), &KelvoColor::textSecondary());
    // One chevron between each pair of neighbours: two for three crumbs.
    EXPECT_EQ(crumbs.findChildren<SymbolView *>().size(), 2);
}

TEST_F(Feedback, ABreadcrumbOfOneItemHasNoChevronAndNothingToClick)
{
    Breadcrumb crumbs({QStringLiteral("Settings")});
    crumbs.show();
    QSignalSpy selected(&crumbs, &Breadcrumb::crumbSelected);
    QTest::mouseClick(crumbs.crumbs().at(0), Qt::LeftButton);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_TRUE(crumbs.findChildren<SymbolView *>().isEmpty());
    // An empty path makes no crumbs and must not fail on looking for a last one.
    EXPECT_TRUE(Breadcrumb({}).crumbs().isEmpty());
}

TEST_F(Feedback, EmptyStateShowsItsButtonOnlyWithBothTitleAndAction)
{
    int runs = 0;
    EmptyState both(u"folder"_symbol, QStringLiteral("No projects"), QStringLiteral("Add one."),
                    QStringLiteral("New Project"), [&runs] { ++runs; });
    both.show();
    ASSERT_NE(both.actionButton(), nullptr);
    EXPECT_EQ(both.actionButton()->kind(), KelvoButtonKind::Primary);
    // Clicks the centre explicitly, since the ring's margin round a button doesn't take clicks.
    QTest::mouseClick(both.actionButton(), Qt::LeftButton, {}, both.actionButton()->rect().center());
    EXPECT_EQ(runs, 1);

    // The action is left at its default here, and the next one has an action but no title. Each
    // half alone must give no button.
    EmptyState titleOnly(u"folder"_symbol, QStringLiteral("No projects"), QStringLiteral("Add one."),
                         QStringLiteral("New Project"));
    EmptyState actionOnly(u"folder"_symbol, QStringLiteral("No projects"), QStringLiteral("Add one."),
                          std::nullopt, [] {});
    EXPECT_EQ(titleOnly.actionButton(), nullptr);
    EXPECT_EQ(actionOnly.actionButton(), nullptr);
    // Looks through the children as well, so a button that was made but not returned by
    // actionButton() would be found.
    EXPECT_TRUE(titleOnly.findChildren<KelvoButton *>().isEmpty());
}

TEST_F(Feedback, AnEmptyStateNarrowerThanItsTitleWrapsIt)
{
    QWidget window;
    auto *state = new EmptyState(u"folder"_symbol, QStringLiteral("Sélectionnez une mémoire"),
                                 QStringLiteral("Choisissez une mémoire pour la lire ou la modifier."), std::nullopt, {},
                                 &window);
    window.resize(150, 400);
    window.show();
    // The window has no layout, so the child has to be given the window's size by hand, after the
    // resize.
    state->setGeometry(window.rect());
    ASSERT_TRUE(settle(&window));
    // Elided and clipped texts are looked for separately: one is shortened with an ellipsis, the
    // other is complete but cut off by its widget.
    EXPECT_THAT(elidedTexts(&window), testing::IsEmpty());
    EXPECT_THAT(clippedTexts(&window), testing::IsEmpty());
}

TEST_F(Feedback, AnEmptyStateTallerThanItsTextKeepsTheTitleAndTheMessageTogether)
{
    QWidget window;
    auto *state = new EmptyState(u"folder"_symbol, QStringLiteral("Select a memory"),
                                 QStringLiteral("Pick a memory to read or edit it."), std::nullopt, {}, &window);
    window.resize(600, 700);
    window.show();
    state->setGeometry(window.rect());
    ASSERT_TRUE(settle(&window));
    const QList<KelvoLabel *> labels = state->findChildren<KelvoLabel *>();
    // Asserted before indexing; the title comes first and the message second.
    ASSERT_EQ(labels.size(), 2);
    // bottom() is the label's last row, so one more is taken off. A first label ending at row 99
    // and a second starting at 108 are 8 apart, not 9.
    const int gap = labels[1]->geometry().top() - labels[0]->geometry().bottom() - 1;
    // The spare height of the 700 pixel window must go round the texts; any of it put between them
    // would make the gap larger than the spacing.
    EXPECT_EQ(gap, state->layout()->spacing());
    EXPECT_EQ(labels[0]->height(), labels[0]->heightForWidth(labels[0]->width()));
}

TEST_F(Feedback, ToastCloseButtonRunsOnCloseAndItsOwnerRemovesIt)
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    // Declared before the toast is made because the callback captures this variable by reference.
    // It is read only at the click, when it already points to the toast.
    Toast *toast = nullptr;
    toast = new Toast(QStringLiteral("Context copied"), QStringLiteral("12 memories"), KelvoTone::success,
                      [&toast] { toast->deleteLater(); });
    // Turns null when the toast is destroyed, while the plain pointer would be left dangling.
    QPointer<Toast> watch(toast);
    layout->addWidget(toast);
    page.show();
    ASSERT_NE(toast->closeButton(), nullptr);
    EXPECT_EQ(toast->closeButton()->toolTip(), QStringLiteral("Dismiss"));
    EXPECT_EQ(toast->closeButton()->sizeHint(), QSize(24, 24));
    QTest::mouseClick(toast->closeButton(), Qt::LeftButton);
    // The click only schedules the deletion, as the toast's own button is still handling the
    // event. Polling runs the event loop, which then carries it out.
    QTRY_VERIFY(watch.isNull());
}

TEST_F(Feedback, AToastWithoutOnCloseHasNoCloseButtonAndStays)
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *toast = new Toast(QStringLiteral("Saved"), std::nullopt, KelvoTone::accent);
    layout->addWidget(toast);
    page.show();
    EXPECT_EQ(toast->closeButton(), nullptr);
    EXPECT_TRUE(toast->findChildren<IconButton *>().isEmpty());
    QPointer<Toast> watch(toast);
    // Queued calls run first and deferred deletions are delivered after them, so a toast that had
    // arranged its own removal in either way would be gone at the next check.
    ASSERT_TRUE(KelvoTest::drainQueued());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(toast->isVisible());
}

TEST_F(Feedback, ToastSymbolsFollowTheTone)
{
    EXPECT_EQ(Toast::symbolFor(KelvoTone::success), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(Toast::symbolFor(KelvoTone::warning), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(Toast::symbolFor(KelvoTone::error), QStringLiteral("xmark.octagon.fill"));
    EXPECT_EQ(Toast::symbolFor(KelvoTone::neutral), QStringLiteral("info.circle.fill"));
    Toast accent(QStringLiteral("Note"), std::nullopt, KelvoTone::accent);
    Toast neutral(QStringLiteral("Note"), std::nullopt, KelvoTone::neutral);
    // An accent toast takes the accent token, whereas neutral falls back to the secondary text
    // colour. Both are compared by address.
    EXPECT_EQ(&accent.findChild<SymbolView *>()->color(), &KelvoColor::accent());
    EXPECT_EQ(&neutral.findChild<SymbolView *>()->color(), &KelvoColor::textSecondary());
}

TEST_F(Feedback, ALongToastMessageWrapsAndTheCloseButtonStaysOnTop)
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    const QString message = QStringLiteral("The account could not be started because its data folder is in use "
                                           "by another instance that is still shutting down.");
    // An empty callback is still a callback, so the toast has a close button and the message must
    // share the width with it.
    auto *toast = new Toast(QStringLiteral("Last action failed"), message, KelvoTone::error, [] {});
    layout->addWidget(toast);
    page.resize(320, 300);
    page.show();
    const QList<KelvoLabel *> labels = toast->findChildren<KelvoLabel *>();
    ASSERT_EQ(labels.size(), 2);
    KelvoLabel *messageLabel = labels.at(1);
    const QStringList lines = messageLabel->lines(messageLabel->width());
    EXPECT_GT(lines.size(), 1);
    // The lines joined again must equal the whole message, so nothing was elided to make it fit.
    EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(), message);
    // The label must be tall enough for its lines: with three lines of a 16 pixel font, for
    // instance, at least 48.
    EXPECT_GE(messageLabel->height(), int(lines.size()) * QFontMetrics(messageLabel->textFont()).height());
    // The button stays beside the title instead of being centred against the tall wrapped message.
    EXPECT_LT(toast->closeButton()->geometry().top(), 20);
}

TEST_F(Feedback, ALabelLaidOutOnceFollowsEveryChangeOfWhatItDraws)
{
    const QString text = QStringLiteral("Memories written by every session of the week, kept apart by project");
    // Builds the same wrapping label each time, so that the used and the fresh one differ only in
    // having been measured before the change.
    const auto wrapped = [&text] {
        auto label = std::make_unique<KelvoLabel>(text, QFont(), KelvoColor::textPrimary());
        label->setWrapping(true);
        return label;
    };
    QFont larger;
    larger.setPointSizeF(larger.pointSizeF() * 2);
    const std::pair<const char *, std::function<void(KelvoLabel &)>> changes[] = {
        {"text", [](KelvoLabel &label) { label.setText(QStringLiteral("Harbor")); }},
        {"font", [&larger](KelvoLabel &label) { label.setTextFont(larger); }},
        {"maximum lines", [](KelvoLabel &label) { label.setMaximumLines(1); }},
        {"maximum text width", [](KelvoLabel &label) { label.setMaximumTextWidth(60); }},
        {"capitals", [](KelvoLabel &label) { label.setUppercase(true, 2); }},
        {"one line", [](KelvoLabel &label) { label.setWrapping(false); }},
        {"elision", [](KelvoLabel &label) {
             label.setWrapping(false);
             // Laying the single line out before the elide mode changes means a result kept from
             // the earlier mode would show up in the comparison.
             label.lines(120);
             label.setElideMode(Qt::ElideLeft);
         }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        const std::unique_ptr<KelvoLabel> used = wrapped();
        // Everything a layout pass and a paint ask for, before the change.
        used->sizeHint();
        // Measuring here gives the label a chance to keep results; without it a stale one could
        // not be detected.
        used->heightForWidth(120);
        used->lines(120);
        change(*used);
        // The reference gets the change before it is measured, so its answers can't come from the
        // old state. Any difference means the used label kept something it should have dropped.
        const std::unique_ptr<KelvoLabel> fresh = wrapped();
        change(*fresh);
        EXPECT_EQ(used->lines(120), fresh->lines(120));
        EXPECT_EQ(used->heightForWidth(120), fresh->heightForWidth(120));
        EXPECT_EQ(used->sizeHint(), fresh->sizeHint());
    }
}

TEST_F(Feedback, BentoSizeRawTextsRoundTripAndOthersAreRefused)
{
    const std::pair<BentoSize, const char *> sizes[] = {
        {BentoSize::Small, "small"}, {BentoSize::Medium, "medium"},
        {BentoSize::Large, "large"}, {BentoSize::ExtraLarge, "extraLarge"}};
    for (const auto &[size, raw] : sizes) {
        EXPECT_EQ(toRaw(size), QLatin1String(raw));
        EXPECT_EQ(fromRaw<BentoSize>(QString::fromLatin1(raw)), size);
    }
    // The match is exact: other capitals, an added underscore, a leading space and empty text are
    // refused and give no value rather than a default.
    for (const char *raw : {"Medium", "extralarge", "extra_large", "", " small"})
        EXPECT_EQ(fromRaw<BentoSize>(QString::fromLatin1(raw)), std::nullopt) << raw;
    const auto order = allCases<BentoSize>();
    // The order is part of the check: from the smallest size to the largest.
    EXPECT_EQ(std::vector<BentoSize>(order.begin(), order.end()),
              (std::vector<BentoSize>{BentoSize::Small, BentoSize::Medium, BentoSize::Large, BentoSize::ExtraLarge}));
}

TEST_F(Feedback, TextsAreShownAsGivenEvenWithAnEntryInTheStringTable)
{
    // A name typed by the user may equal a text of the interface; it stays as typed.
    StringTable table({{QStringLiteral("Recent Activity"), QStringLiteral("Activité récente")}});
    const QString typed = QStringLiteral("Recent Activity");
    BentoWidget bento(typed, u"clock.arrow.circlepath"_symbol);
    // The title is drawn in capitals, but made from the typed text. Had it been looked up in the
    // table, the French entry would appear here.
    EXPECT_EQ(bento.titleLabel()->shownText(), QStringLiteral("RECENT ACTIVITY"));
    EXPECT_EQ(KelvoLabel(typed, QFont(), KelvoColor::textPrimary()).shownText(), typed);
    EXPECT_EQ(StatusIndicator(typed, KelvoTone::neutral).accessibleName(), typed);
    KelvoSelect select(typed, {{1, typed}});
    EXPECT_EQ(select.accessibleName(), typed);
    EXPECT_EQ(select.itemText(0), typed);
}

TEST_F(Feedback, BentoWidgetClipsTallContentAtThePadding)
{
    BentoWidget widget(QStringLiteral("Projects"), u"folder"_symbol);
    auto *tall = new QWidget;
    // Far taller than the widget's 200, so the body has to clip it. A body that demanded room for
    // its content would also push the widget's minimum height beyond the limit of 100 checked at
    // the end.
    tall->setMinimumHeight(500);
    widget.setContent(tall);
    widget.resize(300, 200);
    widget.show();
    QWidget *body = widget.body();
    // 200 less the padding of 16 leaves 184 rows, and bottom() names the last of them, 183.
    EXPECT_EQ(body->geometry().bottom(), 200 - 16 - 1);
    EXPECT_EQ(body->width(), 300 - 32);
    // The content takes the body's width of 268 but keeps its own 500 in height, so it is cut at
    // the padding and not squeezed.
    EXPECT_EQ(tall->geometry(), QRect(0, 0, body->width(), 500));
    // setContent() puts the content inside the body, which is what makes the body clip it and
    // delete it in the end.
    EXPECT_EQ(tall->parentWidget(), body);
    // The body may shrink to nothing.
    EXPECT_LT(widget.minimumSizeHint().height(), 100);
}

TEST_F(Feedback, BentoWidgetWithoutAccessoryKeepsTheTitleAtTheLeadingEdge)
{
    BentoWidget widget(QStringLiteral("Projects"), u"folder"_symbol);
    widget.resize(400, 200);
    widget.show();
    // The title begins after the padding of 16 and less than 30 more for the symbol, so the empty
    // accessory place doesn't push it to the middle.
    EXPECT_LT(widget.titleLabel()->geometry().left(), 16 + 30);
    auto *accessory = new QWidget;
    accessory->setFixedSize(20, 10);
    widget.setAccessory(accessory);
    // 400 less the padding of 16 puts the last column at 383. The accessory arrives while the
    // widget is visible and is placed in a later layout pass, so the position is polled.
    QTRY_COMPARE(accessory->geometry().right(), 400 - 16 - 1);
}
