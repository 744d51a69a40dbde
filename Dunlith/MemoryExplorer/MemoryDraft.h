#pragma once

#include "KelvoCore/KelvoNode.h"
#include "MemoryExplorer/MemoryCategory.h"

#include <QString>

#include <optional>

// The editable copy of one memory that the Memory page owns and its editor changes.
struct MemoryDraft
{
    // None for a memory not created yet.
    std::optional<QString> id {};
    // None: a global memory.
    std::optional<QString> projectID {};
    NodeKind kind = NodeKind::Note;
    QString title {};
    QString body {};
    Reliability reliability = Reliability::Verified;
    // Only meaningful for tasks.
    std::optional<TaskStatus> taskStatus {};

    // A copy of a stored memory.
    static MemoryDraft of(const KelvoNode &memory);
    // A new, empty, verified memory of the category's kind; global in "Global Memory", else in
    // the given project; an open task in "Tasks".
    static MemoryDraft newIn(MemoryCategory category, const std::optional<QString> &projectID);

    bool operator==(const MemoryDraft &) const = default;
};
