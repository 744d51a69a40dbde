#pragma once

#include "Pages/KnowledgeGraphDrawing/GraphDrawingChannel.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingProcess.h"
#include "Pages/KnowledgeGraphDrawing/GraphFrameBuffer.h"
#include "Platform/ProcessGroup.h"

#include <QObject>

#include <memory>
#include <optional>

class QProcess;

// One start of the drawing program: the process (in a process group of its own, with all it
// starts), the channel to it and the frame buffer its pictures come through. A picture is
// copied out of the frame buffer only when one is due (the last one handed over is on the
// screen) and only at the size drawn for the area; of the frames that come meanwhile only
// the newest is kept, so a program that sends frames without waiting costs one copy per
// picture shown, never a queue.
class GraphDrawingRun : public QObject
{
    Q_OBJECT

public:
    explicit GraphDrawingRun(QObject *parent);
    // Kills what still runs of it, at once.
    ~GraphDrawingRun() override;

    // Starts the program; a failure comes as ended(), later.
    void start(const GraphDrawingProcess::Program &program);
    qint64 processId() const;
    void send(GraphDrawingChannel::Kind kind, const QByteArray &bytes = {});
    // The graph area's size: the program draws for it, and a picture larger than it (at the
    // screens' pixel ratio) is not taken.
    void resize(QSize size);
    // The last picture handed over is on the screen: the next one is due.
    void pictureShown();
    // Closes the channel, which the program takes for its cue to quit, and kills what is
    // still there after `grace`. Says nothing more; deletes itself once the process is gone.
    void stop(std::chrono::milliseconds grace);

signals:
    // Every message but frames, which come as pictures.
    void received(GraphDrawingChannel::Kind kind, const QByteArray &bytes);
    void frameArrived(const QImage &picture);
    // The program ended without being stopped, or did not start.
    void ended(GraphDrawingProcess::End end, const QString &detail);

private:
    void fail(GraphDrawingProcess::End end, const QString &detail);
    void receive(GraphDrawingChannel::Kind kind, const QByteArray &bytes);
    void takeFrame();
    // The largest picture taken, in pixels.
    QSize largestPicture() const;
    void onChannelClosed();
    void onFinished();
    void kill();

    QProcess *m_process = nullptr;
    GraphDrawingChannel *m_channel = nullptr;
    std::optional<GraphFrameBuffer> m_frames;
    QSize m_area;
    // The newest frame not taken yet.
    std::optional<GraphDrawingWire::Frame> m_dueFrame;
    // A picture was handed over that the area has not shown yet.
    bool m_pictureOut = false;
    // The process's group, which is its id: known once it has started, let go as the
    // process is reaped.
    std::unique_ptr<ProcessGroup> m_group;
    bool m_stopping = false;
    bool m_failed = false;
    QString m_channelFault;
};
