#include "Pages/KnowledgeGraphDrawing/GraphDrawingChannel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using Kind = GraphDrawingChannel::Kind;

// Two ends of one socket pair; `raw` keeps the second end's descriptor for writing bytes by
// hand instead of through a channel.
struct Pair
{
    int sockets[2] = {-1, -1};
    Pair() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets); }
};

TEST(GraphDrawingChannel, MessagesArriveWholeAndInOrderWhateverTheirSize)
{
    Pair pair;
    GraphDrawingChannel near(pair.sockets[0], nullptr);
    GraphDrawingChannel far(pair.sockets[1], nullptr);
    QList<std::pair<Kind, QByteArray>> got;
    QObject::connect(&far, &GraphDrawingChannel::received, &far,
                     [&](Kind kind, const QByteArray &bytes) { got.append({kind, bytes}); });

    const QList<std::pair<Kind, QByteArray>> sent {
        {Kind::show, {}},
        {Kind::script, QByteArrayLiteral("kelvoGraph.search(\"\\u00e9\")")},
        // A large graph's data crosses in many reads.
        {Kind::script, QByteArray(3 << 20, 'x')},
        {Kind::frameTaken, QByteArray(1, '\0')},
    };
    for (const auto &[kind, bytes] : sent)
        near.send(kind, bytes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == sent.size(); }));
    EXPECT_EQ(got, sent);
}

TEST(GraphDrawingChannel, ALengthPastTheLargestMessageClosesTheChannel)
{
    Pair pair;
    GraphDrawingChannel channel(pair.sockets[0], nullptr);
    QSignalSpy received(&channel, &GraphDrawingChannel::received);
    QSignalSpy closed(&channel, &GraphDrawingChannel::closed);
    char header[5];
    qToLittleEndian<quint32>(quint32(GraphDrawingChannel::largestMessage + 2), header);
    header[4] = char(Kind::script);
    ASSERT_EQ(::write(pair.sockets[1], header, sizeof header), qint64(sizeof header));

    ASSERT_TRUE(closed.wait());
    EXPECT_EQ(received.count(), 0);
    EXPECT_FALSE(channel.isOpen());
    ::close(pair.sockets[1]);
}

TEST(GraphDrawingChannel, ThePeerGoingClosesTheChannelOnce)
{
    Pair pair;
    GraphDrawingChannel channel(pair.sockets[0], nullptr);
    QSignalSpy closed(&channel, &GraphDrawingChannel::closed);
    {
        GraphDrawingChannel peer(pair.sockets[1], nullptr);
        peer.send(Kind::show);
    }
    ASSERT_TRUE(closed.wait());
    channel.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.count(), 1);
    // Nothing is written to a closed channel, and nothing breaks for trying.
    channel.send(Kind::hide);
}

} // namespace
