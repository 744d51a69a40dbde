#include "Pages/KnowledgeGraphWeb/KnowledgeGraphView.h"

#include "KnowledgeGraph/GraphBridge.h"
#include "Pages/KnowledgeGraphWeb/GraphRequestInterceptor.h"
#include "Pages/KnowledgeGraphWeb/GraphWebPage.h"
#include "Pages/KnowledgeGraphWeb/SoftwareWebGL.h"

#include <QChildEvent>
#include <QFile>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWheelEvent>

namespace {

// Swallows the zoom gestures (Ctrl with the wheel, pinching) of the widget Chromium draws in.
class ZoomBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel
            && static_cast<QWheelEvent *>(event)->modifiers().testFlag(Qt::ControlModifier))
            return true;
        if (event->type() == QEvent::NativeGesture)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

QWebEngineProfile *makeProfile(QObject *owner)
{
    // The first profile starts the web engine.
    SoftwareWebGL::allow();
    // Off the record: the page keeps no cache, cookies or storage between runs.
    auto *profile = new QWebEngineProfile(owner);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setUrlRequestInterceptor(new GraphRequestInterceptor(profile));
    return profile;
}

} // namespace

const QUrl KnowledgeGraphView::pageUrl {QStringLiteral("qrc:/graph/graph.html")};

KnowledgeGraphView::KnowledgeGraphView(GraphBridge &bridge, QWidget *parent)
    : KnowledgeGraphView(bridge.messageEndpoint(), parent)
{
    m_bridge = &bridge;
    const QPointer<GraphWebPage> page = m_page;
    bridge.setScriptSink([page](const QByteArray &script) {
        if (page)
            page->runJavaScript(QString::fromUtf8(script));
    });
}

KnowledgeGraphView::KnowledgeGraphView(QObject *messageEndpoint, QWidget *parent)
    : QWebEngineView(parent), m_page(new GraphWebPage(makeProfile(this), this)), m_channel(new QWebChannel(this))
{
    m_page->setBackgroundColor(Qt::transparent);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_TranslucentBackground);

    m_channel->registerObject(QStringLiteral("kelvo"), messageEndpoint);
    m_page->setWebChannel(m_channel);

    if (QFile::exists(QStringLiteral(":/graph/graph.html")))
        load(pageUrl);
}

KnowledgeGraphView::~KnowledgeGraphView()
{
    // Nothing may be left pointing at what has gone: the bridge stops sending to the page,
    // the page lets go of the channel, the channel (holding the bridge's endpoint) goes,
    // then the page, before the profile it was made with; the view itself last.
    if (m_bridge)
        m_bridge->setScriptSink({});
    m_page->setWebChannel(nullptr);
    delete m_channel;
    delete m_page;
}

bool KnowledgeGraphView::event(QEvent *event)
{
    if (event->type() == QEvent::ChildPolished) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(new ZoomBlocker(child));
    }
    return QWebEngineView::event(event);
}
