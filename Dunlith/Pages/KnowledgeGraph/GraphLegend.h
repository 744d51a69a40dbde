#pragma once

#include "KnowledgeGraph/GraphNodeType.h"

#include <QHash>
#include <QWidget>

// The key to the graph's drawing: per node type present, the solid it is drawn as, its title
// and how many nodes it has, then how the colours read.
class GraphLegend : public QWidget
{
    Q_OBJECT
public:
    explicit GraphLegend(QWidget *parent = nullptr);

    void setCounts(const QHash<GraphNodeType, int> &counts);
    // The rows as drawn: "sphere|Memories · 3".
    QStringList rows() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<GraphNodeType> shownTypes() const;
    QString countText(GraphNodeType type) const;
    QString colourKey() const;

    QHash<GraphNodeType, int> m_counts;
};
