#pragma once

#include <QByteArray>
#include <QObject>

class QLocalSocket;

// The messages between Kelvo AI and the process that draws its knowledge graph, over a
// connected local stream socket that the two ends share: each message is its length (4
// bytes, little-endian, counting the kind), its kind (1 byte) and its bytes. A length past
// the largest message the other end ever sends is a broken peer: the channel closes, so a
// drawing process gone wrong ends without taking Kelvo AI's memory with it.
class GraphDrawingChannel : public QObject
{
    Q_OBJECT

public:
    enum class Kind : quint8 {
        // To the drawing process.
        script = 1,  // a script for the graph page, UTF-8
        resize,      // GraphDrawingWire::size
        show,
        hide,
        input,       // GraphDrawingWire::input
        frameTaken,  // the frame buffer may be written again
        // From the drawing process.
        pageMessage = 64,  // one message of the graph page, GraphDrawingWire::pageMessage
        frame,             // a picture is in the frame buffer, GraphDrawingWire::frame
    };
    Q_ENUM(Kind)

    // The largest message to the drawing process: a graph's data for the page, with room to
    // spare.
    static constexpr qint64 largestToDrawing = qint64(1) << 30;
    // The largest message from it: a frame's place, or one message of the page (a selected
    // memory's id, "loaded", "ready"), with room to spare.
    static constexpr qint64 largestFromDrawing = qint64(64) << 10;

    // Takes over `socket`, a connected local stream socket, on which messages of at most
    // `largestIncoming` bytes arrive: Kelvo AI's end takes what the drawing process sends.
    GraphDrawingChannel(qintptr socket, QObject *parent, qint64 largestIncoming = largestFromDrawing);

    void send(Kind kind, const QByteArray &bytes = {});
    bool isOpen() const;
    // Drops what is not sent yet; closed() follows.
    void close();

signals:
    void received(GraphDrawingChannel::Kind kind, const QByteArray &bytes);
    // The peer went, broke the framing, or close() was called. Once.
    void closed();

private:
    void readMessages();
    void reportClosed();

    QLocalSocket *m_socket;
    qint64 m_largestIncoming;
    bool m_closed = false;
};
