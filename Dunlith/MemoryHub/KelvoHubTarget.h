#pragma once

#include <QString>

#include <optional>
#include <variant>

// One Claude client configuration in which the memory server can be registered. Equal
// when all six fields are.
struct KelvoHubTarget
{
    // A Claude Desktop configuration: its claude_desktop_config.json.
    struct Desktop
    {
        QString configFile;
        bool operator==(const Desktop &) const = default;
    };
    // A Claude Code configuration: its folder, none for the default configuration (the
    // one Claude Code uses when CLAUDE_CONFIG_DIR is not set).
    struct Code
    {
        std::optional<QString> configDirectory;
        bool operator==(const Code &) const = default;
    };
    using Kind = std::variant<Desktop, Code>;

    // Stable key in KelvoHub's states, working and errors.
    QString id;
    QString title;
    // One line shown under the title.
    QString detail;
    // The symbol name shown for the target.
    QString systemImage;
    Kind kind;
    // The client must be restarted before a changed registration takes effect.
    bool needsRestart = false;

    bool operator==(const KelvoHubTarget &) const = default;
};
