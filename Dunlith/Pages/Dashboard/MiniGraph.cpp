/*
 * Paints the nodes as a star, with MiniGraphLayout working out the centre and the positions from
 * the widget's current size. No positions are kept between paints, so a resize needs no handling
 * of its own. The order of drawing matters: the lines go first, then the memory dots cover their
 * outer ends, and the centre dot covers the point where they meet.
 */
#include "Pages/Dashboard/MiniGraph.h"

#include "Dashboards/MiniGraphLayout.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

#include <QPainter>

MiniGraph::MiniGraph(const QList<KelvoNode> &nodes, QWidget *parent)
    : QWidget(parent)
    , m_nodes(nodes)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(40, 40);
    setAccessibleName(KelvoFormat::counted(nodes.size(), tr("%1 memory around the most recent project"),
                                           tr("%1 memories around the most recent project")));
    KelvoPainting::followAppearance(this);
}

void MiniGraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF area = size();
    const QPointF centre = MiniGraphLayout::centre(area);
    const QList<QPointF> positions = MiniGraphLayout::positions(int(m_nodes.size()), area);

    painter.setPen(QPen(KelvoColor::borderPrimary().color(), 1));
    for (const QPointF &position : positions)
        painter.drawLine(centre, position);

    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        // Position i belongs to node i, so the layout must not return more positions than it was
        // asked for.
        const bool verified = m_nodes.at(i).reliability == Reliability::Verified;
        painter.setBrush(verified ? KelvoColor::textPrimary().color() : KelvoColor::textSecondary().color());
        const qreal radius = verified ? 5 : 3.5;
        painter.drawEllipse(positions.at(i), radius, radius);
    }
    painter.setBrush(KelvoColor::accent().color());
    painter.drawEllipse(centre, 7, 7);
}
