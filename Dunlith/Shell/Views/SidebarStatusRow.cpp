/*
 * Draws a small status symbol with an optional label, from values set once in the constructor.
 * Whether the row is collapsed decides its tooltip, its preferred width and its painting together,
 * so a change of state or text takes a new row.
 */
#include "Shell/Views/SidebarStatusRow.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoToneColors.h"
#include "DesignSystem/Components/SymbolImage.h"

#include <QPainter>

namespace {
constexpr int padding = 8;
constexpr QSize symbolFrame {24, 22};
} // namespace

SidebarStatusRow::SidebarStatusRow(const QString &symbol, KelvoTone tone, const QString &text,
                                   const QString &help, bool collapsed, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_tone(tone)
    , m_text(text)
    , m_collapsed(collapsed)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(collapsed ? text + QStringLiteral(" — ") + help : help);
    setAccessibleName(text);
    KelvoPainting::followAppearance(this);
}

QSize SidebarStatusRow::sizeHint() const
{
    // Collapsed, this is 2 * 8 + 24 = 40. A text 100 pixels wide brings it to 40 + 8 + 100 = 148.
    int width = 2 * padding + symbolFrame.width();
    if (!m_collapsed)
        width += 8 + QFontMetrics(KelvoFont::caption()).horizontalAdvance(m_text);
    return {width, symbolFrame.height()};
}

void SidebarStatusRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect content = rect().adjusted(padding, 0, -padding, 0);
    // QRect rounds its centre down for an even width, and the added 1 makes up for it. In a row 40
    // wide the content spans 8 to 31 and its centre is 19, so the symbol starts at 19 - 12 + 1 =
    // 8, with equal margins.
    const int left = m_collapsed ? content.center().x() - symbolFrame.width() / 2 + 1 : content.left();
    // Dividing by 2.0 keeps half pixels: a row 25 high puts the symbol at 1.5.
    const QRectF symbolBox(left, (height() - symbolFrame.height()) / 2.0, symbolFrame.width(),
                           symbolFrame.height());
    SymbolImage::paint(painter, symbolBox, m_symbol, 11, statusDotColor(m_tone).color(),
                       SymbolImage::Weight::Medium);
    if (m_collapsed)
        return;
    // Skips the symbol and the same gap of 8 that sizeHint() counts, so at the preferred width the
    // text has its full measured room.
    const QRect textBox = content.adjusted(symbolFrame.width() + 8, 0, 0, 0);
    painter.setFont(KelvoFont::caption());
    painter.setPen(KelvoColor::textSecondary().color());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_text, Qt::ElideRight, textBox.width()));
}
