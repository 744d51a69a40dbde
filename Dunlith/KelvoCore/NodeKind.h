#pragma once

#include "Base/EnumText.h"

// The kind of a memory, in listing order.
enum class NodeKind { Architecture, Decision, Feature, Module, Issue, Task, Note, File };

template <>
struct EnumTexts<NodeKind>
{
    static constexpr std::array<std::pair<NodeKind, const char *>, 8> table {{
        {NodeKind::Architecture, "architecture"},
        {NodeKind::Decision, "decision"},
        {NodeKind::Feature, "feature"},
        {NodeKind::Module, "module"},
        {NodeKind::Issue, "issue"},
        {NodeKind::Task, "task"},
        {NodeKind::Note, "note"},
        {NodeKind::File, "file"},
    }};
};

// The display title in the interface language.
QString title(NodeKind kind);
// The English title, for texts stored in the database.
QString englishTitle(NodeKind kind);
