/*
 * Serves a flat list of extension items to views, which is replaced as a whole and never edited
 * row by row.
 */
#include "Extensions/ExtensionListModel.h"

ExtensionListModel::ExtensionListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ExtensionListModel::setItems(const QList<ExtensionItem> &items)
{
    if (items == m_items)
        return;
    // The assignment must stay between these two calls, so that views and proxies drop their old
    // indexes before they read new rows.
    beginResetModel();
    m_items = items;
    endResetModel();
    emit itemsChanged();
}

std::optional<ExtensionItem> ExtensionListModel::item(const QString &id) const
{
    for (const ExtensionItem &item : m_items) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

int ExtensionListModel::rowCount(const QModelIndex &parent) const
{
    // Only the root has rows; otherwise each item would seem to contain the whole list again.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ExtensionListModel::data(const QModelIndex &index, int role) const
{
    // Turns away foreign, invalid and out-of-range indexes, which keeps at() below within the
    // list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ExtensionItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return item.name;
    case ItemRole: return QVariant::fromValue(item);
    case IdRole: return item.id;
    case KindRole: return QVariant::fromValue(item.kind);
    case ScopeKeyRole: return item.scopeKey;
    default: return {};
    }
}
