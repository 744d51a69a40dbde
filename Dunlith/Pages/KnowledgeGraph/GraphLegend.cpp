/*
 * Draws the small card that explains the graph: one row per node type with a count above zero,
 * then a line on the colours. setCounts() stores the counts, rebuilds the text that assistive
 * technology reads and resizes the card. That text, rows(), sizeHint() and paintEvent() each take
 * their types from shownTypes(), so they agree on which rows there are and in what order. The
 * measuring and the painting repeat the same spacing sums and have to change together.
 */
#include "Pages/KnowledgeGraph/GraphLegend.h"

#include "DesignSystem/Components/AccessibleRole.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int padding = 12;
constexpr int rowGap = 3;
constexpr int shapeColumn = 82;
constexpr int columnGap = 6;
constexpr int keyGap = 2;
} // namespace

GraphLegend::GraphLegend(QWidget *parent) : QWidget(parent)
{
    // The mouse acts as if the card were not there, so it does not block what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read as a text: its name, then its rows as the description.
    AccessibleRole::set(this, QAccessible::StaticText);
    setAccessibleName(tr("Legend"));
    KelvoPainting::followAppearance(this);
}

void GraphLegend::setCounts(const QHash<GraphNodeType, int> &counts)
{
    m_counts = counts;
    // Each row as a sentence says it: the count, then the solid in brackets.
    QStringList spoken;
    for (GraphNodeType type : shownTypes())
        spoken.append(countText(type) + QStringLiteral(" (") + shapeName(type) + QLatin1Char(')'));
    if (!spoken.isEmpty())
        spoken.append(colourKey());
    setAccessibleDescription(spoken.join(QStringLiteral("; ")));
    updateGeometry();
    adjustSize();
    update();
}

QList<GraphNodeType> GraphLegend::shownTypes() const
{
    QList<GraphNodeType> types;
    for (GraphNodeType type : allCases<GraphNodeType>()) {
        // A type missing from the hash counts as 0, so it is left out just like one stored with 0.
        if (m_counts.value(type) > 0)
            types.append(type);
    }
    return types;
}

QString GraphLegend::countText(GraphNodeType type) const
{
    return title(type) + QStringLiteral(" · ") + KelvoFormat::integer(m_counts.value(type));
}

QString GraphLegend::colourKey() const
{
    return tr("Green: verified · grey: inferred · dark grey: outdated · amber: needs review");
}

QStringList GraphLegend::rows() const
{
    QStringList rows;
    for (GraphNodeType type : shownTypes())
        rows.append(shapeName(type) + QLatin1Char('|') + countText(type));
    if (!rows.isEmpty())
        rows.append(colourKey());
    return rows;
}

QSize GraphLegend::sizeHint() const
{
    const QFontMetrics metrics(KelvoFont::caption());
    const QList<GraphNodeType> types = shownTypes();
    int width = 0;
    for (GraphNodeType type : types)
        width = qMax(width, shapeColumn + columnGap + metrics.horizontalAdvance(countText(type)));
    // Gaps lie between rows only: three rows of 15 pixels take 3 * 15 + 2 * 3 = 51. The colour
    // line then adds 2 + 3 + 15 = 20, and the padding 24, for 95 in all.
    int height = int(types.size()) * metrics.height() + int(qMax<qsizetype>(0, types.size() - 1)) * rowGap;
    if (!types.isEmpty()) {
        width = qMax(width, metrics.horizontalAdvance(colourKey()));
        height += keyGap + rowGap + metrics.height();
    }
    return {width + 2 * padding, height + 2 * padding};
}

void GraphLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(painter, rect(), 10, KelvoColor::surface().color(0.92));
    const QFont font = KelvoFont::caption();
    const int line = QFontMetrics(font).height();
    painter.setFont(font);
    int y = padding;
    const QList<GraphNodeType> types = shownTypes();
    for (GraphNodeType type : types) {
        painter.setPen(KelvoColor::textTertiary().color());
        painter.drawText(QRect(padding, y, shapeColumn, line), Qt::AlignLeft | Qt::AlignVCenter, shapeName(type));
        painter.setPen(KelvoColor::textSecondary().color());
        painter.drawText(QRect(padding + shapeColumn + columnGap, y, width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                         countText(type));
        y += line + rowGap;
    }
    if (!types.isEmpty()) {
        painter.setPen(KelvoColor::textTertiary().color());
        // The loop has already added rowGap after the last row, so keyGap alone completes the
        // distance that sizeHint() reserves.
        painter.drawText(QRect(padding, y + keyGap, width() - padding, line), Qt::AlignLeft | Qt::AlignVCenter,
                         colourKey());
    }
}
