#pragma once

#include "KelvoCore/KelvoNode.h"

#include <QHash>
#include <QStyledItemDelegate>

// Paints each memory of a NodeListModel as the card NodeCard shows: its kind in capitals and
// its reliability badge, its title, the body it shows as inline Markdown wrapped over as many
// lines as it needs (only when there is one), and who last wrote it when; 12 below every card
// but the last. A row's height is measured from its own text, without building a widget. The
// editor of a row is the NodeCard itself, so that the text of a card can be selected.
class NodeCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int gap = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The card's height at a width, the gap below it aside.
    static int cardHeight(const KelvoNode &node, int width);
    // Measures the card ahead of its row, so that the row's size costs nothing later.
    void measure(const KelvoNode &node, int width) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // The card shows the memory it was made with; nothing goes back to the model.
    void setEditorData(QWidget *, const QModelIndex &) const override {}
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

private:
    struct Measure
    {
        int width = 0;
        int height = 0;
    };
    int cachedHeight(const KelvoNode &node, int width) const;

    // Per memory id, its card's height at the width it was last measured at.
    mutable QHash<QString, Measure> m_heights;
};
