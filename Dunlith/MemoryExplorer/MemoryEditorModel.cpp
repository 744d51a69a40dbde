/*
 * Turns the page's draft into writes on the store and reports how each one ended. The four
 * operations copy what they need from the explorer, write nothing without a store or while another
 * write runs, and hand a closure to settle(). That sends it through the hub and then either
 * records the error or passes the outcome to the explorer. The explorer's contentChanged comes
 * back to followStoredMemory(), which decides whether the history must be read again.
 */
#include "MemoryExplorer/MemoryEditorModel.h"

#include "KelvoCore/KelvoStore.h"
#include "MemoryExplorer/MemoryExplorerModel.h"
#include "MemoryExplorer/MemoryHistory.h"
#include "MemoryHub/KelvoHub.h"
#include "Base/KelvoError.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"

#include <QPointer>

MemoryEditorModel::MemoryEditorModel(KelvoHub &hub, MemoryExplorerModel &explorer, QObject *parent)
    : QObject(parent), m_hub(hub), m_explorer(explorer), m_history(new MemoryHistory(hub, this))
{
    connect(&m_explorer, &MemoryExplorerModel::contentChanged, this, &MemoryEditorModel::followStoredMemory);
    // The memory may already be selected and loaded, so the first history read does not wait for a
    // signal.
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

bool MemoryEditorModel::canSave() const
{
    const std::optional<MemoryDraft> &draft = m_explorer.draft();
    if (!draft || m_writing)
        return false;
    // The newer body is still in the editor's field, so comparing the draft with the stored memory
    // would miss that change; only the title is left to check.
    if (m_explorer.isBodyEdited())
        return !draft->title.trimmed().isEmpty();
    // A stored memory that is gone also gives none here, which isDirty() counts as something to
    // save.
    return canSave(*draft, m_explorer.isNew() ? std::nullopt : m_explorer.selectedNode());
}

bool MemoryEditorModel::showsVerifiedHint(const MemoryDraft &draft, MemoryEditing editing,
                                          const std::optional<KelvoNode> &stored)
{
    return draft.reliability == Reliability::Verified && editing == MemoryEditing::existingMemory
        && (!stored || stored->reliability != Reliability::Verified);
}

void MemoryEditorModel::save()
{
    const std::optional<MemoryDraft> draft = m_explorer.draft();
    if (!m_hub.store() || !draft || m_writing)
        return;
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    // A task without a status is written as open. A status left over in the draft of any other
    // kind is not written.
    const std::optional<TaskStatus> status =
        draft->kind == NodeKind::Task ? std::optional(draft->taskStatus.value_or(TaskStatus::Open)) : std::nullopt;
    // The store's update keeps a memory's project, so a new scope is a move first.
    const bool moves = draft->id && stored && stored->projectId != draft->projectID;
    const auto saving = [draft = *draft, status, moves](KelvoStore &store) {
        // One transaction, so a failing update also takes back the move before it.
        return store.transaction([&] {
            if (moves)
                store.moveNode(*draft.id, draft.projectID);
            return store.remember(draft.id, draft.projectID, draft.kind, draft.title, draft.body, draft.reliability,
                                  status, QString(KelvoStore::writerIdentity));
        });
    };
    settle(tr("The memory “%1” was not saved.").arg(draft->title), saving, [this, sent = *draft](const QFuture<KelvoNode> &done) {
        // A save within the clock tick of the previous update leaves the update time as it
        // was: the history is read again whatever the time says.
        m_versionsKey.reset();
        m_explorer.saved(done.result(), sent);
    });
}

void MemoryEditorModel::toggleArchived()
{
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    if (!m_hub.store() || !stored || m_writing) {
        // Nothing is written in this case, but unlike the other operations it still has the page
        // read the store again.
        m_explorer.reload();
        return;
    }
    const QString unsaved = stored->archived ? tr("The memory “%1” is still archived.").arg(stored->title)
                                             : tr("The memory “%1” was not archived.").arg(stored->title);
    // The id and the wanted state are fixed here, so what is selected or reloaded before the write
    // runs cannot change its target.
    settle(unsaved,
           [id = stored->id, archived = !stored->archived](KelvoStore &store) { store.setArchived(id, archived); },
           [this](const QFuture<void> &) { m_explorer.reload(); });
}

void MemoryEditorModel::deleteMemory()
{
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    if (!m_hub.store() || !stored || m_writing)
        return;
    // On failure the memory stays, selected, with why; the list shows what the database holds.
    settle(tr("The memory “%1” was not deleted.").arg(stored->title),
           [id = stored->id](KelvoStore &store) { store.deleteNode(id); },
           [this, id = stored->id](const QFuture<void> &) { m_explorer.removed(id); });
}

void MemoryEditorModel::restore(const KelvoVersionExcerpt &entry)
{
    const std::optional<MemoryDraft> draft = m_explorer.draft();
    if (!m_hub.store() || !draft || m_writing)
        return;
    settle(tr("The earlier version of “%1” was not restored.").arg(entry.version.title),
           [id = entry.id](KelvoStore &store) { return store.restoreVersion(id); },
           [this, sent = *draft](const QFuture<KelvoNode> &done) {
               // Forgetting the key makes the contentChanged raised by saved() read the history
               // again, even when the update time is the same.
               m_versionsKey.reset();
               m_explorer.saved(done.result(), sent);
           });
}

// T comes from what the write returns, KelvoNode for save() and void for deleteMemory(). The
// type_identity_t keeps onDone out of deduction, so a plain lambda can be passed for it.
template <typename Write, typename T>
void MemoryEditorModel::settle(const QString &unsaved, Write write,
                std::type_identity_t<std::function<void(const QFuture<T> &)>> onDone)
{
    // Set before the write is handed over, so that a second operation is refused from here until
    // the callback below.
    setWriting(true);
    // While this editor is there it shows a failure; once it is gone the hub says it.
    const QFuture<T> writing = m_hub.write({unsaved, this}, std::move(write));
    // Handed over while the page is there, which outlives this editor.
    whenFinished(&m_explorer, writing,
                 [editor = QPointer<MemoryEditorModel>(this), explorer = &m_explorer,
                  onDone = std::move(onDone)](QFuture<T> done) {
                     std::optional<QString> failure;
                     try {
                         // The future has already finished, so this does not block; it is called
                         // because it throws again what the write threw.
                         done.waitForFinished();
                     } catch (const std::exception &error) {
                         failure = errorText(error);
                     }
                     // onDone holds a plain pointer to the editor and must not run once the editor
                     // is gone.
                     if (!editor) {
                         explorer->reload();
                         return;
                     }
                     // The editor's own state is settled before onDone, which can change the
                     // selection and so make the page replace this editor.
                     editor->setWriting(false);
                     editor->setError(failure);
                     // The page reads what the database holds; the draft the user changed
                     // stays as it is.
                     if (failure)
                         explorer->reload();
                     else
                         onDone(done);
                 });
}

void MemoryEditorModel::followStoredMemory()
{
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    const std::optional<QDateTime> key = stored ? std::optional(stored->updatedAt) : std::nullopt;
    // The outer optional is empty while no history was asked for, the inner one when no memory is
    // stored. For a new memory the first call reads with no id, and the next compares none with
    // none and returns.
    if (m_versionsKey && *m_versionsKey == key)
        return;
    m_versionsKey = key;
    m_history->read(stored ? std::optional(stored->id) : std::nullopt);
    emit versionsChanged();
}

void MemoryEditorModel::setError(const std::optional<QString> &error)
{
    if (assignIfChanged(m_error, error))
        emit errorChanged();
}

void MemoryEditorModel::setWriting(bool writing)
{
    if (assignIfChanged(m_writing, writing))
        emit writingChanged();
}
