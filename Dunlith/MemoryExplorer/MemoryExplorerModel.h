#pragma once

#include "KelvoCore/KelvoNode.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoSession.h"
#include "MemoryExplorer/MemoryCategory.h"
#include "MemoryExplorer/MemoryDraft.h"
#include "MemoryExplorer/MemoryEditing.h"
#include "Platform/LatestOnly.h"

#include <QObject>
#include <QSet>

#include <optional>

class KelvoHub;
class KelvoStore;
class ShellModel;

// The state of the Memory page: every memory, project and recent session of the store, the
// category, filters and search that narrow the list, the selected memory and the draft the
// editor changes. reload() reads the store through the hub's reader, off the window's
// thread, and applies what it read when it arrives; a page made anew shows what the last
// visit read until then, and the memory is read again only when it changed since; it filters in memory, and the visible
// list is recomputed when the state changes, not when it is drawn. Opens the memory the
// command palette hands over through the navigation model. Main thread only.
class MemoryExplorerModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int sessionLimit = 200;
    static constexpr int searchLimit = 500;

    MemoryExplorerModel(KelvoHub &hub, ShellModel &shell, QObject *parent = nullptr);

    MemoryCategory category() const { return m_category; }
    const QString &query() const { return m_query; }
    const QSet<Reliability> &reliabilityFilter() const { return m_reliabilityFilter; }
    const std::optional<QString> &projectFilter() const { return m_projectFilter; }
    // Every memory, archived ones included, most recently updated first: as last read.
    const QList<KelvoNode> &all() const { return m_all; }
    // Why the memory could not be read at the last reload (the database did not open, or
    // reading it failed, and then all() is what was read before); none once it was read.
    const std::optional<QString> &readError() const { return m_readError; }
    // The ids of the memories the search text finds; none without a search text. Searched in
    // the background as the text changes: the hits of the text before stay until the new ones
    // land (contentChanged), and hits of a text already changed again are dropped.
    const std::optional<QSet<QString>> &searchHits() const { return m_searchHits; }
    // A search for the present text is under way.
    bool isSearching() const { return m_search.isBusy(); }
    const QList<KelvoProject> &projects() const { return m_projects; }
    const QList<KelvoSession> &sessions() const { return m_sessions; }
    const std::optional<QString> &selectedID() const { return m_selectedID; }
    // The selected or new memory as the user is editing it. Its body may be older than the
    // editor's field: see isBodyEdited().
    const std::optional<MemoryDraft> &draft() const { return m_draft; }
    // The editor's field holds a body that the draft has not taken yet (setDraftBody()): a long
    // body is taken when it is saved or shown, not at every key.
    bool isBodyEdited() const { return m_bodyEdited; }
    // Whether the user changed the draft since it was taken from the stored memory (or since a
    // save of it was sent): such a draft stays when the memory is read again or saved, dirty
    // against what is stored, and is never replaced under the user's hands.
    bool isDraftEdited() const;
    MemoryEditing editing() const { return m_editing; }
    bool isNew() const { return m_editing == MemoryEditing::newMemory; }
    // Until the first load has arrived.
    bool isLoading() const { return m_loading; }

    // The memories the list shows: in the category, with a chosen reliability, in the chosen
    // project, among the search hits.
    const QList<KelvoNode> &visible() const { return m_visible; }
    // The sessions "Session History" shows: those of the chosen project, or all.
    QList<KelvoSession> visibleSessions() const;
    // The category's count: memories in it, filters and search aside; loaded sessions.
    int count(MemoryCategory category) const;
    // The stored memory being edited; none for a new memory or when it is gone.
    std::optional<KelvoNode> selectedNode() const;
    // The name of a loaded project; none for another id or none.
    std::optional<QString> projectName(const std::optional<QString> &projectId) const;

    // Reads the store again when it changed since it was last read; the result lands later
    // (loaded(), also when nothing changed). A load asked for later, or leave(), makes an
    // earlier one that has not landed yet drop its result.
    void reload();
    // The page is no longer shown: what is still being read is not applied.
    void leave();
    void setCategory(MemoryCategory category);
    void setQuery(const QString &query);
    void toggleReliability(Reliability reliability);
    void setProjectFilter(const std::optional<QString> &projectId);
    void selectMemory(const QString &id);
    void startNewMemory();
    void setDraft(const MemoryDraft &draft);
    // The editor's field changed; its body is handed over later with setDraftBody().
    void markBodyEdited();
    void setDraftBody(const QString &body);
    // What the editor reports: `memory` as written from `sent`, the draft the write was made
    // from. A draft changed since then stays as the user left it.
    void saved(const KelvoNode &memory, const MemoryDraft &sent);
    void removed(const QString &id);

signals:
    void categoryChanged();
    void queryChanged();
    void filtersChanged();
    // all, projects, sessions or the visible list changed.
    void contentChanged();
    // Another memory (or a new one) is in the editor: its view state starts again.
    void selectionChanged();
    void draftChanged();
    // The draft is about to outlive its editor (a memory created while the user typed on): an
    // editor whose field holds a body it has not handed over hands it over now.
    void bodyWanted();
    // A load has been applied, or found the memory unchanged.
    void loaded();
    // The memory shown at this row of the list is deleted: the list's next row, or its last,
    // is where the user is.
    void memoryRemoved(int row);
    // The memory asked for from elsewhere (the palette, the graph) is in the editor.
    void openedOnRequest();

private:
    struct Content
    {
        // None when the memories could not be read.
        std::optional<QList<KelvoNode>> all {};
        QList<KelvoProject> projects {};
        QList<KelvoSession> sessions {};
        // Why the memory could not be read.
        std::optional<QString> error {};
    };
    static Content read(const KelvoStore &store);
    void apply(Content content);
    void runSearch();
    void showHits(QFuture<QSet<QString>> found);
    void openRequested();
    void refreshVisible();
    void select(const std::optional<QString> &id, const std::optional<MemoryDraft> &draft, MemoryEditing editing);
    void followStored(const KelvoNode &stored);

    KelvoHub &m_hub;
    ShellModel &m_shell;
    MemoryCategory m_category = MemoryCategory::project;
    QString m_query;
    QSet<Reliability> m_reliabilityFilter;
    std::optional<QString> m_projectFilter;
    QList<KelvoNode> m_all;
    std::optional<QString> m_readError;
    std::optional<QSet<QString>> m_searchHits;
    LatestOnly<QSet<QString>> m_search {this};
    QList<KelvoProject> m_projects;
    QList<KelvoSession> m_sessions;
    std::optional<QString> m_selectedID;
    std::optional<MemoryDraft> m_draft;
    // The stored memory as the draft last took it, or the draft a save was sent from; none for a
    // new memory. A draft still equal to it has not been changed by the user.
    std::optional<MemoryDraft> m_draftBase;
    bool m_bodyEdited = false;
    MemoryEditing m_editing = MemoryEditing::existingMemory;
    QList<KelvoNode> m_visible;
    bool m_loading = true;
    // Counts loads asked for; a load applies only while it is the last one.
    quint64 m_loads = 0;
};
