#pragma once

#include "KelvoCore/KelvoNode.h"

#include <QAbstractListModel>

#include <optional>

class MemoryExplorerModel;

// The Memory page's list of memories as rows for a view: each row one visible memory, with
// its project's name (or none) for the row's last line. Resets when the page's visible list
// changes; the selected row is marked, nothing else is rebuilt.
class MemoryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { MemoryRole = Qt::UserRole + 1, ProjectNameRole, SelectedRole };

    explicit MemoryListModel(MemoryExplorerModel &explorer, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The row of the visible memory with this id; none when it is not in the list.
    std::optional<int> rowOf(const QString &memoryId) const;

private:
    MemoryExplorerModel &m_explorer;
};
