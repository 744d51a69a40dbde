#pragma once

#include "Pages/KnowledgeGraphDrawing/GraphDrawingChannel.h"
#include "Pages/KnowledgeGraphDrawing/GraphFrameBuffer.h"
#include "Platform/FreedMemory.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QStringList>

class GraphMessageEndpoint;
class KnowledgeGraphView;
class QApplication;
class QQuickWidget;

// The drawing process's end (kelvo-graph): the graph page in a web view that is never put
// on the screen, driven by Kelvo AI over the channel. It runs the scripts it is sent (those
// sent before the page has loaded wait for it), relays the page's messages, takes the size,
// visibility and pointer input of Kelvo AI's graph area, and puts each new picture of the
// page into the frame buffer, one at a time: the next only once Kelvo AI has taken the last.
class GraphDrawingServer : public QObject
{
    Q_OBJECT

public:
    GraphDrawingServer(qintptr channel, GraphFrameBuffer frames, QObject *parent = nullptr);
    ~GraphDrawingServer() override;

    // The program: takes the descriptors named by --channel and --frames and serves until
    // the channel closes. 2 for arguments it cannot use.
    static int exec(QApplication &app);

    KnowledgeGraphView *view() const { return m_view; }

signals:
    // Kelvo AI went: the process has nothing more to do.
    void channelClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void receive(GraphDrawingChannel::Kind kind, const QByteArray &bytes);
    void relay(const QJsonValue &body);
    void runScript(const QString &script);
    void adoptSurface();
    void pictureDrawn();
    void sendPicture();

    GraphDrawingChannel *m_channel;
    GraphFrameBuffer m_frames;
    GraphMessageEndpoint *m_endpoint;
    KnowledgeGraphView *m_view;
    // The widget Chromium draws the page into, once it has made one.
    QPointer<QQuickWidget> m_surface;
    bool m_pageLoaded = false;
    QStringList m_waitingScripts;
    bool m_pictureChanged = false;
    bool m_pictureScheduled = false;
    bool m_pictureOut = false;
    bool m_taking = false;
    // Each picture taken is a new image of a few megabytes.
    FreedMemory m_freedPictures {std::chrono::seconds(1)};
};
