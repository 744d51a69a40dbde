#pragma once

#include "KelvoCore/KelvoNode.h"

#include <QAbstractListModel>
#include <QList>

// Memories as rows for a view, in the order added: each row holds its memory, its title as
// the display text and, as its description, what its card says besides (NodeCard::description).
class NodeListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { MemoryRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    // Adds rows after the last.
    void append(const QList<KelvoNode> &nodes);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<KelvoNode> m_nodes;
};
