/*
 * Holds at most one current GraphDrawingRun and passes calls on to it; while there is none, they
 * do nothing. start() makes the run and ties its signals to this object's, decoding page messages
 * on the way. stop() forgets the run at once and leaves it to finish and delete itself, so a new
 * run may start while an old one is still ending.
 */
#include "Pages/KnowledgeGraphDrawing/GraphDrawingProcess.h"

#include "Pages/KnowledgeGraphDrawing/GraphDrawingRun.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingWire.h"

GraphDrawingProcess::GraphDrawingProcess(Program program, QObject *parent)
    : QObject(parent), m_program(std::move(program))
{
}

GraphDrawingProcess::~GraphDrawingProcess()
{
    // The runs are children: each kills what is left of its process as it goes.
}

qint64 GraphDrawingProcess::processId() const
{
    return m_run ? m_run->processId() : 0;
}

void GraphDrawingProcess::start()
{
    if (m_run)
        return;
    m_run = new GraphDrawingRun(this);
    GraphDrawingRun *run = m_run;
    connect(run, &GraphDrawingRun::frameArrived, this, &GraphDrawingProcess::frameArrived);
    connect(run, &GraphDrawingRun::received, this, [this](GraphDrawingChannel::Kind kind, const QByteArray &bytes) {
        if (kind != GraphDrawingChannel::Kind::pageMessage)
            return;
        if (const std::optional<QJsonValue> body = GraphDrawingWire::toPageMessage(bytes))
            emit pageMessage(*body);
    });
    connect(run, &GraphDrawingRun::ended, this,
            [this, run](End end, const QString &detail) { onRunEnded(run, end, detail); });
    run->start(m_program);
}

void GraphDrawingProcess::stop()
{
    if (!m_run)
        return;
    // m_run is null before the run hears of it, so isRunning() is false from here on.
    std::exchange(m_run, nullptr)->stop(stopGrace);
}

void GraphDrawingProcess::runScript(const QByteArray &script)
{
    if (m_run)
        m_run->send(GraphDrawingChannel::Kind::script, script);
}

void GraphDrawingProcess::resize(QSize size)
{
    if (m_run)
        m_run->resize(size);
}

void GraphDrawingProcess::pictureShown()
{
    if (m_run)
        m_run->pictureShown();
}

void GraphDrawingProcess::setShown(bool shown)
{
    if (m_run)
        m_run->send(shown ? GraphDrawingChannel::Kind::show : GraphDrawingChannel::Kind::hide);
}

void GraphDrawingProcess::sendInput(const QEvent &event)
{
    if (!m_run)
        return;
    if (const std::optional<QByteArray> input = GraphDrawingWire::input(event))
        m_run->send(GraphDrawingChannel::Kind::input, *input);
}

void GraphDrawingProcess::onRunEnded(GraphDrawingRun *run, End end, const QString &detail)
{
    // A run may have queued its end just before stop() let it go; that late end must not clear a
    // newer run.
    if (run != m_run)
        return;
    // Cleared before the signal, so that a listener may call start() from it. The run is still
    // emitting, hence deleteLater().
    m_run = nullptr;
    run->deleteLater();
    emit ended(end, detail);
}
