#pragma once

#include "KelvoCore/KelvoNodeVersion.h"
#include "MemoryExplorer/MemoryDraft.h"
#include "MemoryExplorer/MemoryEditing.h"

#include <QDateTime>
#include <QObject>

#include <optional>

class KelvoHub;
class MemoryExplorerModel;

// What the memory editor does with the page's draft: saving it (moving a stored memory to
// the project its scope names, in the same transaction), archiving, deleting, restoring an
// earlier version, and the stored memory's versions, reloaded whenever its update time
// changes. Made for one selection; the page makes a new one when the selection changes.
class MemoryEditorModel : public QObject
{
    Q_OBJECT

public:
    MemoryEditorModel(KelvoHub &hub, MemoryExplorerModel &explorer, QObject *parent = nullptr);

    // Earlier versions of the stored memory, newest first.
    const QList<KelvoNodeVersion> &versions() const { return m_versions; }
    // Why the last save, archive, delete or restore failed; cleared by the next one that
    // works.
    const std::optional<QString> &error() const { return m_error; }

    // True for a new memory; for a stored one, when the draft differs from it.
    static bool isDirty(const MemoryDraft &draft, const std::optional<KelvoNode> &stored);
    // A title left after trimming white space and line breaks, and something to save.
    static bool canSave(const MemoryDraft &draft, const std::optional<KelvoNode> &stored);
    // "Verified" chosen for a stored memory that is not verified yet.
    static bool showsVerifiedHint(const MemoryDraft &draft, MemoryEditing editing,
                                  const std::optional<KelvoNode> &stored);

    void save();
    void toggleArchived();
    void deleteMemory();
    void restore(const KelvoNodeVersion &version);

signals:
    void versionsChanged();
    void errorChanged();

private:
    void followStoredMemory();
    void setError(const std::optional<QString> &error);

    KelvoHub &m_hub;
    MemoryExplorerModel &m_explorer;
    QList<KelvoNodeVersion> m_versions;
    std::optional<QString> m_error;
    std::optional<std::optional<QDateTime>> m_versionsKey;
};
