// ExtensionCatalog: MCP servers of Claude Code (.claude.json) and Claude Desktop
// (claude_desktop_config.json).
#include "Extensions/ExtensionCatalog.h"

#include "ClaudeConfig/ClaudeJsonFile.h"
#include "Extensions/CatalogFiles.h"
#include "Extensions/ConfigJson.h"
#include "MemoryHub/MCPIntegration.h"
#include "Platform/AppPaths.h"

#include <QJsonArray>
#include <QLocale>

namespace {

// Selects only the id prefix, the description and the client label of an item; both clients' files
// are read in the same way.
enum class ServerClient { code, desktop };

// The names of an object's members followed by " (values hidden)"; the values stay unread.
std::optional<QString> hiddenValues(const QJsonValue &value)
{
    // A missing, empty or non-object value gives none, so the caller adds no row. An object with
    // the members A_KEY and B_KEY gives "A_KEY, B_KEY (values hidden)".
    if (!value.isObject() || value.toObject().isEmpty())
        return std::nullopt;
    return ConfigJson::sortedKeys(value.toObject()).join(QStringLiteral(", "))
           + ExtensionCatalog::tr(" (values hidden)");
}

ExtensionCatalog::Scan servers(const QString &file, const QString &scopeKey, const QString &scopeLabel,
                               ServerClient client)
{
    // ~/.claude.json keeps every project's history besides the servers: it may be of any
    // size, and only its servers are taken out of it.
    const tl::expected<QJsonValue, FileError> member = ClaudeJsonFile::readMember(file, QStringLiteral("mcpServers"));
    // Only this error is reported to the page. It returns before any item is made, so a file
    // contributes either its servers or one unread line, not both.
    if (!member && member.error().reason() == FileError::Reason::tooLarge) {
        const QString limit = QLocale().formattedDataSize(ClaudeJsonFile::memberLimit, 0, QLocale::DataSizeIecFormat);
        return {.unread = {ExtensionCatalog::tr("%1: its list of MCP servers is larger than %2, more than Kelvo AI "
                                                "reads, so its servers aren't shown.")
                               .arg(AppPaths::abbreviatingHome(file), limit)}};
    }
    // Every other read error turns into a null value here and is treated like a file that has no
    // servers.
    const QJsonObject list = ConfigJson::objectOf(member.value_or(QJsonValue()), QJsonValue::Object);
    const std::optional<QDateTime> updated = CatalogFiles::modified(file);
    ExtensionCatalog::Scan found;
    QList<ExtensionItem> &items = found.items;
    for (const QString &name : ConfigJson::sortedKeys(list)) {
        const ExtensionCatalog::ServerDetails server = ExtensionCatalog::serverDetails(list.value(name).toObject());
        ExtensionItem item;
        item.details = server.details;
        // Added here because serverDetails sees only the server's object and not the file it came
        // from; it is therefore the last row.
        item.details.append({ExtensionCatalog::tr("Defined in"), file});
        // The prefixes keep the clients apart even where scope key and server name agree:
        // "mcp|main|files" and "mcp-desktop|main|files" are two items.
        item.id = (client == ServerClient::code ? QStringLiteral("mcp|") : QStringLiteral("mcp-desktop|")) + scopeKey
                  + u'|' + name;
        item.kind = ExtensionKind::mcpServer;
        item.name = name;
        // The application's own server is recognised by its name alone; its command or URL is not
        // compared.
        item.managedByKelvo = name == MCPIntegration::serverName;
        if (item.managedByKelvo)
            item.description = ExtensionCatalog::tr("Kelvo AI project memory.");
        else if (client == ServerClient::code)
            item.description = ExtensionCatalog::tr("%1 MCP server, available in every project.").arg(server.transport);
        else
            item.description = ExtensionCatalog::tr("%1 MCP server.").arg(server.transport);
        item.client = client == ServerClient::code ? ExtensionItem::claudeCode : ExtensionItem::claudeDesktop;
        item.scope = scopeLabel;
        item.scopeKey = scopeKey;
        item.path = file;
        item.updated = updated;
        items.append(std::move(item));
    }
    return found;
}

} // namespace

ExtensionCatalog::ServerDetails ExtensionCatalog::serverDetails(const QJsonObject &server)
{
    ServerDetails result;
    const std::optional<QString> type = ConfigJson::text(server, QStringLiteral("type"));
    // An explicit type wins, even beside a url. Without one, the mere presence of "url" means
    // http, and anything else is stdio: an object with only a command is shown as stdio.
    result.transport = type ? *type
                            : (server.contains(QStringLiteral("url")) ? QStringLiteral("http") : QStringLiteral("stdio"));
    result.details.append({tr("Transport"), result.transport});
    if (const auto command = ConfigJson::text(server, QStringLiteral("command"))) {
        QStringList words {*command};
        // Arguments are looked at only when there is a command. They are joined by plain spaces
        // without quoting, so "node" with ["a.js", "--fast"] reads "node a.js --fast". The text is
        // for display: an argument that contains a space can't be told from two arguments.
        for (const QJsonValue &argument : ConfigJson::arrayOf(server.value(QStringLiteral("args")), QJsonValue::String))
            words.append(argument.toString());
        result.details.append({tr("Command"), words.join(u' ')});
    }
    // Independent of the command: an object that has both gets both rows.
    if (const auto url = ConfigJson::text(server, QStringLiteral("url")))
        result.details.append({QStringLiteral("URL"), *url});
    if (const auto names = hiddenValues(server.value(QStringLiteral("env"))))
        result.details.append({tr("Environment"), *names});
    if (const auto names = hiddenValues(server.value(QStringLiteral("headers"))))
        result.details.append({tr("Headers"), *names});
    return result;
}

// The file comes from the scope's claudeJSON, not from its configDirectory as for skills, hooks
// and plugins.
ExtensionCatalog::Scan ExtensionCatalog::codeServers(const CodeScope &scope)
{
    return servers(scope.claudeJSON, scope.key, scope.label, ServerClient::code);
}

ExtensionCatalog::Scan ExtensionCatalog::desktopServers(const DesktopScope &scope)
{
    return servers(scope.configFile, scope.key, scope.label, ServerClient::desktop);
}
