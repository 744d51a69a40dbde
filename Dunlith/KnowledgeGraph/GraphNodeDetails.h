#pragma once

#include "KelvoCore/KelvoNode.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoSession.h"
#include "KnowledgeGraph/GraphNode.h"

#include <optional>

class KelvoStore;

// What stands behind one node of the graph in the memory as stored now: the memory, its
// project, the logged session, how many earlier versions the memory has. Each lookup that
// fails, or finds nothing, leaves its part absent; without a store every part is absent.
struct GraphNodeDetails
{
    std::optional<KelvoNode> memory {};
    std::optional<KelvoProject> project {};
    std::optional<KelvoSession> session {};
    std::optional<qsizetype> versionCount {};

    static GraphNodeDetails lookUp(const KelvoStore *store, const GraphNode &node);

    // The header's type: the memory's kind for a memory node whose memory exists ("Known
    // Issue"), else the type's title without its plural ending ("Project", "AI Agent"); a
    // memory node whose memory is gone keeps the plural "Memories".
    QString typeTitle(const GraphNode &node) const;
};
