#include "Pages/KnowledgeGraphWeb/GraphDrawingServer.h"

#include "KnowledgeGraph/GraphMessageEndpoint.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingWire.h"
#include "Pages/KnowledgeGraphWeb/GraphWebPage.h"
#include "Pages/KnowledgeGraphWeb/KnowledgeGraphView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonObject>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>

#include <fcntl.h>

namespace {

// The largest side of the area the page is drawn for.
constexpr int largestSide = 16384;

// A descriptor given on the command line, kept from the web engine's own processes.
std::optional<int> inheritedDescriptor(const QCommandLineParser &parser, const QString &option)
{
    bool number = false;
    const int descriptor = parser.value(option).toInt(&number);
    if (!number || descriptor < 0 || ::fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0)
        return std::nullopt;
    return descriptor;
}

} // namespace

int GraphDrawingServer::exec(QApplication &app)
{
    QCommandLineParser parser;
    const QString channelOption = QStringLiteral("channel");
    const QString framesOption = QStringLiteral("frames");
    parser.addOption({channelOption, QStringLiteral("The socket to Kelvo AI."), QStringLiteral("descriptor")});
    parser.addOption({framesOption, QStringLiteral("The frame buffer."), QStringLiteral("descriptor")});
    parser.process(app);
    const std::optional<int> channel = inheritedDescriptor(parser, channelOption);
    const std::optional<int> framesDescriptor = inheritedDescriptor(parser, framesOption);
    if (!channel || !framesDescriptor) {
        qCritical("kelvo-graph is started by Kelvo AI, with --channel and --frames");
        return 2;
    }
    tl::expected<GraphFrameBuffer, QString> frames = GraphFrameBuffer::adopt(*framesDescriptor);
    if (!frames) {
        qCritical("kelvo-graph: %s", qPrintable(frames.error()));
        return 2;
    }
    GraphDrawingServer server(*channel, std::move(*frames));
    connect(&server, &GraphDrawingServer::channelClosed, &app, &QCoreApplication::quit);
    return app.exec();
}

GraphDrawingServer::GraphDrawingServer(qintptr channel, GraphFrameBuffer frames, QObject *parent)
    : QObject(parent), m_channel(new GraphDrawingChannel(channel, this, GraphDrawingChannel::largestToDrawing)), m_frames(std::move(frames)),
      m_endpoint(new GraphMessageEndpoint([this](const QJsonValue &body) { relay(body); }, this)),
      m_view(new KnowledgeGraphView(m_endpoint))
{
    connect(m_channel, &GraphDrawingChannel::received, this, &GraphDrawingServer::receive);
    connect(m_channel, &GraphDrawingChannel::closed, this, &GraphDrawingServer::channelClosed);
    // Drawn for Kelvo AI's window, never in one of its own.
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    m_view->installEventFilter(this);
}

GraphDrawingServer::~GraphDrawingServer()
{
    delete m_view;
}

void GraphDrawingServer::receive(GraphDrawingChannel::Kind kind, const QByteArray &bytes)
{
    using Kind = GraphDrawingChannel::Kind;
    switch (kind) {
    case Kind::script:
        runScript(QString::fromUtf8(bytes));
        break;
    case Kind::resize:
        if (const std::optional<QSize> size = GraphDrawingWire::toSize(bytes))
            m_view->resize(size->boundedTo({largestSide, largestSide}).expandedTo({1, 1}));
        break;
    case Kind::show:
        m_view->show();
        adoptSurface();
        break;
    case Kind::hide:
        m_view->hide();
        break;
    case Kind::input:
        if (const std::unique_ptr<QEvent> input = GraphDrawingWire::toInput(bytes); input && m_surface)
            QCoreApplication::sendEvent(m_surface, input.get());
        break;
    case Kind::frameTaken:
        m_pictureOut = false;
        if (m_pictureChanged)
            pictureDrawn();
        break;
    default:
        break;
    }
}

void GraphDrawingServer::relay(const QJsonValue &body)
{
    if (!m_pageLoaded && body.toObject().value(QLatin1StringView("type")) == QLatin1StringView("loaded")) {
        m_pageLoaded = true;
        for (const QString &script : std::exchange(m_waitingScripts, {}))
            m_view->graphPage()->runJavaScript(script);
    }
    m_channel->send(GraphDrawingChannel::Kind::pageMessage, GraphDrawingWire::pageMessage(body));
}

void GraphDrawingServer::runScript(const QString &script)
{
    if (m_pageLoaded)
        m_view->graphPage()->runJavaScript(script);
    else
        m_waitingScripts.append(script);
}

bool GraphDrawingServer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        // The view makes the widget it draws in when its page gets a renderer, and anew
        // should that renderer go; it is the view's focus proxy once set up.
        QTimer::singleShot(0, this, &GraphDrawingServer::adoptSurface);
    }
    return QObject::eventFilter(watched, event);
}

void GraphDrawingServer::adoptSurface()
{
    auto *surface = qobject_cast<QQuickWidget *>(m_view->focusProxy());
    if (!surface || surface == m_surface)
        return;
    m_surface = surface;
    connect(surface->quickWindow(), &QQuickWindow::afterRendering, this, &GraphDrawingServer::pictureDrawn);
}

// Each picture Chromium draws is taken in a turn of its own, after the drawing; while Kelvo
// AI has not taken the last one, only the fact that there is a newer one is kept.
void GraphDrawingServer::pictureDrawn()
{
    if (m_taking)
        return;
    m_pictureChanged = true;
    if (m_pictureOut || std::exchange(m_pictureScheduled, true))
        return;
    QTimer::singleShot(0, this, &GraphDrawingServer::sendPicture);
}

void GraphDrawingServer::sendPicture()
{
    m_pictureScheduled = false;
    if (!m_pictureChanged || m_pictureOut || !m_surface)
        return;
    m_pictureChanged = false;
    // Taking the picture draws it once more, which is no news.
    m_taking = true;
    const QImage picture = m_surface->grabFramebuffer();
    m_taking = false;
    m_freedPictures.burst();

    if (const std::optional<GraphDrawingWire::Frame> frame = m_frames.write(picture)) {
        m_pictureOut = true;
        m_channel->send(GraphDrawingChannel::Kind::frame, GraphDrawingWire::frame(*frame));
    }
}
