#pragma once

#include "KelvoCore/KelvoVersionExcerpt.h"
#include "MemoryExplorer/MemoryDraft.h"
#include "MemoryExplorer/MemoryEditing.h"
#include "KelvoCore/KelvoStore.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>

#include <functional>
#include <type_traits>

#include <optional>

class KelvoHub;
class MemoryExplorerModel;
class MemoryHistory;

// What the memory editor does with the page's draft: saving it (moving a stored memory to
// the project its scope names, in the same transaction), archiving, deleting, restoring an
// earlier version, and the stored memory's history, read again whenever its update time
// changes. Made for one selection; the page makes a new one when the selection changes. Each
// change is written through the hub's writer, off the window's thread, one at a time: while
// one is being written (isWriting()) the others do nothing, and the draft stays the user's to
// change (what is typed meanwhile stays, to be saved next). A change whose editor has gone by
// the time it fails is said by the hub.
class MemoryEditorModel : public QObject
{
    Q_OBJECT

public:
    MemoryEditorModel(KelvoHub &hub, MemoryExplorerModel &explorer, QObject *parent = nullptr);

    // The stored memory's earlier versions, read as far as the history shows them.
    MemoryHistory &history() const { return *m_history; }
    // Why the last save, archive, delete or restore failed; cleared by the next one that
    // works.
    const std::optional<QString> &error() const { return m_error; }
    // A save, archive, delete or restore is being written.
    bool isWriting() const { return m_writing; }

    // True for a new memory; for a stored one, when the draft differs from it.
    static bool isDirty(const MemoryDraft &draft, const std::optional<KelvoNode> &stored);
    // A title left after trimming white space and line breaks, and something to save.
    static bool canSave(const MemoryDraft &draft, const std::optional<KelvoNode> &stored);
    // The same for the page's draft, whose body the editor's field may hold a newer one of
    // (that counts as a change); false while a change is being written.
    bool canSave() const;
    // "Verified" chosen for a stored memory that is not verified yet.
    static bool showsVerifiedHint(const MemoryDraft &draft, MemoryEditing editing,
                                  const std::optional<KelvoNode> &stored);

    void save();
    void toggleArchived();
    void deleteMemory();
    // Puts back the version that an entry of the history names.
    void restore(const KelvoVersionExcerpt &entry);

signals:
    // The stored memory was written or another one selected: its history is read anew.
    void versionsChanged();
    void errorChanged();
    void writingChanged();

private:
    void followStoredMemory();
    void setError(const std::optional<QString> &error);
    void setWriting(bool writing);
    // Writes through the hub; when it is done, onDone with the finished write while this editor
    // is there, else the page reads the memory again.
    template <typename Write, typename T = std::invoke_result_t<Write &, KelvoStore &>>
    void settle(const QString &unsaved, Write write,
                std::type_identity_t<std::function<void(const QFuture<T> &)>> onDone);

    KelvoHub &m_hub;
    MemoryExplorerModel &m_explorer;
    MemoryHistory *m_history;
    std::optional<QString> m_error;
    bool m_writing = false;
    std::optional<std::optional<QDateTime>> m_versionsKey;
};
