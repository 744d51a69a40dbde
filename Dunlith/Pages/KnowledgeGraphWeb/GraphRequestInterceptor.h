#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Lets the graph page load only what the program carries in its resources; any other
// request (network, files) is blocked.
class GraphRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    static bool isAllowed(const QUrl &url);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};
