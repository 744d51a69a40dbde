#pragma once

#include "KnowledgeGraph/GraphNodeType.h"

#include <QString>

#include <optional>

// One node of the knowledge graph as the graph page draws it.
struct GraphNode
{
    // Unique within a payload; a memory's, project's or session's id, "file:<project>:<path>"
    // or "agent:<writer>".
    QString id {};
    QString label {};
    GraphNodeType type = GraphNodeType::Memory;
    // Absent for agents.
    std::optional<QString> projectId {};
    // The stored reliability text of the memory the node stands for; absent otherwise.
    std::optional<QString> reliability {};
    // Relative size of the drawing.
    double val = 1;

    bool operator==(const GraphNode &) const = default;
};
