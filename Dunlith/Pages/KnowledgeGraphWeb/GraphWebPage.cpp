/*
 * Refuses navigation that leaves the program's graph resources and passes console messages on as a
 * signal.
 */
#include "Pages/KnowledgeGraphWeb/GraphWebPage.h"


GraphWebPage::GraphWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
}

bool GraphWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    Q_UNUSED(isMainFrame);
    // Scheme and path both have to match: qrc:/graph/graph.html passes, qrc:/other.html does not.
    return url.scheme() == QLatin1StringView("qrc") && url.path().startsWith(QLatin1StringView("/graph/"));
}

void GraphWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                            int lineNumber, const QString &sourceID)
{
    Q_UNUSED(lineNumber);
    Q_UNUSED(sourceID);
    emit consoleMessage(level, message);
}
