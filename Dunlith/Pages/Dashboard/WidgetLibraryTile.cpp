/*
 * Draws a clickable card and places its symbol, texts and badge by hand, without a layout. The
 * geometry comes from arrange, which works out the rectangles and the total height for a given
 * width and changes nothing. The size hints and heightForWidth use its height, while place applies
 * its rectangles to the children, so what is measured and what is shown agree.
 */
#include "Pages/Dashboard/WidgetLibraryTile.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int padding = 12;
constexpr int symbolWidth = 20;
constexpr int gap = 8;
constexpr int textGap = 2;
// Narrower than this beside the badge, the texts would break inside their words.
constexpr int leastTextWidth = 150;
} // namespace

WidgetLibraryTile::WidgetLibraryTile(WidgetKind kind, Presence presence, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_presence(presence)
    , m_symbol(new SymbolView(systemImage(kind), 14, SymbolImage::Weight::Regular, KelvoColor::accent(), this))
    , m_heading(new KelvoLabel(title(kind), KelvoFont::body(), KelvoColor::textPrimary(), this))
    , m_summary(new KelvoLabel(summary(kind), KelvoFont::caption(), KelvoColor::textTertiary(), this))
    , m_badge(new Badge(tr("On dashboard"), KelvoTone::neutral, {}, this))
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and shows the ring; a click does not move the keyboard there.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title(kind));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QFont headingFont = KelvoFont::body();
    headingFont.setWeight(QFont::Medium);
    m_heading->setTextFont(headingFont);
    m_heading->setWrapping(true);
    m_summary->setWrapping(true);
    setPresence(presence);
    KelvoPainting::followAppearance(this);
}

// The badge's visibility is set before the last two calls because arrange reads it. Disabling the
// button is what stops a kind already on the dashboard from being clicked.
void WidgetLibraryTile::setPresence(Presence presence)
{
    m_presence = presence;
    setEnabled(presence == Presence::absent);
    m_badge->setVisible(presence == Presence::onDashboard);
    // The parent layout is told that the height may differ. The children are also moved at once,
    // since no resize event comes when the tile keeps its size.
    updateGeometry();
    place();
}

// The texts start at 12 + 20 + 8 = 40. In a tile 290 wide, a badge 80 wide leaves 290 - 12 - 40 -
// 8 - 80 = 150 beside it, just enough. One 90 wide leaves 140, so it goes under the texts, which
// then get 238.
WidgetLibraryTile::Arrangement WidgetLibraryTile::arrange(int width) const
{
    Arrangement placed;
    const int textLeft = padding + symbolWidth + gap;
    // isHidden tells whether the badge itself was hidden. isVisible would also be false while the
    // dialog is not yet shown, and the first measurement would miss the badge.
    const bool badged = !m_badge->isHidden();
    const QSize badge = badged ? m_badge->sizeHint() : QSize();
    // Without a badge its default size has a width of -1 and this figure means nothing, so
    // badgeBeside tests badged first.
    const int besideBadge = width - padding - textLeft - gap - badge.width();
    const bool badgeBeside = badged && besideBadge >= leastTextWidth;
    // At least 1, so that a very narrow tile does not ask the labels for the height of a zero or
    // negative width.
    const int textWidth = std::max(1, badgeBeside ? besideBadge : width - padding - textLeft);
    placed.symbol = QRect(padding, padding, symbolWidth, m_symbol->sizeHint().height());
    placed.heading = QRect(textLeft, padding, textWidth, m_heading->heightForWidth(textWidth));
    // QRect::bottom is the last row inside the rectangle, hence the + 1: a heading 20 high at 12
    // ends at 31, and the summary starts at 34.
    placed.summary = QRect(textLeft, placed.heading.bottom() + 1 + textGap, textWidth,
                           m_summary->heightForWidth(textWidth));
    int bottom = std::max(placed.symbol.bottom(), placed.summary.bottom());
    if (badgeBeside) {
        placed.badge = QRect(QPoint(width - padding - badge.width(), padding), badge);
        bottom = std::max(bottom, placed.badge.bottom());
    } else if (badged) {
        placed.badge = QRect(QPoint(textLeft, placed.summary.bottom() + 1 + gap), badge);
        bottom = placed.badge.bottom();
    }
    placed.height = bottom + 1 + padding;
    return placed;
}

int WidgetLibraryTile::heightForWidth(int width) const
{
    return arrange(width).height;
}

QSize WidgetLibraryTile::sizeHint() const
{
    // Half of the library's width.
    constexpr int width = 290;
    return {width, heightForWidth(width)};
}

// The width is 12 + 20 + 8 + 150 + 12 = 202. A badge never fits beside the texts there, so the
// height includes the row under them.
QSize WidgetLibraryTile::minimumSizeHint() const
{
    const int width = padding + symbolWidth + gap + leastTextWidth + padding;
    return {width, heightForWidth(width)};
}

void WidgetLibraryTile::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    place();
}

void WidgetLibraryTile::place()
{
    const Arrangement placed = arrange(width());
    m_symbol->setGeometry(placed.symbol);
    m_heading->setGeometry(placed.heading);
    m_summary->setGeometry(placed.summary);
    m_badge->setGeometry(placed.badge);
}

// Only the card and the ring are painted here; the symbol, texts and badge are child widgets that
// paint themselves on top.
void WidgetLibraryTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(painter, rect(), 10, KelvoColor::surface().color(), KelvoColor::borderSecondary().color());
    if (hasFocus())
        KelvoPainting::focusRing(painter, rect(), 10);
}
