/*
 * Collects nodes and links from the store into one GraphBuild and returns them as a payload. Each
 * project adds its own node, its memories, known files and sessions; the store's edges and the
 * links from writers come after, when those nodes are in place. A link may be recorded before its
 * ends exist, since the last step keeps only links between two nodes of the graph and drops
 * repeats.
 */
#include "KnowledgeGraph/KnowledgeGraphBuilder.h"

#include "KelvoCore/KelvoStore.h"

#include <QHash>

namespace {

// The limit goes with each project's query, not with the whole graph: three projects ask for up to
// 600 sessions.
constexpr int sessionLimit = 200;

// Architecture, issues and notes share one type, so the graph cannot tell them apart by it. A
// memory of kind File gives nothing and gets no node; file nodes come from the known files
// instead.
std::optional<GraphNodeType> nodeType(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Module: return GraphNodeType::Module;
    case NodeKind::Decision: return GraphNodeType::Decision;
    case NodeKind::Feature: return GraphNodeType::Feature;
    case NodeKind::Task: return GraphNodeType::Task;
    case NodeKind::Architecture:
    case NodeKind::Issue:
    case NodeKind::Note: return GraphNodeType::Memory;
    case NodeKind::File: return std::nullopt;
    }
    return std::nullopt;
}

double sizeOf(GraphNodeType type)
{
    switch (type) {
    case GraphNodeType::Project: return 14;
    case GraphNodeType::Agent: return 8;
    case GraphNodeType::Module: return 6;
    case GraphNodeType::Feature:
    case GraphNodeType::Decision: return 5;
    case GraphNodeType::File: return 1.5;
    case GraphNodeType::Task:
    case GraphNodeType::Memory:
    case GraphNodeType::Session: return 3;
    }
    return 3;
}

// The project id is part of the node id, so the same path in two projects gives two nodes. File
// nodes and the links of sessions must both use this form, or the links would find no end:
// src/a.cpp in p1 is file:p1:src/a.cpp.
QString fileNodeId(const QString &projectId, const QString &path)
{
    return QStringLiteral("file:") + projectId + QLatin1Char(':') + path;
}

// No project id here: an agent that worked in several projects is one node, linked to sessions in
// each.
QString agentNodeId(const QString &writer)
{
    return QStringLiteral("agent:") + writer;
}

// The graph as it grows: the first node of an id wins, links are pruned at the end.
class GraphBuild
{
public:
    void addNode(GraphNode node)
    {
        if (m_ids.contains(node.id))
            return;
        // The id is stored before the move below, after which node.id can no longer be relied on.
        m_ids.insert(node.id);
        m_nodes.append(std::move(node));
    }
    void addAgent(const QString &writer)
    {
        addNode({agentNodeId(writer), writer, GraphNodeType::Agent, std::nullopt, std::nullopt,
                 sizeOf(GraphNodeType::Agent)});
    }
    void link(const QString &source, const QString &target, const QString &kind)
    {
        m_links.append({source, target, kind});
    }
    // Who wrote a memory of the graph, as the memory was read.
    void noteWriter(const QString &memoryId, const QString &source) { m_writers.insert(memoryId, source); }
    std::optional<QString> writer(const QString &memoryId) const
    {
        // The lookup keeps a memory with no recorded writer apart from one whose writer is an
        // empty text.
        const auto found = m_writers.constFind(memoryId);
        return found == m_writers.cend() ? std::nullopt : std::optional(*found);
    }
    bool hasNode(const QString &id) const { return m_ids.contains(id); }
    const QList<GraphNode> &nodes() const { return m_nodes; }

    // Moves the nodes and links out, so it is the last call on a build.
    GraphPayload finish()
    {
        QSet<QString> seen;
        QList<GraphLink> kept;
        for (GraphLink &link : m_links) {
            // Direction and kind count: two links between the same ends both stay if their kinds
            // differ, while a session that lists a file twice gets one "changed" link.
            const QString key = link.source + QLatin1Char('|') + link.target + QLatin1Char('|') + link.kind;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            if (hasNode(link.source) && hasNode(link.target))
                kept.append(std::move(link));
        }
        return {std::move(m_nodes), std::move(kept)};
    }

private:
    QSet<QString> m_ids;
    QHash<QString, QString> m_writers;
    QList<GraphNode> m_nodes;
    QList<GraphLink> m_links;
};

void addProject(const KelvoStore &store, const KelvoProject &project, GraphBuild &graph)
{
    const QString &pid = project.id;
    graph.addNode({pid, project.name, GraphNodeType::Project, pid, std::nullopt, sizeOf(GraphNodeType::Project)});

    for (const KelvoNode &memory : store.nodes(pid)) {
        // Unlike files and sessions, a memory gets no link to its project here; its links come
        // from the store's edges and, for features and decisions, from its writer.
        if (const std::optional<GraphNodeType> type = nodeType(memory.kind)) {
            graph.addNode({memory.id, memory.title, *type, pid, toRaw(memory.reliability), sizeOf(*type)});
            graph.noteWriter(memory.id, memory.source);
        }
    }
    for (const KelvoStore::KnownFile &file : store.knownFiles(pid)) {
        const QString id = fileNodeId(pid, file.path);
        graph.addNode({id, file.path, GraphNodeType::File, pid, std::nullopt, sizeOf(GraphNodeType::File)});
        graph.link(pid, id, QStringLiteral("contains"));
    }
    for (const KelvoSession &session : store.sessions(pid, sessionLimit)) {
        graph.addNode({session.id, session.summary, GraphNodeType::Session, pid, std::nullopt,
                       sizeOf(GraphNodeType::Session)});
        graph.link(session.id, pid, QStringLiteral("worked on"));
        // A changed file need not be a known one: its link is recorded all the same, and finish()
        // drops it when no file node has that id.
        for (const QString &path : session.filesChanged)
            graph.link(session.id, fileNodeId(pid, path), QStringLiteral("changed"));
        if (!KnowledgeGraphBuilder::nonAgentSources().contains(session.client)) {
            graph.addAgent(session.client);
            graph.link(agentNodeId(session.client), session.id, QStringLiteral("ran"));
        }
    }
}

// The memories of the graph were read with their writers a moment ago; reading each one
// again would cost a query per feature and decision.
void addWriters(GraphBuild &graph)
{
    // Gathered first, because addAgent() appends to the same node list that this loop walks by
    // reference.
    QList<std::pair<QString, QString>> authored;
    for (const GraphNode &node : graph.nodes()) {
        if (node.type != GraphNodeType::Feature && node.type != GraphNodeType::Decision)
            continue;
        const std::optional<QString> source = graph.writer(node.id);
        if (source && !KnowledgeGraphBuilder::nonAgentSources().contains(*source))
            authored.append({node.id, *source});
    }
    for (const auto &[id, source] : std::as_const(authored)) {
        graph.addAgent(source);
        graph.link(agentNodeId(source), id, QStringLiteral("wrote"));
    }
}

} // namespace

const QSet<QString> &KnowledgeGraphBuilder::nonAgentSources()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QSet<QString> sources {QString(KelvoStore::writerIdentity)};
    return sources;
}

GraphPayload KnowledgeGraphBuilder::build(const KelvoStore &store, const std::optional<QString> &projectId)
{
    QList<KelvoProject> projects = store.projects(Archived::included);
    if (projectId)
        projects.removeIf([&](const KelvoProject &project) { return project.id != *projectId; });
    if (projects.isEmpty())
        return {};

    GraphBuild graph;
    for (const KelvoProject &project : projects)
        addProject(store, project, graph);
    // The edges are asked for without a project id, so the ones that leave a single-project graph
    // are dropped here. With all projects' nodes already added, an edge between two projects is
    // kept.
    for (const KelvoEdge &edge : store.edges(std::nullopt)) {
        if (graph.hasNode(edge.from) && graph.hasNode(edge.to))
            graph.link(edge.from, edge.to, edge.kind);
    }
    // Has to follow the projects, as it works from the nodes and writers they recorded.
    addWriters(graph);
    return graph.finish();
}
