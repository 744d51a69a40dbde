#pragma once

#include "DesignSystem/Components/SelectableButton.h"
#include "KnowledgeGraph/GraphNodeType.h"

// The capsule that hides or shows one node type of the graph: the type's symbol and title,
// bright on the elevated fill while the type is shown, faint and unfilled while hidden. It is
// checked while its type is shown. The page decides: a click, or the press or toggle action
// of assistive technology, only reports clicked().
class GraphTypeToggle : public SelectableButton
{
    Q_OBJECT
public:
    explicit GraphTypeToggle(GraphNodeType type, QWidget *parent = nullptr);

    GraphNodeType type() const { return m_type; }
    void setShown(bool shown) { setSelected(shown); }
    bool isShown() const { return isSelected(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshHelp();

    GraphNodeType m_type;
};
