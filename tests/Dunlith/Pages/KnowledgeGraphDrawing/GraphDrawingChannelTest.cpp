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
    GraphDrawingChannel far(pair.sockets[1], nullptr, GraphDrawingChannel::largestToDrawing);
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

TEST(GraphDrawingChannel, ALengthPastTheLargestMessageOfThePeerClosesTheChannel)
{
    constexpr qint64 fromDrawing = GraphDrawingChannel::largestFromDrawing;
    constexpr qint64 toDrawing = GraphDrawingChannel::largestToDrawing;
    const struct
    {
        const char *end;
        qint64 largestIncoming;
        qint64 length;  // of the message's bytes, without its kind
        bool closes;
    } cases[] = {
        {"Kelvo AI's", fromDrawing, fromDrawing, false},
        {"Kelvo AI's", fromDrawing, fromDrawing + 1, true},
        // What a drawing process gone wrong once sent, and Kelvo AI took whole.
        {"Kelvo AI's", fromDrawing, toDrawing, true},
        {"the drawing process's", toDrawing, toDrawing + 1, true},
    };
    for (const auto &c : cases) {
        Pair pair;
        GraphDrawingChannel channel(pair.sockets[0], nullptr, c.largestIncoming);
        QSignalSpy received(&channel, &GraphDrawingChannel::received);
        QSignalSpy closed(&channel, &GraphDrawingChannel::closed);
        QByteArray message(5, Qt::Uninitialized);
        qToLittleEndian<quint32>(quint32(c.length + 1), message.data());
        message[4] = char(Kind::pageMessage);
        // The bytes of a message that is taken; the header alone of one that is not.
        if (!c.closes)
            message.append(QByteArray(c.length, ' '));
        ASSERT_EQ(::write(pair.sockets[1], message.constData(), message.size()), message.size());

        if (c.closes) {
            ASSERT_TRUE(closed.wait()) << c.end << " end, " << c.length;
            EXPECT_EQ(received.count(), 0);
            EXPECT_FALSE(channel.isOpen());
        } else {
            ASSERT_TRUE(received.wait()) << c.end << " end, " << c.length;
            EXPECT_EQ(received.first().at(1).toByteArray().size(), c.length);
            EXPECT_TRUE(channel.isOpen());
        }
        ::close(pair.sockets[1]);
    }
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
