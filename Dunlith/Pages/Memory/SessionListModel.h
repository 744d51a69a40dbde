#pragma once

#include "KelvoCore/KelvoSession.h"

#include <QAbstractListModel>

class MemoryExplorerModel;

// The sessions "Session History" lists, as rows for a view: each row one session the page
// shows, with its project's name ("Project" for a project no longer loaded). Resets when the
// page's content changes.
class SessionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { SessionRole = Qt::UserRole + 1, ProjectNameRole };

    explicit SessionListModel(MemoryExplorerModel &explorer, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // The display text is what a screen reader says of the row: project, client, start and
    // summary.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    MemoryExplorerModel &m_explorer;
    QList<KelvoSession> m_sessions;
};
