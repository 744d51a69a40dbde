/*
 * Draws a capsule button for one node type and keeps its tooltip in step with its state. The
 * checked state is the single source: isShown() picks the fill, the ink and the wording, and a
 * toggled() signal leads to refreshHelp(), which rewrites the tooltip and repaints. sizeHint() and
 * paintEvent() share the constants above them, so the text fits the measured width.
 */
#include "Pages/KnowledgeGraph/GraphTypeToggle.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int paddingX = 7;
constexpr int paddingY = 3;
constexpr int symbolSize = 11;
constexpr int gap = 4;
} // namespace

GraphTypeToggle::GraphTypeToggle(GraphNodeType type, QWidget *parent) : SelectableButton(parent), m_type(type)
{
    // Starts as shown. The toggled() connection is made further down, so refreshHelp() is called
    // once by hand for the first tooltip.
    setSelected(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title(type));
    refreshHelp();
    connect(this, &QAbstractButton::toggled, this, &GraphTypeToggle::refreshHelp);
    KelvoPainting::followAppearance(this);
}

namespace {

// A title inside a sentence: its words in lower case, but for those all in capitals
// ("AI Agents" is "AI agents", "Agents IA" is "agents IA").
QString inSentence(const QString &title)
{
    QStringList words = title.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (word != word.toUpper())
            word = word.toLower();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

void GraphTypeToggle::refreshHelp()
{
    const QString type = inSentence(title(m_type));
    setToolTip(isShown() ? tr("Hide %1").arg(type) : tr("Show %1").arg(type));
    update();
}

QSize GraphTypeToggle::sizeHint() const
{
    const QFontMetrics metrics(KelvoFont::caption());
    const int width = paddingX * 2 + symbolSize + gap + metrics.horizontalAdvance(title(m_type));
    return {width, qMax(metrics.height(), symbolSize) + paddingY * 2};
}

void GraphTypeToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool shown = isShown();
    // Half a pixel in on each side, so that the outline's stroke is not cut off at the widget's
    // edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    KelvoPainting::fillShape(painter, box, box.height() / 2,
                             shown ? KelvoColor::elevated().color() : QColor(Qt::transparent),
                             KelvoColor::borderSecondary().color());
    if (hasFocus())
        KelvoPainting::focusRing(painter, box, box.height() / 2);
    const QColor ink = shown ? KelvoColor::textPrimary().color() : KelvoColor::textTertiary().color();
    const QRectF symbolBox(paddingX, (height() - symbolSize) / 2.0, symbolSize, symbolSize);
    SymbolImage::paint(painter, symbolBox, systemImage(m_type), ink);
    painter.setFont(KelvoFont::caption());
    painter.setPen(ink);
    // The text starts at 7 + 11 + 4 = 22, as sizeHint() counts it. The box runs past the right
    // edge, which does no harm to left-aligned text.
    painter.drawText(QRectF(symbolBox.right() + gap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     title(m_type));
}
