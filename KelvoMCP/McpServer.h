#pragma once

#include "MemoryTools.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

class KelvoStore;

// The JSON-RPC side of the memory server: decodes request lines, dispatches methods and
// builds the answer envelopes. Every method works at any time, also before initialize.
// The only state it keeps is the client name that labels the writes.
class McpServer
{
public:
    static constexpr auto serverVersion = "0.1.0";
    static constexpr auto defaultClient = "mcp-client";
    // The first one is offered when a client asks for none or for an unknown one.
    static const QStringList &supportedProtocols();

    explicit McpServer(KelvoStore &store, MemoryTools::Log log = {});

    // The answer to one input line: nothing for an empty line or a notification, a parse
    // error for anything but one JSON object.
    std::optional<QJsonObject> answerLine(QByteArrayView line);
    // The answer to one decoded request; nothing when it has no "id".
    std::optional<QJsonObject> handle(const QJsonObject &request);

    const QString &client() const { return m_client; }

    static QJsonObject reply(const QJsonValue &id, const QJsonObject &result);
    static QJsonObject fail(const QJsonValue &id, int code, const QString &message);

private:
    QJsonObject initialize(const QJsonObject &params);
    QJsonObject callTool(const QJsonObject &params);
    QJsonObject getPrompt(const QJsonValue &id, const QJsonObject &params) const;

    QString m_client = QString::fromLatin1(defaultClient);
    MemoryTools m_tools;
    const QJsonArray m_toolTable;
    const QJsonArray m_promptTable;
};
