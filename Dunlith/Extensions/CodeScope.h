#pragma once

#include <QString>

// One Claude Code configuration: the folder Claude Code uses as its configuration folder
// (settings.json, skills, commands, agents, plugins) and the state file whose `mcpServers`
// lists the user-scope MCP servers. Equal when all fields are.
struct CodeScope
{
    // Unique among the scopes of one moment: "code-default" or "code-<account UUID>".
    QString key;
    // Shown to the user: "Claude Code (default)" or the account's name (not unique).
    QString label;
    QString configDirectory;
    QString claudeJSON;

    // The user's own configuration without any account folder: ~/.claude and
    // ~/.claude.json, read from the home folder each time it is asked for.
    static CodeScope defaultScope();

    bool operator==(const CodeScope &) const = default;
};
