/*
 * Serves a flat list of sessions from a copy taken at construction and renewed inside a model
 * reset, so the row count and the sessions agree between resets. Project names are not copied:
 * data() asks the explorer for them, which is held by reference and must outlive the model.
 */
#include "Pages/Memory/SessionListModel.h"

#include "DesignSystem/Tokens/KelvoFormat.h"
#include "MemoryExplorer/MemoryExplorerModel.h"

SessionListModel::SessionListModel(MemoryExplorerModel &explorer, QObject *parent)
    : QAbstractListModel(parent), m_explorer(explorer), m_sessions(explorer.visibleSessions())
{
    connect(&m_explorer, &MemoryExplorerModel::contentChanged, this, [this] {
        beginResetModel();
        m_sessions = m_explorer.visibleSessions();
        endResetModel();
    });
}

int SessionListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_sessions.size());
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const KelvoSession &session = m_sessions.at(index.row());
    // A session of a project that is gone still says it belonged to one.
    const QString project = m_explorer.projectName(session.projectId).value_or(tr("Project"));
    switch (role) {
    case Qt::DisplayRole:
        return QStringList {project, session.client, KelvoFormat::dayTime(session.startedAt), session.summary}.join(
            QStringLiteral(", "));
    case SessionRole: return QVariant::fromValue(session);
    case ProjectNameRole: return project;
    default: return {};
    }
}
