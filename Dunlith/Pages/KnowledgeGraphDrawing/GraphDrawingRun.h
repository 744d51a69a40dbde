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
// starts), the channel to it and the frame buffer its pictures come through.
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
    void onChannelClosed();
    void onFinished();
    void kill();

    QProcess *m_process = nullptr;
    GraphDrawingChannel *m_channel = nullptr;
    std::optional<GraphFrameBuffer> m_frames;
    // The process's group, which is its id: known once it has started, let go as the
    // process is reaped.
    std::unique_ptr<ProcessGroup> m_group;
    bool m_stopping = false;
    bool m_failed = false;
    QString m_channelFault;
};
