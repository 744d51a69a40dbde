/*
 * Maps each extension kind to its translated names, plural for lists and singular for one item.
 */
#include "Extensions/ExtensionKind.h"

#include <QCoreApplication>

QString title(ExtensionKind kind)
{
    // There is no default label, so a compiler that checks enum switches can point out a kind that
    // was added to the enum but not here.
    switch (kind) {
    case ExtensionKind::skill: return QCoreApplication::translate("ExtensionKind", "Skills");
    case ExtensionKind::command: return QCoreApplication::translate("ExtensionKind", "Commands");
    case ExtensionKind::agent: return QCoreApplication::translate("ExtensionKind", "Agents");
    case ExtensionKind::hook: return QCoreApplication::translate("ExtensionKind", "Hooks");
    case ExtensionKind::plugin: return QCoreApplication::translate("ExtensionKind", "Plugins");
    case ExtensionKind::mcpServer: return QCoreApplication::translate("ExtensionKind", "MCP Servers");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

// The singular is worded separately, not cut from the plural: command gives "Slash command"
// against "Commands", and agent gives "Subagent" against "Agents".
QString singular(ExtensionKind kind)
{
    switch (kind) {
    case ExtensionKind::skill: return QCoreApplication::translate("ExtensionKind", "Skill");
    case ExtensionKind::command: return QCoreApplication::translate("ExtensionKind", "Slash command");
    case ExtensionKind::agent: return QCoreApplication::translate("ExtensionKind", "Subagent");
    case ExtensionKind::hook: return QCoreApplication::translate("ExtensionKind", "Hook");
    case ExtensionKind::plugin: return QCoreApplication::translate("ExtensionKind", "Plugin");
    case ExtensionKind::mcpServer: return QCoreApplication::translate("ExtensionKind", "MCP server");
    }
    return {};
}
