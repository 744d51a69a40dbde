/*
 * Sets the sizes of a compact row of option buttons and paints the frame and the selected
 * segment's background behind them. The buttons, their layout and the mark's current rectangle
 * come from the base class, which asks markFor() where the mark belongs.
 */
#include "DesignSystem/Components/KelvoSegmented.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/PlainTextButton.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
QFont segmentFont()
{
    QFont font = KelvoFont::bodySmall();
    font.setWeight(QFont::Medium);
    return font;
}
} // namespace

KelvoSegmented::KelvoSegmented(const KelvoOptions &options, QWidget *parent)
    : KelvoChoiceRow(options, segmentFont(), 150, Rows::one, parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rowLayout()->setContentsMargins(2, 2, 2, 2);
    rowLayout()->setSpacing(2);
    // Holds the widget at its layout's size hint: segments 24 high plus margins of 2 make it 28
    // high.
    rowLayout()->setSizeConstraint(QLayout::SetFixedSize);
    for (PlainTextButton *segment : buttons()) {
        segment->setContentsMargins(12, 0, 12, 0);
        segment->setFixedHeight(24);
    }
}

QRectF KelvoSegmented::markFor(const PlainTextButton *button) const
{
    return QRectF(button->geometry());
}

void KelvoSegmented::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KelvoPainting::fillShape(painter, rect(), 8, KelvoColor::surface().color(),
                             KelvoColor::borderSecondary().color());
    const QRectF mark = markRect();
    // An empty mark leaves just the frame.
    if (!mark.isEmpty())
        KelvoPainting::fillShape(painter, mark, 6, KelvoColor::hover().color());
}
