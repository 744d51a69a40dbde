/*
 * Paints a button in the shape of a search field; typing happens elsewhere, and the clicks are
 * those of QAbstractButton. Painting works inwards from both ends: the glass takes the left, the
 * key cap the right, and the label is cut to what remains.
 */
#include "Shell/Views/SearchPill.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QPainter>

namespace {
// Used both to measure the key cap and to fill it, so the two agree. The tooltip spells the
// shortcut out in its own text.
QString keyHint()
{
    return QStringLiteral("Ctrl+K");
}
} // namespace

SearchPill::SearchPill(QWidget *parent)
    : QAbstractButton(parent)
{
    setText(tr("Search or run a command"));
    setAccessibleName(text());
    setToolTip(tr("Command Palette (Ctrl+K)"));
    setCursor(Qt::PointingHandCursor);
    // The Tab key gives the pill focus but a click does not, so clicking leaves the keyboard where
    // it was.
    setFocusPolicy(Qt::TabFocus);
    // On a narrow window the pill narrows, its text cut, before the page's title does.
    setFixedHeight(sizeHint().height());
    // The preferred width is also the upper limit; the layout may shrink the pill down to its
    // minimum size hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    KelvoPainting::followAppearance(this);
}

void SearchPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(painter, rect(), 8, KelvoColor::surface().color(),
                             KelvoColor::borderSecondary().color());
    const QColor ink = KelvoColor::textTertiary().color();
    QRectF content = QRectF(rect()).adjusted(10, 0, -10, 0);

    const qreal glyph = SymbolImage::side(12);
    SymbolImage::paint(painter, QRectF(content.left(), 0, glyph, height()), u"magnifyingglass"_symbol,
                       12, ink, SymbolImage::Weight::Medium);
    content.setLeft(content.left() + glyph + 8);

    painter.setFont(KelvoFont::metadata());
    // Measured after the font is set, since the cap's width follows the hint's text in that font.
    const qreal capWidth = painter.fontMetrics().horizontalAdvance(keyHint()) + 10;
    const qreal capHeight = painter.fontMetrics().height() + 2;
    // Centred vertically: a cap 18 high in a pill of 28 starts at (28 - 18) / 2 = 5.
    const QRectF cap(content.right() - capWidth, (height() - capHeight) / 2, capWidth, capHeight);
    KelvoPainting::fillShape(painter, cap, 4, Qt::transparent, KelvoColor::borderPrimary().color());
    painter.setPen(ink);
    painter.drawText(cap, Qt::AlignCenter, keyHint());

    // In a pill 280 wide with a cap of 50, the cap starts at 270 - 50 = 220 and the label must end
    // by 204.
    content.setRight(cap.left() - 16);
    painter.setFont(KelvoFont::bodySmall());
    painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(content.width())));
    // Drawn last so that nothing covers the ring.
    if (hasFocus())
        KelvoPainting::focusRing(painter, rect(), 8);
}
