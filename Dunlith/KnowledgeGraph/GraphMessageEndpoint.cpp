/*
 * Passes each posted body unchecked to the receiver, which must be callable.
 */
#include "KnowledgeGraph/GraphMessageEndpoint.h"

GraphMessageEndpoint::GraphMessageEndpoint(Receiver receiver, QObject *parent)
    : QObject(parent), m_receiver(std::move(receiver))
{
}

void GraphMessageEndpoint::postMessage(const QJsonValue &body)
{
    m_receiver(body);
}
