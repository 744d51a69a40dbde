// Remembering: writing memories, their versions, search rows and links.
#include "KelvoStoreSql.h"

std::optional<KelvoNode> KelvoStore::node(const QString &id) const
{
    const QList<KelvoNode> found = query("SELECT * FROM nodes WHERE id = ?", {id}, readNode);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QList<KelvoNodeVersion> KelvoStore::versions(const QString &nodeId) const
{
    return query("SELECT node_id, title, body, reliability, edited_at, source FROM node_versions "
                 "WHERE node_id = ? ORDER BY id DESC",
                 {nodeId}, readNodeVersion);
}
