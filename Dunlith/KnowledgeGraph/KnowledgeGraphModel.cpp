/*
 * Holds what the graph page shows and keeps it in step with the page behind the bridge. A reload
 * builds a result from a store snapshot of the scope, then stores it, sends it over the bridge and
 * announces it. User actions change the state here and call the bridge, while the bridge's own
 * signals come back into the same setters. A load number decides whether a finished build still
 * counts.
 */
#include "KnowledgeGraph/KnowledgeGraphModel.h"

#include "KnowledgeGraph/GraphBridge.h"
#include "KnowledgeGraph/KnowledgeGraphBuilder.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"

KnowledgeGraphModel::KnowledgeGraphModel(KelvoHub &hub, GraphBridge &bridge, QObject *parent)
    : QObject(parent), m_hub(hub), m_bridge(bridge)
{
}

// Looked up at each call instead of being kept, so after a reload it gives the node as the new
// payload has it.
std::optional<GraphNode> KnowledgeGraphModel::selected() const
{
    if (!m_selectedID)
        return std::nullopt;
    for (const GraphNode &node : m_payload.nodes) {
        if (node.id == *m_selectedID)
            return node;
    }
    return std::nullopt;
}

QHash<GraphNodeType, int> KnowledgeGraphModel::typeCounts() const
{
    QHash<GraphNodeType, int> counts;
    for (const GraphNode &node : m_payload.nodes)
        ++counts[node.type];
    return counts;
}

void KnowledgeGraphModel::appear(const std::optional<QString> &selectedProjectID)
{
    // Unique connections keep a second appear() from running each slot twice. They are made before
    // the load, so a signal it causes finds its slot.
    connect(&m_bridge, &GraphBridge::selected, this, &KnowledgeGraphModel::setSelectedID, Qt::UniqueConnection);
    connect(&m_bridge, &GraphBridge::ready, this, &KnowledgeGraphModel::setLoadingOff, Qt::UniqueConnection);
    // No selected project leaves the scope as it was, whereas appearAgain() then goes back to all
    // projects.
    if (selectedProjectID && assignIfChanged(m_scope, selectedProjectID))
        emit scopeChanged();
    reload();
}

void KnowledgeGraphModel::appearAgain(const std::optional<QString> &selectedProjectID)
{
    if (assignIfChanged(m_scope, selectedProjectID))
        emit scopeChanged();
    setFocused(false);
    setSelectedID(std::nullopt);
    if (assignIfChanged(m_query, QString()))
        emit queryChanged();
    if (!m_hidden.isEmpty()) {
        m_hidden.clear();
        emit hiddenChanged();
    }
    if (assignIfChanged(m_showLegend, false))
        emit legendShownChanged();
    if (assignIfChanged(m_payload, GraphPayload()))
        emit payloadChanged();
    // The one place that turns loading on again after it has ended.
    if (assignIfChanged(m_loading, true))
        emit loadingChanged();
    // The graph page keeps its own view state: it starts again too.
    m_bridge.resetView();
    // Sends the emptied search. The emptied set of hidden types reaches the page later, with the
    // data in apply().
    m_bridge.search(m_query);
    reload();
}

void KnowledgeGraphModel::leave()
{
    // The running build is not stopped; its number is now out of date, so reload() drops the
    // result.
    ++m_loads;
}

void KnowledgeGraphModel::reload()
{
    StoreReader *reader = m_hub.reader();
    if (!reader)
        return;
    const quint64 load = ++m_loads;
    // The scope is copied into the read, since m_scope may change while it runs.
    whenFinished(this, reader->read([scope = m_scope](const KelvoStore &store) { return build(store, scope); }),
                 [this, load](QFuture<Build> built) {
                     // If loads 4 and 5 are both running, 4 is dropped whichever ends first,
                     // because m_loads is 5.
                     if (load != m_loads)
                         return;
                     Build result;
                     // An exception from the read comes out of result(). The empty Build is
                     // applied all the same, which also ends the loading state.
                     try {
                         result = built.result();
                     } catch (const std::exception &) {
                     }
                     apply(std::move(result));
                 });
}

KnowledgeGraphModel::Build KnowledgeGraphModel::build(const KelvoStore &store, const std::optional<QString> &scope)
{
    // The two reads fail separately: when the graph cannot be built, the list of projects is still
    // delivered, and the other way round.
    Build built;
    try {
        built.projects = store.projects(Archived::included);
    } catch (const KelvoStoreError &) {
    }
    try {
        built.payload = KnowledgeGraphBuilder::build(store, scope);
    } catch (const KelvoStoreError &) {
    }
    built.json = built.payload.toJson();
    return built;
}

void KnowledgeGraphModel::apply(Build build)
{
    if (assignIfChanged(m_projects, build.projects))
        emit projectsChanged();
    const bool payloadChanged = assignIfChanged(m_payload, build.payload);
    // Sent even when the payload is unchanged, and before the signal, so listeners run after the
    // bridge has the new data.
    m_bridge.setData(build.json);
    m_bridge.setHiddenTypes(m_hidden);
    if (payloadChanged)
        emit this->payloadChanged();
    if (m_payload.nodes.isEmpty())
        setLoadingOff();
    emit loaded();
}

void KnowledgeGraphModel::setScope(const std::optional<QString> &projectId)
{
    if (!assignIfChanged(m_scope, projectId))
        return;
    emit scopeChanged();
    setFocused(false);
    reload();
}

void KnowledgeGraphModel::setQuery(const QString &query)
{
    if (!assignIfChanged(m_query, query))
        return;
    emit queryChanged();
    m_bridge.search(m_query);
    // A single match is what the user looks for: it is selected as they type.
    const GraphSearch::Result found = matches();
    // The count is tested first, so best() has a value. Comparing with the selection avoids
    // selecting the same node again as more letters are typed.
    if (found.count() == 1 && m_selectedID != found.best())
        selectInGraph(*found.best());
}

void KnowledgeGraphModel::chooseNextMatch()
{
    if (const std::optional<QString> next = matches().after(m_selectedID))
        selectInGraph(*next);
}

GraphSearch::Result KnowledgeGraphModel::matches() const
{
    QSet<QString> branch;
    // The focus id can outlast the focus, as setFocused(false) leaves it set, so both are tested.
    // While focused, the branch holds at least that id; an empty branch therefore means no
    // restriction.
    if (m_focused && m_focusID) {
        branch.insert(*m_focusID);
        for (const GraphPayload::Neighbor &neighbor : m_payload.neighbors(*m_focusID))
            branch.insert(neighbor.node.id);
    }
    return GraphSearch::find(m_payload.nodes, m_query, [&](const GraphNode &node) {
        return !m_hidden.contains(node.type) && (branch.isEmpty() || branch.contains(node.id));
    });
}

void KnowledgeGraphModel::toggleType(GraphNodeType type)
{
    // remove() tells whether the type was hidden, so one call both tests and shows it again.
    if (!m_hidden.remove(type))
        m_hidden.insert(type);
    emit hiddenChanged();
    m_bridge.setHiddenTypes(m_hidden);
}

void KnowledgeGraphModel::toggleFocus()
{
    setFocused(!m_focused);
    // Reads the new focus state, so it must follow the line above. The branch stays with the node
    // selected at this moment, even if the selection then moves.
    m_focusID = m_focused ? m_selectedID : std::nullopt;
    m_bridge.focusBranch(m_focusID);
}

void KnowledgeGraphModel::toggleLegend()
{
    m_showLegend = !m_showLegend;
    emit legendShownChanged();
}

// Scope, hidden types and legend stay as they are, unlike in appearAgain().
void KnowledgeGraphModel::resetView()
{
    setFocused(false);
    setSelectedID(std::nullopt);
    const bool queryChanged = assignIfChanged(m_query, QString());
    m_bridge.resetView();
    if (queryChanged) {
        emit this->queryChanged();
        m_bridge.search(m_query);
    }
}

void KnowledgeGraphModel::reorganize()
{
    m_bridge.reorganize();
}

void KnowledgeGraphModel::selectNeighbor(const QString &id)
{
    selectInGraph(id);
}

// The bridge is called even when the id was already selected.
void KnowledgeGraphModel::selectInGraph(const QString &id)
{
    setSelectedID(id);
    m_bridge.select(id);
}

void KnowledgeGraphModel::closeDetails()
{
    setSelectedID(std::nullopt);
    m_bridge.select(std::nullopt);
}

// Does not call the bridge, as it is also the slot for the bridge's own selection; callers here
// that start a selection tell the bridge themselves.
void KnowledgeGraphModel::setSelectedID(const std::optional<QString> &id)
{
    if (assignIfChanged(m_selectedID, id))
        emit selectionChanged();
}

void KnowledgeGraphModel::setFocused(bool focused)
{
    if (assignIfChanged(m_focused, focused))
        emit focusedChanged();
}

void KnowledgeGraphModel::setLoadingOff()
{
    if (assignIfChanged(m_loading, false))
        emit loadingChanged();
}
