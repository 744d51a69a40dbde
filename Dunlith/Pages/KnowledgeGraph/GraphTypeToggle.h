#pragma once

#include "KnowledgeGraph/GraphNodeType.h"

#include <QAbstractButton>

// The capsule that hides or shows one node type of the graph: the type's symbol and title,
// bright on the elevated fill while the type is shown, faint and unfilled while hidden. It is
// checked while its type is shown.
class GraphTypeToggle : public QAbstractButton
{
    Q_OBJECT
public:
    explicit GraphTypeToggle(GraphNodeType type, QWidget *parent = nullptr);

    GraphNodeType type() const { return m_type; }
    void setShown(bool shown);
    bool isShown() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshHelp();

    GraphNodeType m_type;
};
