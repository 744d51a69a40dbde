/*
 * Draws one line made of an optional symbol and a path. Every size and position derives from
 * symbolSpace(), which is 0 without a symbol, so the hints, the cutting in shownText() and the
 * painting agree on where the text starts. The path is kept whole and cut anew at each paint, so
 * resizing needs no stored state. The color is held by address and must outlive the label.
 */
#include "Pages/Projects/PathLabel.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kSymbolGap = 6;
constexpr qreal kSymbolSize = 12;
}

PathLabel::PathLabel(const QString &path, const QFont &font, const KelvoColor &color, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(&color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPath(path);
    KelvoPainting::followAppearance(this);
}

void PathLabel::setPath(const QString &path)
{
    m_path = path;
    setToolTip(path);
    setAccessibleName(path);
    updateGeometry();
    update();
}

void PathLabel::setColor(const KelvoColor &color)
{
    m_color = &color;
    update();
}

void PathLabel::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

qreal PathLabel::symbolSpace() const
{
    return m_symbol.isEmpty() ? 0 : SymbolImage::side(kSymbolSize) + kSymbolGap;
}

QString PathLabel::shownText() const
{
    const int room = qMax(0, width() - int(symbolSpace()));
    return QFontMetrics(m_font).elidedText(m_path, Qt::ElideMiddle, room);
}

QSize PathLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    // The extra pixel makes up for the fraction that int() cuts from symbolSpace(); at this width
    // the whole path fits without being cut.
    return {int(symbolSpace()) + metrics.horizontalAdvance(m_path) + 1, metrics.height()};
}

QSize PathLabel::minimumSizeHint() const
{
    // Room for the symbol and four ellipses, so a layout can shrink the label far below its path.
    return {int(symbolSpace()) + QFontMetrics(m_font).horizontalAdvance(QStringLiteral("…")) * 4,
            QFontMetrics(m_font).height()};
}

void PathLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_color->color();
    qreal x = 0;
    if (!m_symbol.isEmpty()) {
        const qreal side = symbolSpace() - kSymbolGap;
        SymbolImage::paint(painter, QRectF(0, (height() - side) / 2, side, side), m_symbol, color);
        x = symbolSpace();
    }
    painter.setFont(m_font);
    painter.setPen(color);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
