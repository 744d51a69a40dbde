/*
 * Paints a hint on top of an empty line edit once Qt has drawn the edit itself. setHint stores the
 * text and asks for a repaint; paintEvent works out the text line from the style's contents
 * rectangle and the text margins.
 */
#include "DesignSystem/Components/HintedLineEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// Qt's room between a line edit's contents rectangle and its text.
constexpr int horizontalMargin = 2;
} // namespace

HintedLineEdit::HintedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void HintedLineEdit::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    update();
}

void HintedLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // A centred field drops its hint on focus, as the cursor would stand in the middle of it.
    if (m_hint.isEmpty() || !text().isEmpty() || ((alignment() & Qt::AlignHCenter) && hasFocus()))
        return;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = qMax(metrics.boundingRect(m_hint).height(), metrics.height());
    // An odd remainder rounds up: a height of 21 and a line of 16 put the hint (5 + 1) / 2 = 3
    // below the top.
    const QRect line(contents.x() + horizontalMargin, contents.y() + (contents.height() - lineHeight + 1) / 2,
                     contents.width() - 2 * horizontalMargin, lineHeight);
    QPainter painter(this);
    painter.setClipRect(contents);
    painter.setPen(palette().placeholderText().color());
    const Qt::LayoutDirection direction = m_hint.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    painter.setLayoutDirection(direction);
    painter.drawText(line, QStyle::visualAlignment(direction, alignment()),
                     metrics.elidedText(m_hint, Qt::ElideRight, line.width()));
}
