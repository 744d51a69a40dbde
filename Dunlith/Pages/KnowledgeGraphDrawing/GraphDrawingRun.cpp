#include "Pages/KnowledgeGraphDrawing/GraphDrawingRun.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QtMath>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

GraphDrawingRun::GraphDrawingRun(QObject *parent) : QObject(parent) {}

GraphDrawingRun::~GraphDrawingRun()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        // The whole group, while the process is not reaped: nothing of it is left after.
        kill();
        m_process->waitForFinished(1000);
    }
    if (m_group)
        m_group->release();
}

void GraphDrawingRun::start(const GraphDrawingProcess::Program &program)
{
    int sockets[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        fail(GraphDrawingProcess::End::failedToStart, QStringLiteral("no socket pair"));
        return;
    }
    tl::expected<GraphFrameBuffer, QString> frames = GraphFrameBuffer::create();
    if (!frames) {
        ::close(sockets[0]);
        ::close(sockets[1]);
        fail(GraphDrawingProcess::End::failedToStart, frames.error());
        return;
    }
    m_frames = std::move(*frames);
    m_channel = new GraphDrawingChannel(sockets[0], this);
    connect(m_channel, &GraphDrawingChannel::received, this, &GraphDrawingRun::receive);
    connect(m_channel, &GraphDrawingChannel::closed, this, &GraphDrawingRun::onChannelClosed);

    const int channelEnd = sockets[1];
    const int framesEnd = m_frames->descriptor();
    m_process = new QProcess(this);
    m_process->setProgram(program.path);
    m_process->setArguments(program.arguments
                            + QStringList {QStringLiteral("--channel"), QString::number(channelEnd),
                                           QStringLiteral("--frames"), QString::number(framesEnd)});
    if (program.environment)
        m_process->setProcessEnvironment(*program.environment);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setChildProcessModifier([channelEnd, framesEnd] {
        // A group of its own, so that everything the web engine starts ends with it; and it
        // ends when this process does, however this one goes.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Its two ends of what is shared cross into the program; nothing else of ours does.
        ::fcntl(channelEnd, F_SETFD, 0);
        ::fcntl(framesEnd, F_SETFD, 0);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(GraphDrawingProcess::End::failedToStart, m_process->errorString());
    });
    connect(m_process, &QProcess::finished, this, &GraphDrawingRun::onFinished);
    m_process->start();
    // Forked by now, when it could be: the child has its copy of the socket, and its id.
    ::close(channelEnd);
    if (m_process->processId() > 0)
        m_group = std::make_unique<ProcessGroup>(m_process->processId());
}

qint64 GraphDrawingRun::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void GraphDrawingRun::send(GraphDrawingChannel::Kind kind, const QByteArray &bytes)
{
    if (m_channel && !m_stopping)
        m_channel->send(kind, bytes);
}

void GraphDrawingRun::stop(std::chrono::milliseconds grace)
{
    m_stopping = true;
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        deleteLater();
        return;
    }
    if (m_channel)
        m_channel->close();
    QTimer::singleShot(grace, this, &GraphDrawingRun::kill);
}

void GraphDrawingRun::fail(GraphDrawingProcess::End end, const QString &detail)
{
    if (m_stopping || std::exchange(m_failed, true))
        return;
    // Said from the event loop: the owner may be inside start() still.
    QMetaObject::invokeMethod(this, [this, end, detail] { emit ended(end, detail); }, Qt::QueuedConnection);
}

void GraphDrawingRun::resize(QSize size)
{
    m_area = size;
    send(GraphDrawingChannel::Kind::resize, GraphDrawingWire::size(size));
}

void GraphDrawingRun::receive(GraphDrawingChannel::Kind kind, const QByteArray &bytes)
{
    if (kind != GraphDrawingChannel::Kind::frame) {
        emit received(kind, bytes);
        return;
    }
    const std::optional<GraphDrawingWire::Frame> frame = GraphDrawingWire::toFrame(bytes);
    if (!frame) {
        // Nothing to take; the program may draw the next one.
        m_channel->send(GraphDrawingChannel::Kind::frameTaken);
        return;
    }
    // A frame that came before and was not taken yet is dropped: only the newest is shown.
    m_dueFrame = frame;
    if (!m_pictureOut)
        takeFrame();
}

void GraphDrawingRun::pictureShown()
{
    m_pictureOut = false;
    // Taken in a turn of its own: the area is painting now.
    if (m_dueFrame)
        QMetaObject::invokeMethod(this, &GraphDrawingRun::takeFrame, Qt::QueuedConnection);
}

void GraphDrawingRun::takeFrame()
{
    if (!m_dueFrame || m_pictureOut || !m_channel)
        return;
    const GraphDrawingWire::Frame frame = *std::exchange(m_dueFrame, std::nullopt);
    const QImage picture = m_frames->read(frame, largestPicture());
    // Copied, or refused (drawn for a larger area before a resize): the program may draw the
    // next one.
    m_channel->send(GraphDrawingChannel::Kind::frameTaken);
    if (picture.isNull())
        return;
    m_pictureOut = true;
    emit frameArrived(picture);
}

QSize GraphDrawingRun::largestPicture() const
{
    qreal ratio = 1;
    for (const QScreen *screen : QGuiApplication::screens())
        ratio = std::max(ratio, screen->devicePixelRatio());
    return {qCeil(m_area.width() * ratio), qCeil(m_area.height() * ratio)};
}

void GraphDrawingRun::onChannelClosed()
{
    if (m_stopping)
        return;
    // The program went, or spoke out of turn: either way it draws no more.
    m_channelFault = QStringLiteral("its channel closed");
    kill();
}

void GraphDrawingRun::onFinished()
{
    // Reaped just now. What it started and left behind (the web engine's processes after a
    // crash) goes too, and its group's number is let go.
    if (m_group)
        m_group->releaseAfterSignalling(SIGKILL);
    if (m_stopping) {
        deleteLater();
        return;
    }
    QString detail;
    if (m_process->exitStatus() == QProcess::CrashExit)
        detail = QStringLiteral("it crashed");
    else
        detail = QStringLiteral("it quit with status %1").arg(m_process->exitCode());
    if (!m_channelFault.isEmpty())
        detail = m_channelFault + QStringLiteral("; ") + detail;
    fail(GraphDrawingProcess::End::crashed, detail);
}

void GraphDrawingRun::kill()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    if (m_group)
        m_group->signal(SIGKILL);
    m_process->kill();
}
