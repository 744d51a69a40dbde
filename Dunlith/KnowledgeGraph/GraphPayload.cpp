/*
 * Writes a graph as JSON, reads it back and lists a node's neighbours. Writing appends straight to
 * one byte array, with JsonLiteral escaping the texts, and builds no tree of JSON values. Reading
 * goes through QJsonDocument and is strict: nodeFrom and linkFrom return nothing for an entry they
 * cannot use, and a single such entry rejects the whole payload. Field names are spelled out on
 * both sides, so a renamed field must change in the writer and in the reader.
 */
#include "KnowledgeGraph/GraphPayload.h"

#include "KnowledgeGraph/JsonLiteral.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Begins with a comma, so it must follow a first field. The key is written unescaped and has to be
// a plain literal.
void appendField(QByteArray &out, const char *key, QStringView value)
{
    out.append(",\"").append(key).append("\":");
    JsonLiteral::appendString(out, value);
}

void appendNode(QByteArray &out, const GraphNode &node)
{
    out.append("{\"id\":");
    JsonLiteral::appendString(out, node.id);
    appendField(out, "label", node.label);
    appendField(out, "type", toRaw(node.type));
    // An absent value writes no key at all, while an empty text is written as an empty text;
    // optionalText keeps the two apart when reading.
    if (node.projectId)
        appendField(out, "projectId", *node.projectId);
    if (node.reliability)
        appendField(out, "reliability", *node.reliability);
    out.append(",\"val\":").append(JsonLiteral::number(node.val)).append('}');
}

void appendLink(QByteArray &out, const GraphLink &link)
{
    out.append("{\"source\":");
    JsonLiteral::appendString(out, link.source);
    appendField(out, "target", link.target);
    appendField(out, "kind", link.kind);
    out.append('}');
}

// Missing, null and non-text values all come back as absent.
std::optional<QString> optionalText(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<GraphNode> nodeFrom(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1StringView("id"));
    const QJsonValue label = object.value(QLatin1StringView("label"));
    const QJsonValue val = object.value(QLatin1StringView("val"));
    const std::optional<GraphNodeType> type = fromJsonValue<GraphNodeType>(object.value(QLatin1StringView("type")));
    // The lookups above are harmless on a non-object, which converts to an empty object, so one
    // test here covers them all. The optional texts are not tested: a projectId that is a number
    // is dropped and the node is kept.
    if (!value.isObject() || !id.isString() || !label.isString() || !val.isDouble() || !type)
        return std::nullopt;
    return GraphNode {id.toString(),
                      label.toString(),
                      *type,
                      optionalText(object, QLatin1StringView("projectId")),
                      optionalText(object, QLatin1StringView("reliability")),
                      val.toDouble()};
}

std::optional<GraphLink> linkFrom(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const auto source = optionalText(object, QLatin1StringView("source"));
    const auto target = optionalText(object, QLatin1StringView("target"));
    const auto kind = optionalText(object, QLatin1StringView("kind"));
    // Needs no isObject test, since a value that is no object has none of the three texts.
    if (!source || !target || !kind)
        return std::nullopt;
    return GraphLink {*source, *target, *kind};
}

} // namespace

QList<GraphPayload::Neighbor> GraphPayload::neighbors(const QString &id) const
{
    // Holds pointers into `nodes`, valid because nothing changes the list during this call. The
    // index spares a search through all nodes for each link.
    QHash<QString, const GraphNode *> byId;
    byId.reserve(nodes.size());
    for (const GraphNode &node : nodes)
        if (!byId.contains(node.id))
            byId.insert(node.id, &node);

    QList<Neighbor> found;
    for (const GraphLink &link : links) {
        const GraphNode *other = nullptr;
        // For an unknown id, value() gives null and the link is skipped. With links a to b
        // "contains" and b to a "changed", neighbors("a") lists b twice, once per kind.
        if (link.source == id)
            other = byId.value(link.target);
        // Skipped when the source side already found a node, which keeps a link from a node to
        // itself at one entry.
        if (!other && link.target == id)
            other = byId.value(link.source);
        if (other)
            found.append({*other, link.kind});
    }
    return found;
}

QByteArray GraphPayload::toJson() const
{
    QByteArray out;
    // A rough guess that only saves reallocations: 1000 nodes and 2000 links reserve 320,032
    // bytes, and longer texts still grow the array.
    out.reserve(nodes.size() * 120 + links.size() * 100 + 32);
    out.append("{\"nodes\":[");
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendNode(out, nodes.at(i));
    }
    out.append("],\"links\":[");
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendLink(out, links.at(i));
    }
    out.append("]}");
    return out;
}

std::optional<GraphPayload> GraphPayload::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue nodes = document.object().value(QLatin1StringView("nodes"));
    const QJsonValue links = document.object().value(QLatin1StringView("links"));
    // Text that does not parse gives a null document, whose fields are undefined, so it fails here
    // as well.
    if (!document.isObject() || !nodes.isArray() || !links.isArray())
        return std::nullopt;
    GraphPayload payload;
    for (const QJsonValue &value : nodes.toArray()) {
        std::optional<GraphNode> node = nodeFrom(value);
        if (!node)
            return std::nullopt;
        payload.nodes.append(std::move(*node));
    }
    for (const QJsonValue &value : links.toArray()) {
        std::optional<GraphLink> link = linkFrom(value);
        if (!link)
            return std::nullopt;
        payload.links.append(std::move(*link));
    }
    return payload;
}
