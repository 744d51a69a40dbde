#pragma once

#include "KnowledgeGraph/GraphPayload.h"

#include <QSet>
#include <QString>

#include <optional>

class KelvoStore;

// Reads the memory into one knowledge graph: projects with their memories, known files,
// sessions and the AI agents that wrote into them, joined by typed links. Only reads.
class KnowledgeGraphBuilder
{
public:
    KnowledgeGraphBuilder() = delete;

    // Writers that are not AI agents: the application itself.
    static const QSet<QString> &nonAgentSources();

    // Every project's graph, archived projects included, or only the project with this id
    // (the empty graph when there is none). Archived memories are left out. A store failure
    // ends the build: KelvoStoreError is thrown and nothing is returned.
    static GraphPayload build(const KelvoStore &store, const std::optional<QString> &projectId);
};
