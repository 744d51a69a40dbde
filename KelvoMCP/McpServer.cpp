/*
 * Answers JSON-RPC 2.0 messages of the Model Context Protocol, one line of JSON in and at most one
 * object out. A line is parsed, then dispatched by its method name, and what comes back is wrapped
 * as a result or an error carrying the request's id. The handshake leaves the client's name in the
 * server, and later tool calls pass it on to the memory tools. Store errors are turned into
 * answers here, in one form for tools and another for prompts.
 */
#include "McpServer.h"

#include "KelvoCore/KelvoStoreError.h"
#include "ServerPrompts.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Codes fixed by JSON-RPC 2.0: clients tell failures apart by these numbers, not by the message.
constexpr int parseErrorCode = -32700;
constexpr int methodNotFoundCode = -32601;
constexpr int invalidParamsCode = -32602;

QJsonObject textContent(const QString &text)
{
    return QJsonObject {{QStringLiteral("type"), QStringLiteral("text")},
                        {QStringLiteral("text"), text}};
}

} // namespace

// The order matters: the first entry is what initialize offers a client whose own version is not
// listed.
const QStringList &McpServer::supportedProtocols()
{
    static const QStringList versions {QStringLiteral("2026-07-28"), QStringLiteral("2025-11-25"),
                                       QStringLiteral("2025-06-18"), QStringLiteral("2025-03-26"),
                                       QStringLiteral("2024-11-05")};
    return versions;
}

// Both tables are fetched once here, and the list requests then answer from these copies.
McpServer::McpServer(KelvoStore &store, MemoryTools::Log log)
    : m_tools(store, std::move(log))
    , m_toolTable(MemoryTools::table())
    , m_promptTable(ServerPrompts::table())
{
}

QJsonObject McpServer::reply(const QJsonValue &id, const QJsonObject &result)
{
    return QJsonObject {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("result"), result}};
}

QJsonObject McpServer::fail(const QJsonValue &id, int code, const QString &message)
{
    const QJsonObject error {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    return QJsonObject {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("error"), error}};
}

std::optional<QJsonObject> McpServer::answerLine(QByteArrayView line)
{
    // An empty line gets no answer, while one holding only spaces goes on to the parser and gets a
    // parse error.
    if (line.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    // The id is null because none could be read from such a line. Valid JSON that is not an
    // object, such as an array, ends here too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return fail(QJsonValue::Null, parseErrorCode, QStringLiteral("Parse error"));
    return handle(document.object());
}

std::optional<QJsonObject> McpServer::handle(const QJsonObject &request)
{
    const QString method = request.value(QLatin1StringView("method")).toString();
    const auto idMember = request.constFind(QLatin1StringView("id"));
    // A message without an id is a notification, which JSON-RPC forbids answering, so it is
    // dropped whatever its method. An id that is present but null still gets an answer.
    if (idMember == request.constEnd())
        return std::nullopt;
    const QJsonValue id = *idMember;
    // Missing or mistyped params become an empty object, so each handler below sees absent members
    // rather than failing here.
    const QJsonObject params = request.value(QLatin1StringView("params")).toObject();

    if (method == QLatin1StringView("initialize"))
        return reply(id, initialize(params));
    if (method == QLatin1StringView("ping"))
        return reply(id, {});
    if (method == QLatin1StringView("tools/list"))
        return reply(id, {{QStringLiteral("tools"), m_toolTable}});
    if (method == QLatin1StringView("tools/call"))
        return reply(id, callTool(params));
    if (method == QLatin1StringView("prompts/list"))
        return reply(id, {{QStringLiteral("prompts"), m_promptTable}});
    if (method == QLatin1StringView("prompts/get"))
        return getPrompt(id, params);
    // An empty list rather than an error for clients that ask, though initialize declares no
    // resources.
    if (method == QLatin1StringView("resources/list"))
        return reply(id, {{QStringLiteral("resources"), QJsonArray()}});
    // A missing or non-string method was read as an empty string and ends here as well.
    return fail(id, methodNotFoundCode, QStringLiteral("Method not found: ") + method);
}

QJsonObject McpServer::initialize(const QJsonObject &params)
{
    const QJsonValue requested = params.value(QLatin1StringView("protocolVersion"));
    // A listed version is echoed: "2025-06-18" gets "2025-06-18". An unlisted, missing or
    // non-string one gets the first entry, "2026-07-28".
    const QString version = requested.isString() && supportedProtocols().contains(requested.toString())
        ? requested.toString()
        : supportedProtocols().first();

    const QJsonValue clientInfo = params.value(QLatin1StringView("clientInfo"));
    const QJsonValue name = clientInfo.toObject().value(QLatin1StringView("name"));
    // Without a usable name the previous value stays, and the handshake still succeeds.
    if (clientInfo.isObject() && name.isString())
        m_client = name.toString();

    // Tells clients not to expect change notifications for either list.
    const QJsonObject listUnchanged {{QStringLiteral("listChanged"), false}};
    return QJsonObject {
        {QStringLiteral("protocolVersion"), version},
        {QStringLiteral("capabilities"),
         QJsonObject {{QStringLiteral("tools"), listUnchanged}, {QStringLiteral("prompts"), listUnchanged}}},
        {QStringLiteral("serverInfo"),
         QJsonObject {{QStringLiteral("name"), QStringLiteral("kelvo-ai")},
                      {QStringLiteral("title"), QStringLiteral("Kelvo AI")},
                      {QStringLiteral("version"), QString::fromLatin1(serverVersion)}}},
        {QStringLiteral("instructions"),
         QStringLiteral("Kelvo AI is the project's persistent memory. At the start of work on a project "
                        "call kelvo_get_context; record decisions, tasks and issues with kelvo_remember "
                        "(verified vs inferred); end with kelvo_log_session.")},
    };
}

QJsonObject McpServer::callTool(const QJsonObject &params)
{
    const QString name = params.value(QLatin1StringView("name")).toString();
    const QJsonObject arguments = params.value(QLatin1StringView("arguments")).toObject();
    QString text;
    bool failed = false;
    try {
        // Only a KelvoStoreError is turned into an answer here.
        text = m_tools.call(name, arguments, m_client);
    } catch (const KelvoStoreError &error) {
        text = error.description();
        failed = true;
    }
    // A failed tool is still a JSON-RPC result, with isError set and the error's description as
    // its text, so the calling model can read what went wrong.
    return QJsonObject {{QStringLiteral("content"), QJsonArray {textContent(text)}},
                        {QStringLiteral("isError"), failed}};
}

QJsonObject McpServer::getPrompt(const QJsonValue &id, const QJsonObject &params) const
{
    const QString name = params.value(QLatin1StringView("name")).toString();
    const QHash<QString, QString> arguments =
        ServerPrompts::arguments(params.value(QLatin1StringView("arguments")));
    QString text;
    try {
        text = ServerPrompts::text(name, arguments);
    } catch (const KelvoStoreError &error) {
        // Unlike a failed tool call, a prompt that cannot be produced is a protocol error, with no
        // result.
        return fail(id, invalidParamsCode, error.description());
    }
    QString description;
    // The text comes without its description, so that is looked up by name in the table and stays
    // empty when no entry matches.
    for (const QJsonValue &prompt : m_promptTable) {
        if (prompt[QLatin1StringView("name")].toString() == name) {
            description = prompt[QLatin1StringView("description")].toString();
            break;
        }
    }
    const QJsonObject message {{QStringLiteral("role"), QStringLiteral("user")},
                               {QStringLiteral("content"), textContent(text)}};
    return reply(id, {{QStringLiteral("description"), description},
                      {QStringLiteral("messages"), QJsonArray {message}}});
}
