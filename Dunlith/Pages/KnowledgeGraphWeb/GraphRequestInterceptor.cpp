/*
 * Blocks each request of the page whose URL scheme is not qrc, data or blob, judging by the scheme
 * alone.
 */
#include "Pages/KnowledgeGraphWeb/GraphRequestInterceptor.h"

#include <QUrl>

bool GraphRequestInterceptor::isAllowed(const QUrl &url)
{
    return url.scheme() == QLatin1StringView("qrc") || url.scheme() == QLatin1StringView("data")
        || url.scheme() == QLatin1StringView("blob");
}

void GraphRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!isAllowed(info.requestUrl()))
        info.block(true);
}
