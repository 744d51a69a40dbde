#include "KnowledgeGraph/GraphSearch.h"

#include <tuple>

namespace {

// How well a label that holds the text matches it; lower is better.
int closeness(const QString &label, const QString &text)
{
    if (label.compare(text, Qt::CaseInsensitive) == 0)
        return 0;
    if (label.startsWith(text, Qt::CaseInsensitive))
        return 1;
    for (qsizetype at = label.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
         at = label.indexOf(text, at + 1, Qt::CaseInsensitive)) {
        if (!label.at(at - 1).isLetterOrNumber())
            return 2;
    }
    return 3;
}

} // namespace

bool GraphSearch::matches(const GraphNode &node, const QString &query)
{
    const QString text = query.trimmed();
    return !text.isEmpty() && node.label.contains(text, Qt::CaseInsensitive);
}

GraphSearch::Result GraphSearch::find(const QList<GraphNode> &nodes, const QString &query,
                                      const std::function<bool(const GraphNode &)> &shown)
{
    const QString text = query.trimmed();
    Result result;
    std::tuple<int, double, qsizetype> bestRank;
    for (const GraphNode &node : nodes) {
        if (!matches(node, text) || !shown(node))
            continue;
        ++result.count;
        const std::tuple rank {closeness(node.label, text), -node.val, node.label.size()};
        if (!result.best || rank < bestRank) {
            result.best = node.id;
            bestRank = rank;
        }
    }
    return result;
}
