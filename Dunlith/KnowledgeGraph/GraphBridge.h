#pragma once

#include "KnowledgeGraph/GraphNodeType.h"
#include "KnowledgeGraph/GraphPayload.h"

#include <QByteArrayList>
#include <QJsonValue>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

// The native end of the graph page's script bridge. Calls on the page's object kelvoGraph
// are short script texts; until the page has posted "loaded" they wait in order, then go
// out through the script sink that the web view sets. The page's messages arrive through
// messageEndpoint(), the object the web view publishes to the page. Main thread only.
class GraphBridge : public QObject
{
    Q_OBJECT

public:
    // A script as UTF-8, the way the drawing process takes it.
    using ScriptSink = std::function<void(const QByteArray &script)>;

    // `language`: the interface language the page shows its own texts in ("en", "fr").
    explicit GraphBridge(QString language, QObject *parent = nullptr);

    // Set by the view that runs the scripts; an empty sink (the view went away) keeps
    // every later script waiting.
    void setScriptSink(ScriptSink sink);
    bool isLoaded() const { return m_loaded; }
    const QByteArrayList &pending() const { return m_pending; }
    // The object the page posts its messages to.
    QObject *messageEndpoint() const { return m_endpoint; }

    // setLanguage then setData; neither when the payload cannot be written as UTF-8 JSON.
    void setData(const GraphPayload &payload);
    // The same with the payload already written (GraphPayload::toJson), which takes long
    // for a large graph and so is done away from the window's thread.
    void setData(const QByteArray &payloadJson);
    void setHiddenTypes(const QSet<GraphNodeType> &hidden);
    void select(const std::optional<QString> &id);
    void search(const QString &text);
    void focusBranch(const std::optional<QString> &id);
    void resetView();
    void reorganize();

    // One message of the page: an object with a "type" text of "loaded", "ready", "select"
    // or "debug"; anything else is ignored.
    void receive(const QJsonValue &body);

signals:
    // The page's selection: a node id, or none when it was cleared. Said from the event loop,
    // once for the selections that came since it was last said, with the newest of them: a
    // drawing process may send selections faster than the window can show them.
    void selected(const std::optional<QString> &id);
    // The page has drawn the data; nodes: how many it took.
    void ready(int nodes);

private:
    void call(const char *function, const QByteArray &argument);
    void run(const QByteArray &script);
    void flushPending();
    void takeSelection(const std::optional<QString> &id);

    QString m_language;
    ScriptSink m_sink;
    bool m_loaded = false;
    QByteArrayList m_pending;
    // The newest selection not said yet; set when one is.
    std::optional<std::optional<QString>> m_newestSelection;
    QObject *m_endpoint;
};
