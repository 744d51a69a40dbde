/*
 * Presents the explorer's visible memories to a view without keeping a copy: each call reads the
 * explorer's current list. A content change resets the whole model, while a selection change only
 * announces the selected role, so the view keeps its rows and scroll position.
 */
#include "Pages/Memory/MemoryListModel.h"

#include "MemoryExplorer/MemoryExplorerModel.h"
#include "Pages/Memory/MemoryRowDelegate.h"

MemoryListModel::MemoryListModel(MemoryExplorerModel &explorer, QObject *parent)
    : QAbstractListModel(parent), m_explorer(explorer)
{
    connect(&m_explorer, &MemoryExplorerModel::contentChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&m_explorer, &MemoryExplorerModel::selectionChanged, this, [this] {
        // With no rows the last index would be row -1, so nothing is announced.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
    });
}

int MemoryListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : int(m_explorer.visible().size());
}

QVariant MemoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const KelvoNode &memory = m_explorer.visible().at(index.row());
    switch (role) {
    case Qt::DisplayRole: return memory.title;
    // What the row shows besides its title, for a screen reader on the row.
    case Qt::AccessibleDescriptionRole:
        // metaLine() reads this same index again through the memory and project name roles.
        return title(memory.reliability) + QStringLiteral(" · ") + MemoryRowDelegate::metaLine(index);
    case MemoryRole: return QVariant::fromValue(memory);
    case ProjectNameRole: {
        const std::optional<QString> name = m_explorer.projectName(memory.projectId);
        // An invalid variant means no project name, which metaLine() turns into "Global".
        return name ? QVariant(*name) : QVariant();
    }
    case SelectedRole: return m_explorer.selectedID() == memory.id;
    default: return {};
    }
}

std::optional<int> MemoryListModel::rowOf(const QString &memoryId) const
{
    const QList<KelvoNode> &visible = m_explorer.visible();
    for (int row = 0; row < visible.size(); ++row) {
        if (visible.at(row).id == memoryId)
            return row;
    }
    return std::nullopt;
}
