/*
 * Shows one command as a widget of its own, with the same layout as PaletteDelegate but no group
 * header. It copies what it draws and keeps the index it was given, which it sends back when
 * pressed. A press does not select the row: the highlight changes only through setSelected(), so
 * the owner decides which row is current.
 */
#include "Shell/Views/PaletteRow.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// These repeat the values in PaletteDelegate, so a change must be made in both for the rows to
// keep matching.
constexpr int padding = 16;
constexpr int vertical = 7;
constexpr int symbolFrame = 20;
constexpr int spacing = 12;
} // namespace

PaletteRow::PaletteRow(const PaletteCommand &command, int index, QWidget *parent)
    : QWidget(parent)
    , m_symbol(command.systemImage)
    , m_title(command.title)
    , m_subtitle(command.subtitle)
    , m_index(index)
{
    // The row stretches in width, while its height stays at the one sizeHint() gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_title);
    KelvoPainting::followAppearance(this);
}

void PaletteRow::setSelected(bool selected)
{
    // Setting the same state again costs no repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize PaletteRow::sizeHint() const
{
    int height = QFontMetrics(KelvoFont::body()).height() + 2 * vertical;
    // Room for a second line is made under the same condition as it is painted. With fonts of 17
    // and 14 pixels the height goes from 31 to 46.
    if (m_subtitle)
        height += 1 + QFontMetrics(KelvoFont::caption()).height();
    return {400, height};
}

void PaletteRow::mousePressEvent(QMouseEvent *event)
{
    // Reports on the press, without waiting for the release. Other buttons do nothing, and as the
    // base class is not called, their presses are not passed on to the parent.
    if (event->button() == Qt::LeftButton)
        emit clicked(m_index);
}

void PaletteRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected)
        painter.fillRect(rect(), KelvoColor::hover().color());
    const QRect content = rect().adjusted(padding, vertical, -padding, -vertical);
    SymbolImage::paint(painter, QRectF(content.left(), content.top(), symbolFrame, content.height()), m_symbol, 13,
                       (m_selected ? KelvoColor::accent() : KelvoColor::textSecondary()).color());
    // The text starts 20 + 12 = 32 pixels after the symbol's left edge, whether or not the row is
    // selected.
    QRect texts = content.adjusted(symbolFrame + spacing, 0, 0, 0);
    if (m_selected) {
        const qreal side = SymbolImage::side(11);
        SymbolImage::paint(painter, QRectF(texts.right() - side, content.top(), side, content.height()),
                           u"return"_symbol, 11, KelvoColor::textTertiary().color());
        // Narrowed before the texts are shortened, so both lines stop ahead of the return symbol.
        texts.setRight(int(texts.right() - side - spacing));
    }
    painter.setFont(KelvoFont::body());
    painter.setPen(KelvoColor::textPrimary().color());
    // Taken before the caption font is set, as the subtitle's position depends on the title's
    // height.
    const int titleHeight = painter.fontMetrics().height();
    painter.drawText(QRect(texts.left(), texts.top(), texts.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, texts.width()));
    if (m_subtitle) {
        painter.setFont(KelvoFont::caption());
        painter.setPen(KelvoColor::textTertiary().color());
        painter.drawText(QRect(texts.left(), texts.top() + titleHeight + 1, texts.width(), painter.fontMetrics().height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(*m_subtitle, Qt::ElideRight, texts.width()));
    }
}
