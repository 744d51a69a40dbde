#pragma once

#include <QPointer>
#include <QWebEngineView>

class GraphBridge;
class GraphWebPage;
class QWebChannel;

// The web view that shows the graph page (qrc:/graph/graph.html). It publishes the bridge's
// message endpoint to the page as "kelvo" and runs the bridge's scripts; it paints no
// background of its own and does not zoom. The page it loads can reach nothing outside the
// program's resources and cannot navigate away. Whoever owns the bridge should delete the
// view first; a bridge that went before is left alone.
class KnowledgeGraphView : public QWebEngineView
{
    Q_OBJECT

public:
    static const QUrl pageUrl;

    explicit KnowledgeGraphView(GraphBridge &bridge, QWidget *parent = nullptr);
    // The view publishing `messageEndpoint` to the page, for whoever runs the scripts itself.
    explicit KnowledgeGraphView(QObject *messageEndpoint, QWidget *parent = nullptr);
    ~KnowledgeGraphView() override;

    GraphWebPage *graphPage() const { return m_page; }

protected:
    bool event(QEvent *event) override;

private:
    QPointer<GraphBridge> m_bridge;
    GraphWebPage *m_page;
    QWebChannel *m_channel;
};
