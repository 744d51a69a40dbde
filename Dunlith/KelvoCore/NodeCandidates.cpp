/*
 * Turns a list of memories into lightweight candidates for a context text, and writes the chosen
 * ones out again. The constructor measures each usable memory once; a candidate then carries only
 * its measures and a key, by which render() and writtenGraphemes() find the memory again.
 */
#include "KelvoCore/NodeCandidates.h"

NodeCandidates::NodeCandidates(const QList<KelvoNode> &nodes)
    : m_nodes(nodes)
{
    m_candidates.reserve(size_t(nodes.size()));
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const KelvoNode &node = nodes[i];
        // Leaves out the same memories as the SQL of readContextNodes(), apart from archived ones,
        // which are not tested here.
        if (node.reliability == Reliability::Outdated || (node.kind == NodeKind::Task && node.taskStatus == TaskStatus::Done))
            continue;
        m_candidates.push_back(ContextCandidate {
            .kind = node.kind,
            .reliability = node.reliability,
            .taskStatus = node.taskStatus,
            .updatedMsecs = node.updatedAt.toMSecsSinceEpoch(),
            .graphemes = itemOf(node).plainGraphemes(),
            .key = i,
        });
    }
}

// The item only views the node's strings, so it must not outlive the node.
ContextItem<QStringView> NodeCandidates::itemOf(const KelvoNode &node)
{
    return ContextItem<QStringView> {
        .id = node.id,
        .title = node.title,
        .body = node.body,
        .kind = node.kind,
        .reliability = node.reliability,
        .taskStatus = node.taskStatus,
    };
}

QStringList NodeCandidates::render(const std::vector<const ContextCandidate *> &candidates) const
{
    QStringList items;
    items.reserve(qsizetype(candidates.size()));
    for (const ContextCandidate *candidate : candidates)
        items.append(itemOf(m_nodes[candidate->key]).render());
    return items;
}

qsizetype NodeCandidates::writtenGraphemes(const ContextCandidate &candidate) const
{
    return itemOf(m_nodes[candidate.key]).graphemes();
}
