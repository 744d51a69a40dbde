#pragma once

#include "KnowledgeGraph/GraphNode.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Finding nodes by their label as the graph page shows the search: a node matches when its
// label holds the search text, trimmed, whatever the case.
namespace GraphSearch {

bool matches(const GraphNode &node, const QString &query);

struct Result
{
    // The matches' ids, best first: the label that is the text itself, then one that starts
    // with it, then one with a word that starts with it, then any; among equals the largest
    // node (a project before its memories), then the shortest label, then the first.
    QList<QString> ranked {};
    std::optional<QString> best() const;
    int count() const { return int(ranked.size()); }
    // Where the id stands among the matches, from 1; 0 when it is not one.
    int position(const std::optional<QString> &id) const;
    // The match after the id, back to the first after the last; the first when the id is not
    // a match; none without matches.
    std::optional<QString> after(const std::optional<QString> &id) const;
};

// Among the nodes that `shown` accepts; nothing for an empty text.
Result find(const QList<GraphNode> &nodes, const QString &query, const std::function<bool(const GraphNode &)> &shown);

} // namespace GraphSearch
