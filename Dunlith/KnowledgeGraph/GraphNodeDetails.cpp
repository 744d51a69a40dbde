/*
 * Collects what the store holds about one graph node and names the node's type for display. lookUp
 * runs each store query through quietly(), so one failing query leaves its own part absent and the
 * others still run. typeTitle then relies on the memory found there to give a more exact title.
 */
#include "KnowledgeGraph/GraphNodeDetails.h"

#include "KelvoCore/KelvoStore.h"

#include <QCoreApplication>

namespace {

constexpr int sessionLookupLimit = 500;

// The lookup must return an optional, as nullopt stands in for a failure. Only KelvoStoreError is
// absorbed; other exceptions pass through.
template <typename Lookup>
auto quietly(Lookup &&lookup) -> decltype(lookup())
{
    try {
        return lookup();
    } catch (const KelvoStoreError &) {
        return std::nullopt;
    }
}

} // namespace

GraphNodeDetails GraphNodeDetails::lookUp(const KelvoStore *store, const GraphNode &node)
{
    GraphNodeDetails details;
    if (!store)
        return details;
    details.memory = quietly([&] { return store->node(node.id); });
    if (node.projectId)
        details.project = quietly([&] { return store->findProject(*node.projectId); });
    if (node.type == GraphNodeType::Session) {
        details.session = quietly([&]() -> std::optional<KelvoSession> {
            // Searches at most 500 sessions of the node's project; a session beyond those stays
            // absent.
            for (const KelvoSession &session : store->sessions(node.projectId, sessionLookupLimit)) {
                if (session.id == node.id)
                    return session;
            }
            return std::nullopt;
        });
    }
    // Asked only for a memory that was found, so a count of 0 is distinct from an absent one.
    if (details.memory)
        details.versionCount = quietly([&] { return std::optional(store->versionCount(node.id)); });
    return details;
}

QString GraphNodeDetails::typeTitle(const GraphNode &node) const
{
    switch (node.type) {
    case GraphNodeType::Memory:
        // The stored kind wins, because the node itself only says that it is a memory.
        return memory ? title(memory->kind) : title(GraphNodeType::Memory);
    case GraphNodeType::Project: return QCoreApplication::translate("GraphNodeType", "Project");
    case GraphNodeType::Module: return QCoreApplication::translate("GraphNodeType", "Module");
    case GraphNodeType::File: return QCoreApplication::translate("GraphNodeType", "File");
    case GraphNodeType::Feature: return QCoreApplication::translate("GraphNodeType", "Feature");
    case GraphNodeType::Decision: return QCoreApplication::translate("GraphNodeType", "Decision");
    case GraphNodeType::Task: return QCoreApplication::translate("GraphNodeType", "Task");
    case GraphNodeType::Session: return QCoreApplication::translate("GraphNodeType", "Session");
    case GraphNodeType::Agent: return QCoreApplication::translate("GraphNodeType", "AI Agent");
    }
    return {};
}
