/*
 * Checks push buttons, icon buttons and sidebar rows: the look chosen for a kind and state, sizes
 * and padding, where clicks and hover take effect, and the width a row asks for. Looks, padding
 * and fonts come from static functions and are compared with tables, while the rest is driven with
 * simulated mouse events on real widgets and read back from signals, geometry or pixels. Expected
 * colours come from the same tokens the widgets use, so the tests pin which token is used rather
 * than its value. Hover colours ease in, so pixel checks after a hover wait for the change to
 * finish.
 */
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include "Common/QtPrinters.h"
#include "Widgets/WidgetTesting.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

using namespace WidgetTesting;

namespace {
// Resolves the token in the appearance in force at the moment of the call. The tables of cases are
// therefore built inside the tests, after the fixture has set the appearance.
QColor token(const KelvoColor &color, qreal opacity = 1.0)
{
    return color.color(opacity);
}
// Expected where nothing is painted. The comparison is on rgba(), which includes the colour
// channels, so a transparent white would not match.
const QColor kClear(0, 0, 0, 0);
} // namespace

// Adds nothing of its own; it groups these tests and gives them the shared component set-up.
class Buttons : public ComponentTest
{
};

TEST_F(Buttons, LooksFollowKindAndState)
{
    struct Case
    {
        KelvoButtonKind kind;
        KelvoButton::State state;
        QColor foreground;
        QColor background;
        QColor border;
    };
    using enum KelvoButton::State;
    // The number after a token is its opacity. A pressed primary button, for example, keeps the
    // strong accent of its rest state but at 0.85, while a hovered one changes to the plain accent
    // at 0.9.
    const Case cases[] = {
        {KelvoButtonKind::Primary, rest, Qt::white, token(KelvoColor::accentStrong()), kClear},
        {KelvoButtonKind::Primary, hovered, Qt::white, token(KelvoColor::accent(), 0.9), kClear},
        {KelvoButtonKind::Primary, pressed, Qt::white, token(KelvoColor::accentStrong(), 0.85), kClear},
        {KelvoButtonKind::Secondary, rest, token(KelvoColor::textPrimary()), token(KelvoColor::elevated()),
         token(KelvoColor::borderPrimary())},
        {KelvoButtonKind::Secondary, pressed, token(KelvoColor::textPrimary()), token(KelvoColor::hover(), 0.8),
         token(KelvoColor::borderPrimary())},
        {KelvoButtonKind::Ghost, rest, token(KelvoColor::textSecondary()), kClear, kClear},
        {KelvoButtonKind::Ghost, hovered, token(KelvoColor::textPrimary()), token(KelvoColor::hover()), kClear},
        {KelvoButtonKind::Ghost, pressed, token(KelvoColor::textPrimary()), token(KelvoColor::hover()), kClear},
        {KelvoButtonKind::Destructive, rest, token(KelvoColor::error()), token(KelvoColor::elevated()),
         token(KelvoColor::borderPrimary())},
        {KelvoButtonKind::Destructive, hovered, token(KelvoColor::error()), token(KelvoColor::error(), 0.14),
         token(KelvoColor::borderPrimary())},
    };
    for (const Case &c : cases) {
        // look() is static, so kinds and states are checked without building a widget or
        // simulating a mouse.
        const KelvoButton::Look look = KelvoButton::look(c.kind, c.state);
        SCOPED_TRACE(testing::Message() << int(c.kind) << " state " << int(c.state));
        // rgba() compares 8 bits per channel with alpha, so fills that differ only in opacity are
        // told apart and finer rounding inside QColor is not.
        EXPECT_EQ(look.foreground.rgba(), c.foreground.rgba());
        EXPECT_EQ(look.background.rgba(), c.background.rgba());
        EXPECT_EQ(look.border.rgba(), c.border.rgba());
    }
}

TEST_F(Buttons, ADisabledButtonIgnoresClicksAndHover)
{
    KelvoButton button(QStringLiteral("Save"), KelvoButtonKind::Primary);
    button.resize(button.sizeHint());
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // Disabled only after it is shown and watched, so the click and the hover reach a live widget
    // and the zero count is down to its state.
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    hover(&button, button.rect().center());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button.isHovered());

    // The same click now counts, which shows that the earlier one was aimed well and was refused
    // only because the button was disabled.
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Buttons, OnlyTheRoundedRectangleTakesClicksNotTheFocusRingMargin)
{
    // The widget is larger than the button it draws: ringOutset is left free on each side for the
    // focus ring.
    KelvoButton button(QStringLiteral("Save"));
    button.resize(button.sizeHint());
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // One pixel from the left edge is still in the ring's margin. Half the height keeps the point
    // away from the rounded corners, so only the margin is being tested.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, button.height() / 2));
    EXPECT_EQ(clicks.count(), 0);
    // Four pixels past the margin is inside the drawn button, and the count goes from 0 to 1.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(KelvoButton::ringOutset + 4, button.height() / 2));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Buttons, HoveringAGhostButtonShowsTheHoverBackground)
{
    KelvoButton button(QStringLiteral("More"), KelvoButtonKind::Ghost);
    button.resize(button.sizeHint());
    button.show();
    // Three pixels inside the drawn button lies in the padding before the label, so the pixel
    // shows the background alone.
    const QPoint edge(KelvoButton::ringOutset + 3, button.height() / 2);
    EXPECT_EQ(pixel(&button, edge).alpha(), 0);
    hover(&button, button.rect().center());
    EXPECT_TRUE(button.isHovered());
    // The background eases in, so the pixel is polled until it reaches the full hover colour; a
    // single read could catch a colour on the way.
    QTRY_COMPARE(pixel(&button, edge).rgba(), KelvoColor::hover().color().rgba());
    unhover(&button);
    EXPECT_FALSE(button.isHovered());
}

TEST_F(Buttons, SizesSetPaddingHeightAndFont)
{
    struct Case
    {
        KelvoButtonKind kind;
        KelvoControlSize size;
        int padding;
        int height;
        int fontPixels;
    };
    // The padding depends on kind as well as size: a large primary button has 16 at each side, but
    // a large ghost button only 8.
    const Case cases[] = {
        {KelvoButtonKind::Primary, KelvoControlSize::Small, 8, 24, 12},
        {KelvoButtonKind::Secondary, KelvoControlSize::Regular, 12, 30, 13},
        {KelvoButtonKind::Primary, KelvoControlSize::Large, 16, 36, 13},
        {KelvoButtonKind::Ghost, KelvoControlSize::Large, 8, 36, 13},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KelvoButton::horizontalPadding(c.kind, c.size), c.padding);
        KelvoButton button(QStringLiteral("Go"), c.kind, c.size);
        // The size hint includes the ring's margin above and below, so a regular button asks for
        // 30 plus twice ringOutset.
        EXPECT_EQ(button.sizeHint().height(), c.height + 2 * KelvoButton::ringOutset);
        EXPECT_EQ(KelvoButton::labelFont(c.size).pixelSize(), c.fontPixels);
        EXPECT_EQ(KelvoButton::labelFont(c.size).weight(), QFont::Medium);
    }
}

TEST_F(Buttons, AFullWidthButtonSpansItsContainer)
{
    QWidget container;
    auto *layout = new QHBoxLayout(&container);
    // Margins are removed so that the widths of the two buttons and one spacing add up to exactly
    // 600.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *wide = new KelvoButton(QStringLiteral("Continue"), KelvoButtonKind::Primary);
    wide->setFullWidth(true);
    auto *compact = new KelvoButton(QStringLiteral("Cancel"));
    layout->addWidget(wide);
    layout->addWidget(compact);
    container.resize(600, 60);
    container.show();
    // The other button keeps the width it asks for, so the spare room goes to the full width one
    // alone.
    EXPECT_EQ(compact->width(), compact->sizeHint().width());
    // With a compact button of 80 and a spacing of 6, for example, the wide one must be 600 - 80 -
    // 6 = 514.
    EXPECT_EQ(wide->width(), 600 - compact->width() - layout->spacing());
}

TEST_F(Buttons, IconButtonLabelIsTooltipAndAccessibleNameAsGiven)
{
    // The caller translates; a label that happens to have an entry is not looked up again.
    StringTable table({{QStringLiteral("Close details"), QStringLiteral("Fermer les détails")}});
    IconButton button(u"xmark"_symbol, QStringLiteral("Close details"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Close details"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Close details"));
}

TEST_F(Buttons, AnActiveIconButtonKeepsItsLookWhileHovered)
{
    IconButton button(u"sidebar.left"_symbol, QStringLiteral("Sidebar"), {.active = true});
    button.show();
    // Halfway down the left edge of the 30 by 30 button, clear of the symbol in the middle.
    const QPoint corner(4, 15);
    EXPECT_EQ(pixel(&button, corner).rgba(), KelvoColor::accentSubtle().color().rgba());
    hover(&button, button.rect().center());
    // Without this wait the pixel might be read before a hover look had begun to show, and the
    // check would pass even if hovering replaced the active look.
    ASSERT_TRUE(WidgetTesting::settle(&button)) << "the hover look has eased in";
    EXPECT_EQ(pixel(&button, corner).rgba(), KelvoColor::accentSubtle().color().rgba());
    EXPECT_EQ(button.sizeHint(), QSize(30, 30));
}

// A list that gives its rows the width they ask for shows every title whole, active or not,
// with or without a count: what is drawn at that width is what a much wider row draws there.
TEST_F(Buttons, ASidebarRowAtItsSizeHintShowsItsTitleWhole)
{
    const struct {
        const char *title;
        SidebarItemOptions options;
    } cases[] = {
        {"Sauvegarde et restauration", {}},
        {"Sauvegarde et restauration", {.active = true}},
        {"Historique des sessions", {.trailing = QStringLiteral("128")}},
        {"Historique des sessions", {.active = true, .trailing = QStringLiteral("128")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, active %2").arg(QString::fromUtf8(c.title)).arg(c.options.active).toStdString());
        SidebarItem row(QString::fromUtf8(c.title), u"folder"_symbol, c.options, {});
        const int width = row.sizeHint().width();
        // The reference row has the same title, symbol and active state but no count, and 200
        // pixels to spare, so nothing competes with its title for room.
        SidebarItem wide(QString::fromUtf8(c.title), u"folder"_symbol, {.active = c.options.active}, {});
        wide.resize(width + 200, SidebarItem::rowHeight);
        row.resize(width, SidebarItem::rowHeight);
        // The title's band: where the wider row draws it, clear of the count and of the
        // rounded corners of the active background.
        const int titleEnd = width - SidebarItem::inset - (c.options.trailing ? 40 : 8);
        // The band drops 6 pixels at the top and at the bottom. On the right it stops short of the
        // inset by 40 where there is a count and by 8 where there is none.
        const QRect title(0, 6, titleEnd, SidebarItem::rowHeight - 12);
        // Compares the two crops pixel by pixel, so an ellipsis, a cut letter or a shifted title
        // in the narrow row makes them differ.
        EXPECT_EQ(render(&row).copy(title), render(&wide).copy(title));
    }
}

// The widest row decides the width a list gives all of them.
TEST_F(Buttons, TheWidestSidebarRowSetsTheListsWidth)
{
    SidebarItem shortRow(QStringLiteral("Modules"), u"folder"_symbol, {}, {});
    SidebarItem longRow(QStringLiteral("Historique des sessions"), u"folder"_symbol, {.trailing = QStringLiteral("3")}, {});
    // Both rows are unfolded here, so the widest titled width is simply the longer row's own size
    // hint.
    EXPECT_EQ(SidebarItem::widestTitledWidth({&shortRow, &longRow}), longRow.sizeHint().width());
    EXPECT_GT(longRow.sizeHint().width(), shortRow.sizeHint().width());
    // A list folded into symbols still knows the width that unfolds it with whole titles.
    longRow.setCollapsed(true);
    // Folded, the row with the longer title asks for less than the short one, so its size hint no
    // longer says anything about its title.
    EXPECT_LT(longRow.sizeHint().width(), shortRow.sizeHint().width());
    // The result can exceed the short row only if the folded row still counts with its title.
    // Taking the largest size hint would give the short row's width and fail.
    EXPECT_GT(SidebarItem::widestTitledWidth({&shortRow, &longRow}), shortRow.sizeHint().width());
}
