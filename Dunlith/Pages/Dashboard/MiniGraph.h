#pragma once

#include "KelvoCore/KelvoNode.h"

#include <QList>
#include <QWidget>

// A small circular picture of the most recent project's memories: a line from the centre to
// each memory, each memory a dot (larger and brighter when verified), the project a dot in
// the accent colour at the centre. Fills the space it is given.
class MiniGraph : public QWidget
{
    Q_OBJECT
public:
    explicit MiniGraph(const QList<KelvoNode> &nodes, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<KelvoNode> m_nodes;
};
