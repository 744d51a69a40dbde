/*
 * Builds the memory editor's drafts, either from a stored memory or blank for a category.
 */
#include "MemoryExplorer/MemoryDraft.h"

MemoryDraft MemoryDraft::of(const KelvoNode &memory)
{
    // Filled by position: the values must stand in the order MemoryDraft declares its fields.
    return {memory.id, memory.projectId, memory.kind, memory.title, memory.body, memory.reliability, memory.taskStatus};
}

MemoryDraft MemoryDraft::newIn(MemoryCategory category, const std::optional<QString> &projectID)
{
    MemoryDraft draft;
    draft.projectID = category == MemoryCategory::global ? std::nullopt : projectID;
    draft.kind = newMemoryKind(category);
    draft.reliability = Reliability::Verified;
    if (category == MemoryCategory::task)
        draft.taskStatus = TaskStatus::Open;
    return draft;
}
