#pragma once

#include "KnowledgeGraph/GraphLink.h"
#include "KnowledgeGraph/GraphNode.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The whole graph handed to the graph page: its nodes and links, in the order built.
struct GraphPayload
{
    QList<GraphNode> nodes {};
    QList<GraphLink> links {};

    struct Neighbor
    {
        GraphNode node {};
        // The kind of the link that joins it.
        QString kind {};
        bool operator==(const Neighbor &) const = default;
    };

    // One entry per link touching the node, in link order: a node linked twice is listed
    // twice, a link to itself lists the node once. Links to an id no node carries are
    // skipped; when ids repeat, the first node of the id stands for it.
    QList<Neighbor> neighbors(const QString &id) const;

    // Compact JSON, nodes first: {"nodes":[{"id","label","type","projectId","reliability",
    // "val"}...],"links":[{"source","target","kind"}...]}; absent fields are left out.
    QByteArray toJson() const;
    // Fails when the text is no such object, when a node lacks "id", "label", "type" or a
    // numeric "val" or names an unknown type, or when a link lacks one of its texts.
    static std::optional<GraphPayload> fromJson(const QByteArray &json);

    bool operator==(const GraphPayload &) const = default;
};
