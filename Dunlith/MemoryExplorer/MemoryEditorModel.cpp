#include "MemoryExplorer/MemoryEditorModel.h"

#include "KelvoCore/KelvoStore.h"
#include "MemoryExplorer/MemoryExplorerModel.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/AssignIfChanged.h"

MemoryEditorModel::MemoryEditorModel(KelvoHub &hub, MemoryExplorerModel &explorer, QObject *parent)
    : QObject(parent), m_hub(hub), m_explorer(explorer)
{
    connect(&m_explorer, &MemoryExplorerModel::contentChanged, this, &MemoryEditorModel::followStoredMemory);
    followStoredMemory();
}

bool MemoryEditorModel::isDirty(const MemoryDraft &draft, const std::optional<KelvoNode> &stored)
{
    return !stored || MemoryDraft::of(*stored) != draft;
}

bool MemoryEditorModel::canSave(const MemoryDraft &draft, const std::optional<KelvoNode> &stored)
{
    return !draft.title.trimmed().isEmpty() && isDirty(draft, stored);
}

bool MemoryEditorModel::showsVerifiedHint(const MemoryDraft &draft, MemoryEditing editing,
                                          const std::optional<KelvoNode> &stored)
{
    return draft.reliability == Reliability::Verified && editing == MemoryEditing::existingMemory
        && (!stored || stored->reliability != Reliability::Verified);
}

void MemoryEditorModel::save()
{
    KelvoStore *store = m_hub.store();
    const std::optional<MemoryDraft> draft = m_explorer.draft();
    if (!store || !draft)
        return;
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    const std::optional<TaskStatus> status =
        draft->kind == NodeKind::Task ? std::optional(draft->taskStatus.value_or(TaskStatus::Open)) : std::nullopt;
    try {
        const KelvoNode saved = store->transaction([&] {
            // The store's update keeps a memory's project, so a new scope is a move first.
            if (draft->id && stored && stored->projectId != draft->projectID)
                store->moveNode(*draft->id, draft->projectID);
            return store->remember(draft->id, draft->projectID, draft->kind, draft->title, draft->body,
                                   draft->reliability, status, QString(KelvoStore::writerIdentity));
        });
        // A save within the clock tick of the previous update leaves the update time as it
        // was: the history is read again whatever the time says.
        m_versionsKey.reset();
        m_explorer.saved(saved);
        setError(std::nullopt);
    } catch (const KelvoStoreError &error) {
        setError(error.description());
    }
}

void MemoryEditorModel::toggleArchived()
{
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    if (KelvoStore *store = m_hub.store(); store && stored) {
        try {
            store->setArchived(stored->id, !stored->archived);
            setError(std::nullopt);
        } catch (const KelvoStoreError &error) {
            setError(error.description());
        }
    }
    m_explorer.reload();
}

void MemoryEditorModel::deleteMemory()
{
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    KelvoStore *store = m_hub.store();
    if (!store || !stored)
        return;
    try {
        store->deleteNode(stored->id);
    } catch (const KelvoStoreError &error) {
        // The memory stays, selected, with why; the list shows what the database holds.
        setError(error.description());
        m_explorer.reload();
        return;
    }
    m_explorer.removed();
}

void MemoryEditorModel::restore(const KelvoNodeVersion &version)
{
    KelvoStore *store = m_hub.store();
    if (!store)
        return;
    try {
        const KelvoNode restored = store->restoreVersion(version);
        m_versionsKey.reset();
        setError(std::nullopt);
        m_explorer.saved(restored);
    } catch (const KelvoStoreError &error) {
        setError(error.description());
        m_explorer.reload();
    }
}

void MemoryEditorModel::followStoredMemory()
{
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    const std::optional<QDateTime> key = stored ? std::optional(stored->updatedAt) : std::nullopt;
    if (m_versionsKey && *m_versionsKey == key)
        return;
    m_versionsKey = key;
    QList<KelvoNodeVersion> versions;
    if (KelvoStore *store = m_hub.store(); store && stored) {
        try {
            versions = store->versions(stored->id);
        } catch (const KelvoStoreError &) {
        }
    }
    m_versions = versions;
    emit versionsChanged();
}

void MemoryEditorModel::setError(const std::optional<QString> &error)
{
    if (assignIfChanged(m_error, error))
        emit errorChanged();
}
