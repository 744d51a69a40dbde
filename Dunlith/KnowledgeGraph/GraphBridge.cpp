/*
 * Turns native calls into script texts for the graph page and the page's messages into Qt signals.
 * Outgoing calls are built by call() and handed to run(), which sends them through the sink or
 * keeps them in m_pending. Incoming messages reach receive() through the endpoint; "loaded" opens
 * the way for scripts and flushes the waiting ones in order. Selections take a detour over the
 * event loop, so that a burst is reported once.
 */
#include "KnowledgeGraph/GraphBridge.h"

#include "KnowledgeGraph/GraphMessageEndpoint.h"
#include "KnowledgeGraph/JsonLiteral.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(graphLog, "ai.kelvo.graph")

GraphBridge::GraphBridge(QString language, QObject *parent)
    : QObject(parent),
      m_language(std::move(language)),
      m_endpoint(new GraphMessageEndpoint([this](const QJsonValue &body) { receive(body); }, this))
{
}

void GraphBridge::setScriptSink(ScriptSink sink)
{
    m_sink = std::move(sink);
}

void GraphBridge::setData(const GraphPayload &payload)
{
    setData(payload.toJson());
}

void GraphBridge::setData(const QByteArray &payloadJson)
{
    // The language goes first so that the page has it before the data arrives; an empty one
    // becomes "en".
    call("setLanguage", JsonLiteral::string(m_language.isEmpty() ? QStringLiteral("en") : m_language));
    call("setData", payloadJson);
}

void GraphBridge::setHiddenTypes(const QSet<GraphNodeType> &hidden)
{
    QStringList raw;
    // Walking the enum instead of the set gives a fixed order, since a QSet has none.
    for (GraphNodeType type : allCases<GraphNodeType>()) {
        if (hidden.contains(type))
            raw.append(toRaw(type));
    }
    call("setHiddenTypes", JsonLiteral::stringArray(raw));
}

void GraphBridge::select(const std::optional<QString> &id)
{
    call("select", JsonLiteral::optionalString(id));
}

void GraphBridge::search(const QString &text)
{
    call("search", JsonLiteral::string(text));
}

void GraphBridge::focusBranch(const std::optional<QString> &id)
{
    call("focusBranch", JsonLiteral::optionalString(id));
}

void GraphBridge::resetView()
{
    // An empty argument leaves the brackets empty: kelvoGraph.resetView().
    call("resetView", {});
}

void GraphBridge::reorganize()
{
    call("reorganize", {});
}

void GraphBridge::receive(const QJsonValue &body)
{
    // A body that is no object becomes an empty one here, so its type is empty and no branch takes
    // it.
    const QJsonObject message = body.toObject();
    const QString type = message.value(QLatin1StringView("type")).toString();
    if (type == QLatin1StringView("loaded")) {
        m_loaded = true;
        flushPending();
    } else if (type == QLatin1StringView("ready")) {
        const QJsonValue nodes = message.value(QLatin1StringView("nodes"));
        // toInt() gives 0 for a number that is no whole int: 12 passes as 12, while 3.5 is
        // compared with 0 and reported as 0.
        const bool whole = nodes.isDouble() && nodes.toDouble() == double(nodes.toInt());
        emit ready(whole ? nodes.toInt() : 0);
    } else if (type == QLatin1StringView("select")) {
        const QJsonValue id = message.value(QLatin1StringView("id"));
        // An id that is missing, null or not a text counts as a cleared selection.
        takeSelection(id.isString() ? std::optional(id.toString()) : std::nullopt);
    } else if (type == QLatin1StringView("debug")) {
        qCInfo(graphLog).noquote() << message.value(QLatin1StringView("message")).toString();
    }
}

void GraphBridge::takeSelection(const std::optional<QString> &id)
{
    // The outer optional says whether a selection is waiting, the inner one which node, if any. If
    // one was waiting, its queued call will pick up this newer value: "a", "b", then none within
    // one turn emits once, with none.
    if (std::exchange(m_newestSelection, std::optional<std::optional<QString>>(std::in_place, id)).has_value())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Emptied before the signal, so a selection made by a slot queues a call of its own.
            if (const std::optional<std::optional<QString>> newest = std::exchange(m_newestSelection, std::nullopt))
                emit selected(*newest);
        },
        Qt::QueuedConnection);
}

// Written once, as the UTF-8 it is sent as: a large graph's data is megabytes, which a text
// would decode and encode again on the window's thread.
void GraphBridge::call(const char *function, const QByteArray &argument)
{
    static constexpr QByteArrayView object = "kelvoGraph.";
    const QByteArrayView name(function);
    QByteArray script;
    // The 2 is for the brackets: select with "a" in quotes takes 11 + 6 + 3 + 2 = 22 bytes.
    script.reserve(object.size() + name.size() + argument.size() + 2);
    script.append(object).append(name).append('(').append(argument).append(')');
    run(script);
}

void GraphBridge::run(const QByteArray &script)
{
    if (m_loaded && m_sink)
        m_sink(script);
    else
        m_pending.append(script);
}

void GraphBridge::flushPending()
{
    // Taken out of the member first, so a sink that calls back cannot change the list being
    // walked.
    const QByteArrayList scripts = std::exchange(m_pending, {});
    for (const QByteArray &script : scripts) {
        if (m_sink)
            m_sink(script);
    }
}
