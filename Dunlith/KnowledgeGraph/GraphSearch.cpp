/*
 * Finds the nodes whose label holds the search text and ranks them. find() filters with matches()
 * and `shown`, gives each hit a tuple of sort keys and keeps the ids in sorted order. Result then
 * answers questions about that list, with positions counted from 1 so that 0 can mean "not a
 * match".
 */
#include "KnowledgeGraph/GraphSearch.h"

#include <algorithm>
#include <tuple>
#include <vector>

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
        // Position 0 was handled by startsWith, so there is a character before. For "st",
        // "Keychain store" gives 2 and "Keystore" gives 3.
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
    using Rank = std::tuple<int, double, qsizetype, qsizetype>;
    std::vector<std::pair<Rank, QString>> found;
    for (qsizetype at = 0; at < nodes.size(); ++at) {
        const GraphNode &node = nodes.at(at);
        if (!matches(node, text) || !shown(node))
            continue;
        // Tuples compare left to right, smaller first, so val is negated to put large nodes ahead.
        // The index is unique and settles every remaining tie.
        found.push_back({Rank {closeness(node.label, text), -node.val, node.label.size(), at}, node.id});
    }
    std::sort(found.begin(), found.end());
    Result result;
    result.ranked.reserve(qsizetype(found.size()));
    for (const auto &[rank, id] : found)
        result.ranked.append(id);
    return result;
}

std::optional<QString> GraphSearch::Result::best() const
{
    return ranked.isEmpty() ? std::nullopt : std::optional(ranked.constFirst());
}

int GraphSearch::Result::position(const std::optional<QString> &id) const
{
    // indexOf gives -1 for an unknown id, which becomes 0.
    return id ? int(ranked.indexOf(*id)) + 1 : 0;
}

std::optional<QString> GraphSearch::Result::after(const std::optional<QString> &id) const
{
    if (ranked.isEmpty())
        return std::nullopt;
    // The position from 1 is also the index of the next match. With three matches, the last gives
    // 3 % 3 = 0, the first again, and so does an id that is no match.
    return ranked.at(position(id) % ranked.size());
}
