// Memory queries and full-text search.
#include "KelvoStoreSql.h"

QList<KelvoEdge> KelvoStore::edges(const std::optional<QString> &projectId) const
{
    if (!projectId)
        return query("SELECT from_id, to_id, kind FROM edges", {}, readEdge);
    return query("SELECT from_id, to_id, kind FROM edges WHERE from_id = ?1 OR from_id IN "
                 "(SELECT id FROM nodes WHERE project_id = ?1)\n"
                 "OR to_id IN (SELECT id FROM nodes WHERE project_id = ?1)",
                 {*projectId}, readEdge);
}
