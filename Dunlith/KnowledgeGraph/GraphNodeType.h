#pragma once

#include "Base/EnumText.h"

#include <QString>

// The kinds of node of the knowledge graph, in the order the page's type toggles and legend
// list them. The raw value is the type's name in the graph page's data.
enum class GraphNodeType { Project, Module, File, Feature, Decision, Memory, Task, Session, Agent };

template <>
struct EnumTexts<GraphNodeType>
{
    static constexpr std::array<std::pair<GraphNodeType, const char *>, 9> table {{
        {GraphNodeType::Project, "project"},
        {GraphNodeType::Module, "module"},
        {GraphNodeType::File, "file"},
        {GraphNodeType::Feature, "feature"},
        {GraphNodeType::Decision, "decision"},
        {GraphNodeType::Memory, "memory"},
        {GraphNodeType::Task, "task"},
        {GraphNodeType::Session, "session"},
        {GraphNodeType::Agent, "agent"},
    }};
};

// The plural title in the interface language: "Projects", "AI Agents".
QString title(GraphNodeType type);
// The solid the graph page draws nodes of the type as, in the interface language.
QString shapeName(GraphNodeType type);
// The symbol shown beside the type in the toggles, the legend and the detail panel.
QString systemImage(GraphNodeType type);

size_t qHash(GraphNodeType type, size_t seed = 0);
