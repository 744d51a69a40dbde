/*
 * Runs the drawing process's server with the real graph page inside the test, joined by a socket
 * pair to a channel that plays the program's part. Scripts, a size and the order to show go in
 * through the channel, and the page's messages come back as signals, gathered until the page
 * reports both nodes. Closing the channel must then be noticed by the server.
 */
#include "KnowledgeGraph/GraphPayload.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingChannel.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingWire.h"
#include "Pages/KnowledgeGraphDrawing/GraphFrameBuffer.h"
#include "Pages/KnowledgeGraphWeb/GraphDrawingServer.h"
#include "Pages/KnowledgeGraphWeb/KnowledgeGraphView.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>

namespace {

// In milliseconds; a wait ends as soon as its condition holds, so only a failing run takes this
// long.
constexpr int pageTimeout = 60000;

GraphNode node(const QString &id, GraphNodeType type)
{
    return {id, id, type, QStringLiteral("p"), QStringLiteral("verified"), 3};
}

// The drawing process's end with the real graph page, driven from a channel as Kelvo AI
// drives it (the web engine's switches are set in KnowledgeGraphViewTest.cpp). Offscreen the
// page draws only when asked for a picture, so its pictures are seen on a real X server, in
// the program's tour.
TEST(GraphDrawingServer, ScriptsSentBeforeThePageLoadedRunOnceItHasAndItsMessagesComeBack)
{
    qputenv("XDG_DATA_DIRS", qgetenv("XDG_DATA_DIRS") + ":/usr/local/share:/usr/share");
    int sockets[2];
    // Close-on-exec keeps the web engine's child processes from inheriting the sockets. A copy
    // held by one of them would keep the connection open after kelvo.close().
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
    tl::expected<GraphFrameBuffer, QString> frames = GraphFrameBuffer::create();
    ASSERT_TRUE(frames);
    GraphDrawingServer server(sockets[1], std::move(*frames));
    GraphDrawingChannel kelvo(sockets[0], nullptr);

    QStringList types;
    QList<int> readyCounts;
    QObject::connect(&kelvo, &GraphDrawingChannel::received, &kelvo,
                     [&](GraphDrawingChannel::Kind kind, const QByteArray &bytes) {
        if (kind != GraphDrawingChannel::Kind::pageMessage)
            return;
        // An unreadable message becomes an empty object and is listed with an empty type, so it
        // shows in the failure text.
        const QJsonObject message = GraphDrawingWire::toPageMessage(bytes).value_or(QJsonValue()).toObject();
        types.append(message.value(QStringLiteral("type")).toString());
        if (types.last() == QLatin1StringView("ready"))
            readyCounts.append(message.value(QStringLiteral("nodes")).toInt());
    });

    const GraphPayload payload {{node(QStringLiteral("shop"), GraphNodeType::Project),
                                 node(QStringLiteral("cart"), GraphNodeType::Memory)},
                                {{QStringLiteral("shop"), QStringLiteral("cart"), QStringLiteral("contains")}}};
    // No event loop has run since the server was made, so the server has to keep these scripts
    // until the page has loaded.
    kelvo.send(GraphDrawingChannel::Kind::script, QByteArrayLiteral("kelvoGraph.setLanguage(\"en\")"));
    kelvo.send(GraphDrawingChannel::Kind::script, "kelvoGraph.setData(" + payload.toJson() + ')');
    kelvo.send(GraphDrawingChannel::Kind::resize, GraphDrawingWire::size({320, 240}));
    kelvo.send(GraphDrawingChannel::Kind::show);

    ASSERT_TRUE(QTest::qWaitFor([&] { return readyCounts.contains(2); }, pageTimeout)) << types.join('|').toStdString();
    // Had a script run too early, another message could have come before this one.
    EXPECT_EQ(types.first(), "loaded");
    EXPECT_EQ(server.view()->size(), QSize(320, 240));
    EXPECT_TRUE(server.view()->isVisible());

    QSignalSpy closed(&server, &GraphDrawingServer::channelClosed);
    kelvo.close();
    EXPECT_TRUE(closed.wait());
}

} // namespace
