#pragma once

#include <QString>

// One Claude Desktop configuration: its claude_desktop_config.json. Equal when all fields are.
struct DesktopScope
{
    // Unique among the scopes of one moment: "desktop-main" or "desktop-<account UUID>".
    QString key;
    // Shown to the user: "Claude Desktop (main)" or the account's name (not unique).
    QString label;
    QString configFile;

    bool operator==(const DesktopScope &) const = default;
};
