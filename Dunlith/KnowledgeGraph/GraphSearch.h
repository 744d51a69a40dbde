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
    // The best of the matches: the label that is the text itself, then one that starts with
    // it, then one with a word that starts with it, then any; among equals the largest node
    // (a project before its memories), then the shortest label, then the first.
    std::optional<QString> best {};
    int count = 0;
};

// Among the nodes that `shown` accepts; nothing for an empty text.
Result find(const QList<GraphNode> &nodes, const QString &query, const std::function<bool(const GraphNode &)> &shown);

} // namespace GraphSearch
