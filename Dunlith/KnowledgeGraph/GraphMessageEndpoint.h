#pragma once

#include <QJsonValue>
#include <QObject>

#include <functional>

// The one object the graph page sees of the application: it can post a message, nothing
// else. Published to the page's web channel under the name "kelvo".
class GraphMessageEndpoint : public QObject
{
    Q_OBJECT

public:
    using Receiver = std::function<void(const QJsonValue &body)>;

    GraphMessageEndpoint(Receiver receiver, QObject *parent);

    Q_INVOKABLE void postMessage(const QJsonValue &body);

private:
    Receiver m_receiver;
};
