/*
 * Reads and edits the server's entry in a Claude Desktop configuration, and words a State for
 * display. Reading turns what the file holds into a State; installing and uninstalling each hand
 * GuardedJsonEdit a callback that changes the parsed document and answers whether anything
 * changed. Both edits touch one member of mcpServers, so other servers stay registered.
 */
#include "MemoryHub/MCPIntegration.h"

#include "ClaudeConfig/ClaudeJsonFile.h"
#include "ClaudeConfig/GuardedJsonEdit.h"
#include "Platform/AppPaths.h"

#include <QCoreApplication>

namespace {

const QString mcpServersKey = QStringLiteral("mcpServers");

using Changed = GuardedJsonEdit::Changed;

} // namespace

const QString MCPIntegration::serverName = QStringLiteral("kelvo-ai");

QString MCPIntegration::State::title() const
{
    switch (kind) {
    case Kind::outdated:
        return QCoreApplication::translate("MCPIntegration", "Needs repair");
    case Kind::unavailable:
        return text;
    case Kind::installed:
        return QCoreApplication::translate("MCPIntegration", "Connected");
    // Leaves the switch for the return below, which also covers a value outside the enumeration.
    case Kind::notInstalled:
        break;
    }
    return QCoreApplication::translate("MCPIntegration", "Not connected");
}

QString MCPIntegration::mainDesktopConfig()
{
    return AppPaths::claudeDesktopConfigFolder() + QStringLiteral("/claude_desktop_config.json");
}

MCPIntegration::State MCPIntegration::desktopState(const QString &configFile,
                                                   const std::optional<QString> &executable)
{
    if (!executable)
        return State::unavailable(QCoreApplication::translate("MCPIntegration", "kelvo-mcp missing from the app"));
    const QJsonValue servers = ClaudeJsonFile::readObject(configFile).value(mcpServersKey);
    const QJsonValue entry = servers.toObject().value(serverName);
    // A missing member reads as undefined and toObject() then gives an empty object, so a lacking
    // mcpServers, a lacking entry and one of the wrong type, such as a plain string, all end here.
    if (!servers.isObject() || !entry.isObject())
        return State::notInstalled();
    const QString command = entry.toObject().value(QStringLiteral("command")).toString();
    // Compared as exact text: with /opt/a/kelvo-mcp expected, a registered /opt/b/kelvo-mcp is
    // outdated and carries that path. An entry without a command is outdated with an empty text;
    // args are not looked at.
    return command == *executable ? State::installed() : State::outdated(command);
}

void MCPIntegration::installDesktop(const QString &configFile, const QString &executable)
{
    const GuardedJsonEdit edit(GuardedJsonEdit::Backup::none);
    edit.apply(configFile, [&](ExactJson &config) {
        ExactJson server = ExactJson::object();
        server.setMember(QStringLiteral("command"), ExactJson::string(executable));
        server.setMember(QStringLiteral("args"), ExactJson::array());
        return config.objectMember(mcpServersKey).setMember(serverName, std::move(server)) ? Changed::yes
                                                                                          : Changed::no;
    });
}

// A file that cannot be read or is no JSON object is reported, not taken for one without
// the server: a removal that removed nothing must not pass for a success.
void MCPIntegration::uninstallDesktop(const QString &configFile)
{
    const GuardedJsonEdit edit(GuardedJsonEdit::Backup::none);
    edit.apply(configFile, [&](ExactJson &config) {
        const ExactJson *servers = config.member(mcpServersKey);
        // Settled before anything is edited, so a file without the entry counts as unchanged.
        if (!servers || !servers->isObject() || !servers->member(serverName))
            return Changed::no;
        config.objectMember(mcpServersKey).removeMember(serverName);
        return Changed::yes;
    });
}
