#pragma once

#include "Base/EnumText.h"
#include "KelvoCore/KelvoNode.h"

#include <QString>

#include <optional>

// The Memory page's categories, in the order its sidebar lists them. The raw value is the
// case name.
enum class MemoryCategory { global, project, architecture, decision, feature, module, issue, task, sessions, archived };

template <>
struct EnumTexts<MemoryCategory>
{
    static constexpr std::array<std::pair<MemoryCategory, const char *>, 10> table {{
        {MemoryCategory::global, "global"},
        {MemoryCategory::project, "project"},
        {MemoryCategory::architecture, "architecture"},
        {MemoryCategory::decision, "decision"},
        {MemoryCategory::feature, "feature"},
        {MemoryCategory::module, "module"},
        {MemoryCategory::issue, "issue"},
        {MemoryCategory::task, "task"},
        {MemoryCategory::sessions, "sessions"},
        {MemoryCategory::archived, "archived"},
    }};
};

// "Global Memory", "Session History": in the interface language.
QString title(MemoryCategory category);
QString systemImage(MemoryCategory category);
// The kind a new memory of the category starts as: a note for the categories of no kind.
NodeKind newMemoryKind(MemoryCategory category);
// Whether the category lists memories a user can add to ("New memory").
bool offersNewMemory(MemoryCategory category);
// Whether a memory belongs to the category, whatever the filters: archived memories only
// in "Archived", and no memory in "Session History".
bool belongsTo(const KelvoNode &memory, MemoryCategory category);
// The category a memory opens in: "Archived", "Project Memory" or "Global Memory".
MemoryCategory homeCategory(const KelvoNode &memory);
