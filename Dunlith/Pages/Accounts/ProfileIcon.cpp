/*
 * Draws an account's symbol on a tinted square, with every colour derived from the one account
 * colour. Geometry scales with the size fixed at construction; only colour and symbol can change
 * later.
 */
#include "Pages/Accounts/ProfileIcon.h"

#include "DesignSystem/Components/AccessibleRole.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "Pages/Accounts/ProfileColors.h"

#include <QPainter>

ProfileIcon::ProfileIcon(ProfileColor color, const QString &symbol, int size, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_symbol(symbol)
    , m_size(size)
{
    // Screen readers pass over it: the account's name beside it says whose it is.
    AccessibleRole::hide(this);
    setFixedSize(size, size);
}

void ProfileIcon::setIcon(ProfileColor color, const QString &symbol)
{
    // The editor calls this on every refresh, including each keystroke in the name, so an
    // unchanged icon skips the repaint.
    if (color == m_color && symbol == m_symbol)
        return;
    m_color = color;
    m_symbol = symbol;
    update();
}

void ProfileIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    QColor fill = ProfileColors::color(m_color);
    fill.setAlphaF(0.16f);
    QColor border = ProfileColors::color(m_color);
    border.setAlphaF(0.28f);
    // At size 48 the corner radius is 13.44 and the symbol size 20.16.
    KelvoPainting::fillShape(painter, box, cornerRadius(m_size), fill, border);
    SymbolImage::paint(painter, box, m_symbol, symbolSize(m_size), ProfileColors::color(m_color),
                       SymbolImage::Weight::Medium);
}
