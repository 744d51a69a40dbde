/*
 * Keeps a flat list of memories that grows only at its end or is emptied whole, telling attached
 * views about each change.
 */
#include "Pages/Projects/NodeListModel.h"

#include "Pages/Projects/NodeCard.h"

void NodeListModel::append(const QList<KelvoNode> &nodes)
{
    // With 3 rows, an empty list would announce an insertion from 3 to 2, a range Qt does not
    // accept.
    if (nodes.isEmpty())
        return;
    beginInsertRows({}, int(m_nodes.size()), int(m_nodes.size() + nodes.size() - 1));
    m_nodes.append(nodes);
    endInsertRows();
}

void NodeListModel::clear()
{
    beginResetModel();
    m_nodes.clear();
    endResetModel();
}

int NodeListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children.
    return parent.isValid() ? 0 : int(m_nodes.size());
}

QVariant NodeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const KelvoNode &node = m_nodes.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return node.title;
    case Qt::AccessibleDescriptionRole: return NodeCard::description(node);
    case MemoryRole: return QVariant::fromValue(node);
    default: return {};
    }
}
