// Remembering: writing memories, their versions, search rows and links.
#include "KelvoCore/KelvoStoreSql.h"

#include <QCoreApplication>

#include <limits>

// Edits the memory when `id` names a stored one, otherwise adds it, under the given id if there is
// one. An edit doesn't use `projectId`: the memory stays in its project, and moveNode() is the way
// to change that.
KelvoNode KelvoStore::remember(const std::optional<QString> &id,
                               const std::optional<QString> &projectId, NodeKind kind,
                               const QString &title, const QString &body,
                               Reliability reliability, const std::optional<TaskStatus> &taskStatus,
                               const QString &source)
{
    const QString trimmedTitle = title.trimmed();
    if (trimmedTitle.isEmpty())
        throw KelvoStoreError::invalid(QCoreApplication::translate("KelvoStore", "A memory needs a title."));
    const double now = nowSeconds();
    // An absent status stays absent here. An edit then keeps the stored status, and a new task
    // starts as open.
    const std::optional<QString> status = taskStatus ? std::optional(toRaw(*taskStatus)) : std::nullopt;

    // Exactly one search row per memory: whatever rows carry this id are replaced, so
    // a memory whose row went missing (or was doubled) is whole again after a write.
    // (node_id is not indexed, so finding its rows reads the whole search table; a new
    // random id cannot have any and skips that.)
    const auto insertSearchRow = [&](const QString &nodeId) {
        write("INSERT INTO nodes_fts (node_id, title, body) VALUES (?, ?, ?)",
              {nodeId, trimmedTitle, body});
    };
    const auto replaceSearchRows = [&](const QString &nodeId) {
        write("DELETE FROM nodes_fts WHERE node_id = ?", {nodeId});
        insertSearchRow(nodeId);
    };

    const auto writeNode = [&] {
        // node() finds archived memories too, so writing to one edits it, and the update below
        // brings it back from the archive instead of adding a second.
        if (id && node(*id)) {
            // The replaced state, copied as stored.
            write("INSERT INTO node_versions (node_id, title, body, reliability, edited_at, source) "
                  "SELECT id, title, body, reliability, updated_at, source FROM nodes WHERE id = ?",
                  {*id});
            // Runs after the version was copied, since that copy reads the row this statement
            // overwrites. COALESCE keeps the stored task status when none was given; created_at
            // and project_id are left alone.
            write("UPDATE nodes SET kind = ?, title = ?, body = ?, reliability = ?, "
                  "task_status = COALESCE(?, task_status), source = ?, updated_at = ?, archived = 0 "
                  "WHERE id = ?",
                  {toRaw(kind), trimmedTitle, body, toRaw(reliability), status, source, now, *id});
            replaceSearchRows(*id);
            return *id;
        }
        const QString newId = id.value_or(newRecordId());
        // Only tasks carry a status when added: a new task without one becomes open, and a status
        // given for another kind is dropped.
        const std::optional<QString> storedStatus =
            kind == NodeKind::Task ? std::optional(status.value_or(toRaw(TaskStatus::Open))) : std::nullopt;
        write("INSERT INTO nodes (id, project_id, kind, title, body, reliability, task_status, "
              "source, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {newId, projectId, toRaw(kind), trimmedTitle, body, toRaw(reliability), storedStatus,
               source, now, now});
        if (id)
            replaceSearchRows(newId);
        else
            insertSearchRow(newId);
        // The edge repeats what project_id says. moveNode() removes and adds it together with that
        // column, so the two have to be written as a pair.
        if (projectId)
            addEdge(*projectId, newId, QStringLiteral("contains"));
        return newId;
    };

    // The row, the project's activity time and the activity row commit together: a writer
    // that waits for the lock past its patience then writes nothing, so an error answer never
    // hides a saved memory that a retry would duplicate.
    return transaction([&] {
        const QString nodeId = writeNode();
        // Read back so that the caller gets what is stored, such as a kept task status. The steps
        // below also need the stored project, which on an edit can differ from `projectId`.
        const std::optional<KelvoNode> stored = node(nodeId);
        if (!stored)
            throw KelvoStoreError::notFound(QCoreApplication::translate("KelvoStore", "Memory %1").arg(nodeId));
        if (stored->projectId) {
            touchProject(*stored->projectId);
            logActivity(stored->projectId, std::nullopt,
                        id ? QStringLiteral("memory_updated") : QStringLiteral("memory_added"),
                        englishTitle(kind) + QStringLiteral(": ") + trimmedTitle);
        }
        return *stored;
    });
}

std::optional<KelvoNode> KelvoStore::node(const QString &id) const
{
    // There is no filter on archived here; callers that care must look at the returned memory.
    const QList<KelvoNode> found = query("SELECT * FROM nodes WHERE id = ?", {id}, readNode);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QList<KelvoNodeVersion> KelvoStore::versions(const QString &nodeId) const
{
    // Holds replaced states only, the highest id first. The current state is in nodes, so a memory
    // that was never edited has no versions.
    return query("SELECT node_id, title, body, reliability, edited_at, source FROM node_versions "
                 "WHERE node_id = ? ORDER BY id DESC",
                 {nodeId}, readNodeVersion);
}

qsizetype KelvoStore::versionCount(const QString &nodeId) const
{
    return scalarInt("SELECT COUNT(*) FROM node_versions WHERE node_id = ?", {nodeId});
}

QList<KelvoVersionExcerpt> KelvoStore::versionExcerpts(const QString &nodeId, const VersionPage &page) const
{
    // Raises 0 or less to 1, because SQLite's substr() reads a negative length as the characters
    // before the start.
    const qint64 length = qMax<qint64>(page.excerptLength, 1);
    // Pages run down by id, and `before` is the last id already seen, which the strict comparison
    // leaves out. With ids 9, 8 and 7 and a limit of 2, the first page is 9 and 8, and `before` 8
    // then gives 7. Without `before`, the largest 64-bit number lets the first page start at the
    // top.
    return query("SELECT id, node_id, substr(title, 1, ?), substr(body, 1, ?), reliability, edited_at, source "
                 "FROM node_versions WHERE node_id = ? AND id < ? ORDER BY id DESC LIMIT ?",
                 {length, length, nodeId, page.before.value_or(std::numeric_limits<qint64>::max()), qint64(page.limit)},
                 readVersionExcerpt);
}

KelvoNode KelvoStore::restoreVersion(qint64 versionId)
{
    // The lookup and the write share one transaction. remember() starts its own inside it, so
    // transaction() has to allow nesting.
    return transaction([&] {
        const QList<KelvoNodeVersion> found = query(
            "SELECT node_id, title, body, reliability, edited_at, source FROM node_versions WHERE id = ?",
            {versionId}, readNodeVersion);
        if (found.isEmpty())
            throw KelvoStoreError::notFound(QCoreApplication::translate("KelvoStore", "Memory"));
        return restoreVersion(found.first());
    });
}

KelvoNode KelvoStore::restoreVersion(const KelvoNodeVersion &version)
{
    const std::optional<KelvoNode> current = node(version.nodeId);
    // Without this check remember() would add a deleted memory again under its old id.
    if (!current)
        throw KelvoStoreError::notFound(QCoreApplication::translate("KelvoStore", "Memory"));
    // Goes through remember(), so the state replaced now becomes a version itself and the restore
    // can be undone. Kind, project and task status aren't part of a version and stay as they are.
    return remember(current->id, current->projectId, current->kind, version.title, version.body,
                    version.reliability, current->taskStatus, QString(writerIdentity));
}

KelvoNode KelvoStore::moveNode(const QString &id, const std::optional<QString> &projectId)
{
    return transaction([&] {
        const std::optional<KelvoNode> current = node(id);
        if (!current)
            throw KelvoStoreError::notFound(QCoreApplication::translate("KelvoStore", "Memory %1").arg(id));
        // Nothing is written when the project is the same, or absent on both sides, so no
        // project's activity time moves.
        if (current->projectId == projectId)
            return *current;
        // Checked before the first write. An absent project needs no check: it takes the memory
        // out of its project.
        if (projectId && scalarInt("SELECT COUNT(*) FROM projects WHERE id = ?", {*projectId}) == 0)
            throw KelvoStoreError::notFound(
                QCoreApplication::translate("KelvoStore", "Project “%1”").arg(*projectId));
        write("UPDATE nodes SET project_id = ? WHERE id = ?", {projectId, id});
        const QString contains = QStringLiteral("contains");
        if (current->projectId) {
            // Only the old project's "contains" edge goes; links to other memories stay.
            write("DELETE FROM edges WHERE from_id = ? AND to_id = ? AND kind = ?",
                  {*current->projectId, id, contains});
            touchProject(*current->projectId);
        }
        if (projectId) {
            addEdge(*projectId, id, contains);
            touchProject(*projectId);
        }
        return *node(id);
    });
}

void KelvoStore::addEdge(const QString &from, const QString &to, const QString &kind)
{
    // An edge that would break a uniqueness rule of the table is skipped without an error, and the
    // stored one keeps its created_at.
    write("INSERT OR IGNORE INTO edges (from_id, to_id, kind, created_at) VALUES (?, ?, ?, ?)",
          {from, to, kind, nowSeconds()});
}

void KelvoStore::setTaskStatus(const QString &id, TaskStatus status, const QString &source)
{
    transaction([&] {
        const std::optional<KelvoNode> task = node(id);
        // A memory of another kind is reported as not found, just like a missing id, and nothing
        // is written.
        if (!task || task->kind != NodeKind::Task)
            throw KelvoStoreError::notFound(QCoreApplication::translate("KelvoStore", "Task %1").arg(id));
        const QString raw = toRaw(status);
        write("UPDATE nodes SET task_status = ?, updated_at = ?, source = ? WHERE id = ?",
              {raw, nowSeconds(), source, id});
        if (task->projectId) {
            touchProject(*task->projectId);
            // Only the readable message loses its underscores; the entry's kind keeps the raw
            // value. A raw in_progress would give the kind task_in_progress and the words "in
            // progress".
            QString words = raw;
            words.replace(QLatin1Char('_'), QLatin1Char(' '));
            logActivity(task->projectId, std::nullopt, QStringLiteral("task_") + raw,
                        QStringLiteral("Task “") + task->title + QStringLiteral("” → ") + words);
        }
    });
}

void KelvoStore::setArchived(const QString &id, bool archived)
{
    // The search rows, edges and versions stay in place, so the memory can come back whole. An
    // unknown id matches no row and raises no error.
    write("UPDATE nodes SET archived = ?, updated_at = ? WHERE id = ?", {archived, nowSeconds(), id});
}

void KelvoStore::deleteNode(const QString &id)
{
    transaction([&] {
        // Search rows and edges are removed by hand, in the same transaction as the memory, so
        // that a failure halfway doesn't leave a memory that search can't find.
        write("DELETE FROM nodes_fts WHERE node_id = ?", {id});
        write("DELETE FROM edges WHERE from_id = ? OR to_id = ?", {id, id});
        // The versions go with the memory through their foreign key.
        write("DELETE FROM nodes WHERE id = ?", {id});
    });
}
