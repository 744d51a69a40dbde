#pragma once

#include "Base/EnumText.h"

#include <QString>

// The six kinds of extension that Claude Code and Claude Desktop configurations hold, in
// the order every list of all kinds shows them. The raw text is the kind's identity.
enum class ExtensionKind { skill, command, agent, hook, plugin, mcpServer };

template <>
struct EnumTexts<ExtensionKind>
{
    static constexpr std::array<std::pair<ExtensionKind, const char *>, 6> table {{
        {ExtensionKind::skill, "skill"},
        {ExtensionKind::command, "command"},
        {ExtensionKind::agent, "agent"},
        {ExtensionKind::hook, "hook"},
        {ExtensionKind::plugin, "plugin"},
        {ExtensionKind::mcpServer, "mcpServer"},
    }};
};

// The plural name for lists and filters ("Skills", "MCP Servers"), in the interface language.
QString title(ExtensionKind kind);
// The name of one item ("Skill", "Slash command", "Subagent"), in the interface language.
QString singular(ExtensionKind kind);
