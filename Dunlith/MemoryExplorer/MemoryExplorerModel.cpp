/*
 * Keeps what was last read from the store and derives the visible list, the selection and the
 * draft from it. reload() reads through the hub and lands in apply(), which replaces the lists,
 * starts the search again, filters, and lets an unedited draft follow its stored memory. A change
 * of category or filter works on the lists already read; a search text also asks the store for
 * hits, which arrive later in showHits(). User selections go through select(), which sets draft,
 * base and editing state together, while saved() and removed() patch the list at once and then
 * reload.
 */
#include "MemoryExplorer/MemoryExplorerModel.h"

#include "Base/SpacesAndTabs.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/KeptReadings.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"
#include "Shell/Model/ShellModel.h"

#include <utility>

namespace {

// Only a store error becomes an empty result; any other exception passes through.
template <typename Read>
auto orEmpty(Read &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const KelvoStoreError &) {
        return {};
    }
}

} // namespace

MemoryExplorerModel::MemoryExplorerModel(KelvoHub &hub, ShellModel &shell, QObject *parent)
    : QObject(parent), m_hub(hub), m_shell(shell)
{
    // Nothing is read here: the page counts as loading until the first content is applied.
    connect(&m_shell, &ShellModel::memoryToOpenChanged, this, &MemoryExplorerModel::openRequested);
    connect(&m_hub, &KelvoHub::storeChanged, this, &MemoryExplorerModel::reload);
}

QList<KelvoSession> MemoryExplorerModel::visibleSessions() const
{
    QList<KelvoSession> shown;
    for (const KelvoSession &session : m_sessions) {
        if (!m_projectFilter || session.projectId == *m_projectFilter)
            shown.append(session);
    }
    return shown;
}

int MemoryExplorerModel::count(MemoryCategory category) const
{
    // Sessions are read with sessionLimit, so this count does not go beyond 200.
    if (category == MemoryCategory::sessions)
        return int(m_sessions.size());
    return int(std::count_if(m_all.cbegin(), m_all.cend(),
                             [category](const KelvoNode &memory) { return belongsTo(memory, category); }));
}

std::optional<KelvoNode> MemoryExplorerModel::selectedNode() const
{
    if (!m_selectedID)
        return std::nullopt;
    // Looks through all memories, not the visible ones, so a filter that hides the selected memory
    // does not take it from the editor.
    for (const KelvoNode &memory : m_all) {
        if (memory.id == *m_selectedID)
            return memory;
    }
    return std::nullopt;
}

std::optional<QString> MemoryExplorerModel::projectName(const std::optional<QString> &projectId) const
{
    if (!projectId)
        return std::nullopt;
    for (const KelvoProject &project : m_projects) {
        if (project.id == *projectId)
            return project.name;
    }
    return std::nullopt;
}

void MemoryExplorerModel::reload()
{
    if (!m_hub.reader()) {
        // With no list of memories given, apply() keeps those read before, while projects and
        // sessions become empty.
        apply({.error = m_hub.openError().value_or(tr("The memory isn't available."))});
        emit loaded();
        return;
    }
    // Each load remembers its number. After two quick calls numbered 1 and 2, the result of 1
    // finds m_loads at 2 and is dropped.
    const quint64 load = ++m_loads;
    m_hub.readings()->read<Content>(
        this, {.read = &MemoryExplorerModel::read, .unreadable = [](const QString &reason) { return Content {.error = reason}; }},
        [this, load](const Content &content, Reading reading) {
            if (reading == Reading::kept) {
                // What the last visit read shows until the memory is read, never over what
                // this visit has shown.
                if (m_loading)
                    apply(content);
                // loaded() is not emitted for a kept reading, as the real one is still to come.
                return;
            }
            if (load != m_loads)
                return;
            // When the memory is unchanged there is nothing to apply, but whoever waits for
            // loaded() still gets it.
            if (reading == Reading::read)
                apply(content);
            emit loaded();
        });
}

void MemoryExplorerModel::leave()
{
    // No load holds the new number, so a result still under way is dropped when it lands.
    ++m_loads;
}

// Static because it runs off the window's thread: it fills its own Content and touches no member
// of the page.
MemoryExplorerModel::Content MemoryExplorerModel::read(const KelvoStore &store)
{
    Content content;
    try {
        // Archived memories are read too, since the categories, their counts and the filters all
        // work on this one list.
        content.all = store.nodes(std::nullopt, {.archived = Archived::included, .withoutProject = WithoutProject::allMemories});
    } catch (const KelvoStoreError &error) {
        content.error = error.description();
    }
    content.projects = orEmpty([&] { return store.projects(Archived::included); });
    content.sessions = orEmpty([&] { return store.sessions(std::nullopt, sessionLimit); });
    return content;
}

void MemoryExplorerModel::apply(Content content)
{
    // A memory that could not be read did not become empty: what was read before stays.
    if (content.all)
        m_all = std::move(*content.all);
    m_readError = std::move(content.error);
    m_projects = std::move(content.projects);
    m_sessions = std::move(content.sessions);
    m_loading = false;
    // Comes before the filtering because an empty search text clears the hits at once. With a
    // text, the earlier hits filter the list until showHits() runs.
    runSearch();
    refreshVisible();
    // If the selected memory is no longer stored, the draft is left as it is.
    if (m_selectedID && m_editing == MemoryEditing::existingMemory) {
        if (const std::optional<KelvoNode> stored = selectedNode())
            followStored(*stored);
    }
    // A memory asked for before it was loaded may be in the list now.
    openRequested();
    m_hub.refreshCounts();
}

void MemoryExplorerModel::runSearch()
{
    const QString trimmed = trimmedOfSpacesAndTabs(m_query);
    if (trimmed.isEmpty()) {
        // Dropped so that late hits cannot narrow the list after the text was cleared. No set
        // means no search filter.
        m_search.drop();
        m_searchHits = std::nullopt;
        return;
    }
    StoreReader *reader = m_hub.reader();
    if (!reader) {
        m_search.drop();
        // An empty set, unlike none, hides every memory.
        m_searchHits = QSet<QString>();
        return;
    }
    // Only the ids: the list shows the memories already read.
    m_search.request(
        [reader, trimmed] {
            // The text is copied into the closure, as m_query can change while the search runs on
            // another thread.
            return reader->read([trimmed](const KelvoStore &store) {
                QSet<QString> hits;
                for (const KelvoNode &memory : store.search(trimmed, std::nullopt, searchLimit, SearchRead::withoutBodies))
                    hits.insert(memory.id);
                return hits;
            });
        },
        [this](QFuture<QSet<QString>> found) { showHits(std::move(found)); });
}

void MemoryExplorerModel::showHits(QFuture<QSet<QString>> found)
{
    QSet<QString> hits;
    try {
        found.waitForFinished();
        // A cancelled future finishes without a result, and result() may not be called on it.
        if (found.resultCount() > 0)
            hits = found.result();
    } catch (const std::exception &) {
        // A failing search finds nothing.
    }
    m_searchHits = std::move(hits);
    refreshVisible();
}

void MemoryExplorerModel::refreshVisible()
{
    QList<KelvoNode> shown;
    for (const KelvoNode &memory : std::as_const(m_all)) {
        if (!belongsTo(memory, m_category))
            continue;
        // An empty set of reliabilities means no filter.
        if (!m_reliabilityFilter.isEmpty() && !m_reliabilityFilter.contains(memory.reliability))
            continue;
        // A memory without a project equals no chosen project, so a project filter hides the
        // global memories.
        if (m_projectFilter && memory.projectId != m_projectFilter)
            continue;
        if (m_searchHits && !m_searchHits->contains(memory.id))
            continue;
        shown.append(memory);
    }
    m_visible = shown;
    emit contentChanged();
}

void MemoryExplorerModel::openRequested()
{
    const std::optional<QString> wanted = m_shell.memoryToOpen();
    if (!wanted)
        return;
    const auto found = std::find_if(m_all.cbegin(), m_all.cend(), [&](const KelvoNode &memory) { return memory.id == *wanted; });
    // The request stays in the shell, to be tried again when the next content is applied.
    if (found == m_all.cend())
        return;
    // A copy, because slots of the signals below could change m_all and leave the iterator
    // dangling.
    const KelvoNode memory = *found;
    // Cleared first, so that a nested call of this function finds no request and returns.
    m_shell.setMemoryToOpen(std::nullopt);
    m_category = homeCategory(memory);
    // Filters and search are emptied because any of them could hide the memory from the list.
    m_projectFilter = std::nullopt;
    m_reliabilityFilter.clear();
    m_query.clear();
    emit categoryChanged();
    emit filtersChanged();
    emit queryChanged();
    runSearch();
    refreshVisible();
    select(memory.id, MemoryDraft::of(memory), MemoryEditing::existingMemory);
    emit openedOnRequest();
}

void MemoryExplorerModel::setCategory(MemoryCategory category)
{
    m_category = category;
    emit categoryChanged();
    refreshVisible();
    select(std::nullopt, std::nullopt, m_editing);
}

void MemoryExplorerModel::setQuery(const QString &query)
{
    if (!assignIfChanged(m_query, query))
        return;
    emit queryChanged();
    runSearch();
    refreshVisible();
}

void MemoryExplorerModel::toggleReliability(Reliability reliability)
{
    // remove() tells whether the value was in the set; only when it was not is it added.
    if (!m_reliabilityFilter.remove(reliability))
        m_reliabilityFilter.insert(reliability);
    emit filtersChanged();
    refreshVisible();
}

void MemoryExplorerModel::setProjectFilter(const std::optional<QString> &projectId)
{
    if (!assignIfChanged(m_projectFilter, projectId))
        return;
    emit filtersChanged();
    refreshVisible();
}

void MemoryExplorerModel::selectMemory(const QString &id)
{
    // An id that is not loaded leaves the selection and the draft untouched.
    const auto found = std::find_if(m_all.cbegin(), m_all.cend(), [&](const KelvoNode &memory) { return memory.id == id; });
    if (found != m_all.cend())
        select(id, MemoryDraft::of(*found), MemoryEditing::existingMemory);
}

void MemoryExplorerModel::startNewMemory()
{
    // The filtered project is preferred, then the first loaded one, then none. newIn() ignores it
    // for a global memory.
    const std::optional<QString> project =
        m_projectFilter ? m_projectFilter
                        : (m_projects.isEmpty() ? std::nullopt : std::optional(m_projects.first().id));
    select(std::nullopt, MemoryDraft::newIn(m_category, project), MemoryEditing::newMemory);
}

void MemoryExplorerModel::setDraft(const MemoryDraft &draft)
{
    if (m_draft && assignIfChanged(*m_draft, draft))
        emit draftChanged();
}

bool MemoryExplorerModel::isDraftEdited() const
{
    // A new memory has no base, so its draft counts as edited from the start, even while empty.
    // With neither draft nor base the answer is false.
    return m_bodyEdited || m_draft != m_draftBase;
}

void MemoryExplorerModel::markBodyEdited()
{
    // Only the first change since the last hand-over emits; later keys find the flag already set.
    if (m_draft && !std::exchange(m_bodyEdited, true))
        emit draftChanged();
}

void MemoryExplorerModel::setDraftBody(const QString &body)
{
    if (!m_draft)
        return;
    // The flag is cleared even when the body turns out equal, and draftChanged() is then still due
    // because isBodyEdited() changed.
    const bool wasEdited = std::exchange(m_bodyEdited, false);
    if (assignIfChanged(m_draft->body, body) || wasEdited)
        emit draftChanged();
}

void MemoryExplorerModel::saved(const KelvoNode &memory, const MemoryDraft &sent)
{
    // A draft that is still the one sent follows the memory as written (the store trims the
    // title); one the user changed meanwhile stays, to be saved over it.
    if (!m_bodyEdited && m_draft == sent)
        m_draftBase = sent;
    m_editing = MemoryEditing::existingMemory;
    // True for a memory just created, as no id was selected until now.
    const bool another = m_selectedID != memory.id;
    m_selectedID = memory.id;
    // The saved memory is the most recent one; the editor finds it at once, the rest of the
    // page follows when the load lands.
    m_all.removeIf([&](const KelvoNode &node) { return node.id == memory.id; });
    m_all.prepend(memory);
    // Id and list are both in place by now, because the contentChanged emitted here makes the
    // editor look up the selected memory.
    refreshVisible();
    followStored(memory);
    // bodyWanted() must come before selectionChanged(), after which the old editor and the text in
    // its field may be gone.
    if (another) {
        if (m_bodyEdited)
            emit bodyWanted();
        emit selectionChanged();
    }
    reload();
}

// The selected memory as stored now. The draft follows it unless the user changed the draft;
// a changed draft stays, dirty against what is stored, and from a memory just created it
// names that memory, so that its next save updates it.
void MemoryExplorerModel::followStored(const KelvoNode &stored)
{
    MemoryDraft fresh = MemoryDraft::of(stored);
    // Asked before the base is replaced. If "Title " was sent and stored as "Title", the draft
    // still equals the old base and takes the trimmed title; against the new base it would look
    // edited.
    const bool edited = isDraftEdited();
    m_draftBase = fresh;
    if (!m_draft)
        return;
    if (!edited) {
        if (assignIfChanged(*m_draft, fresh))
            emit draftChanged();
        return;
    }
    if (assignIfChanged(m_draft->id, std::optional(stored.id)))
        emit draftChanged();
}

void MemoryExplorerModel::removed(const QString &id)
{
    // The list drops the memory at once, its neighbour taking its row; the rest of the page
    // follows when the load lands.
    const auto listed = std::find_if(m_visible.cbegin(), m_visible.cend(),
                                     [&](const KelvoNode &memory) { return memory.id == id; });
    // The row is taken before the removal and announced after it. If row 2 is deleted, the memory
    // that was in row 3 is in row 2 when the signal arrives.
    const std::optional<int> row = listed == m_visible.cend() ? std::nullopt
                                                              : std::optional(int(listed - m_visible.cbegin()));
    m_all.removeIf([&](const KelvoNode &memory) { return memory.id == id; });
    refreshVisible();
    if (row)
        emit memoryRemoved(*row);
    if (m_selectedID == id)
        select(std::nullopt, std::nullopt, m_editing);
    reload();
}

void MemoryExplorerModel::select(const std::optional<QString> &id, const std::optional<MemoryDraft> &draft,
                                 MemoryEditing editing)
{
    // The editor's identity: the memory's id, or "new" while none is selected.
    const bool identityChanged = m_selectedID != id || (!id && m_editing != editing);
    // The old id and editing state had to be compared above, before they are overwritten here.
    m_selectedID = id;
    m_draft = draft;
    m_draftBase = editing == MemoryEditing::existingMemory ? draft : std::nullopt;
    m_bodyEdited = false;
    m_editing = editing;
    if (identityChanged)
        emit selectionChanged();
    // Emitted even when the same memory is selected again, since its draft was replaced and
    // unsaved changes are gone.
    emit draftChanged();
}
