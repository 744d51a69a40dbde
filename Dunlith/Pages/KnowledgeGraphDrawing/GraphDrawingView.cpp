/*
 * Shows the drawing process's pictures and steers its life by the widget's show and hide events.
 * Pictures arrive in showPicture(), are painted in paintEvent(), and the painting in turn asks for
 * the next one. Three single-shot timers end a process: m_release after the area was hidden,
 * m_firstPicture and m_drawn when drawing takes too long. watch() sets the last two from the
 * current state, so it has to run after each change to that state.
 */
#include "Pages/KnowledgeGraphDrawing/GraphDrawingView.h"

#include "KnowledgeGraph/GraphBridge.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingWire.h"
#include "Platform/AppPaths.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QShowEvent>

namespace {

Q_LOGGING_CATEGORY(lcDrawing, "ai.kelvo.graph")

} // namespace

GraphDrawingProcess::Program GraphDrawingView::installedProgram()
{
    return {AppPaths::graphDrawingExecutable().value_or(QString()), {}, std::nullopt};
}

GraphDrawingView::GraphDrawingView(GraphBridge &bridge, Options options, QWidget *parent)
    : QWidget(parent), m_bridge(&bridge), m_process(new GraphDrawingProcess(std::move(options.program), this))
{
    setAccessibleName(tr("Knowledge graph"));
    // The graph answers the pointer passing over it (a node's name) as well as its presses.
    setMouseTracking(true);
    m_release.setSingleShot(true);
    m_release.setInterval(options.releaseAfter);
    connect(&m_release, &QTimer::timeout, this, &GraphDrawingView::release);
    for (auto [timer, limit] : {std::pair {&m_firstPicture, options.firstPictureLimit}, {&m_drawn, options.drawnLimit}}) {
        timer->setSingleShot(true);
        timer->setInterval(limit);
        connect(timer, &QTimer::timeout, this, &GraphDrawingView::giveUp);
    }

    // The bridge keeps the sink, so the sink holds a guarded pointer and not the view.
    const QPointer<GraphDrawingProcess> process = m_process;
    bridge.setScriptSink([process](const QByteArray &script) {
        if (process)
            process->runScript(script);
    });
    connect(m_process, &GraphDrawingProcess::pageMessage, this, [this](const QJsonValue &body) {
        if (m_bridge)
            m_bridge->receive(body);
    });
    connect(m_process, &GraphDrawingProcess::frameArrived, this, &GraphDrawingView::showPicture);
    connect(m_process, &GraphDrawingProcess::ended, this, [this](GraphDrawingProcess::End end, const QString &detail) {
        qCWarning(lcDrawing).noquote() << "the graph's drawing process ended:" << detail;
        // The process no longer counts as running here, so the watch() inside showPicture() also
        // stops both limits.
        showPicture({});
        emit stopped(end);
    });
}

GraphDrawingView::~GraphDrawingView()
{
    if (m_bridge)
        m_bridge->setScriptSink({});
}

void GraphDrawingView::drawAgain()
{
    if (isVisible())
        startDrawing();
}

void GraphDrawingView::awaitDrawn(bool waiting)
{
    m_awaitingDrawn = waiting;
    watch();
}

void GraphDrawingView::startDrawing()
{
    m_release.stop();
    // Only a fresh process owes a first picture. One that outlived a short hiding keeps its mark,
    // and its limit does not start again.
    if (!m_process->isRunning())
        m_pictured = false;
    // Started first, because a size or visibility sent while no process runs is lost; a new
    // process knows neither.
    m_process->start();
    m_process->resize(size());
    m_process->setShown(true);
    watch();
}

void GraphDrawingView::release()
{
    m_process->stop();
    showPicture({});
}

void GraphDrawingView::showPicture(const QImage &picture)
{
    // A null picture empties the area; it does not count as the first picture.
    m_picture = picture;
    if (!picture.isNull())
        m_pictured = true;
    m_freedPictures.burst();
    update();
    watch();
}

// The limits count while a process draws for the area shown (not while the window is
// minimised, which pauses the drawing).
void GraphDrawingView::watch()
{
    const bool drawing = m_shown && m_process->isRunning();
    // A timer already running is left alone, so repeated calls do not extend a limit. A pause does
    // start it afresh: with a limit of 20 s, a process hidden after 15 s without a picture has the
    // full 20 s again once shown.
    for (auto [timer, due] : {std::pair {&m_firstPicture, drawing && !m_pictured}, {&m_drawn, drawing && m_awaitingDrawn}}) {
        if (!due)
            timer->stop();
        else if (!timer->isActive())
            timer->start();
    }
}

// A drawing stuck on the way (a renderer that never started, a page that never finished)
// is let go, for drawAgain() to start afresh.
void GraphDrawingView::giveUp()
{
    qCWarning(lcDrawing).noquote() << "the graph's drawing process drew nothing in time; it is let go";
    // stop() is not followed by ended(), so the picture is cleared and stopped() emitted here.
    m_process->stop();
    showPicture({});
    emit stopped(GraphDrawingProcess::End::stalled);
}

void GraphDrawingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shown = true;
    // Spontaneous means that the window system showed the window again, as after minimising. The
    // matching hide did not start m_release, so the process was kept and needs only to resume.
    if (event->spontaneous()) {
        m_process->setShown(true);
        watch();
    } else {
        startDrawing();
    }
}

void GraphDrawingView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_shown = false;
    m_process->setShown(false);
    if (!event->spontaneous())
        m_release.start();
    watch();
}

void GraphDrawingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_process->resize(size());
}

void GraphDrawingView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // Scaled to the area: after a resize the old picture is stretched until one of the new size
    // comes.
    painter.drawImage(rect(), m_picture);
    // Without this call no further picture is handed over. A hidden area does not paint, so it
    // takes at most one more.
    m_process->pictureShown();
}

bool GraphDrawingView::event(QEvent *event)
{
    if (!GraphDrawingWire::isPointerInput(event->type()))
        return QWidget::event(event);
    // Taken here, these events reach neither QWidget's mouse handlers nor, being accepted, the
    // parent widget, even when no process runs.
    m_process->sendInput(*event);
    event->accept();
    return true;
}
