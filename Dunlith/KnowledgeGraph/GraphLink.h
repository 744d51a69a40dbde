#pragma once

#include <QString>

// A directed, typed link between two nodes of the knowledge graph, by their ids.
struct GraphLink
{
    QString source {};
    QString target {};
    // "contains", "worked on", "changed", "ran", "wrote", or a stored link's own kind.
    QString kind {};

    bool operator==(const GraphLink &) const = default;
};

// The kind as the interface language says it: the kinds the graph makes are translated, a
// stored link's own kind is shown as written.
QString linkTitle(const QString &kind);
