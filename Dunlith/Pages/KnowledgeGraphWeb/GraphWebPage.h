#pragma once

#include <QWebEnginePage>

// The graph page's web page: it stays on the program's own resources (every navigation to
// another address is refused) and reports the page's console messages.
class GraphWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    GraphWebPage(QWebEngineProfile *profile, QObject *parent);

signals:
    void consoleMessage(QWebEnginePage::JavaScriptConsoleMessageLevel level, const QString &message);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;
};
