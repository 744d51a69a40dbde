#pragma once

#include "Extensions/CodeScope.h"
#include "Extensions/DesktopScope.h"

#include <QList>

#include <optional>

class ProfileManager;
class ProfileStore;
struct Profile;

// Every Claude Code and Claude Desktop configuration known at one moment: the default
// Claude Code configuration and the main Claude Desktop first, then one scope per account
// in account order. The keys are the memory hub's target ids, so a scope and its
// connection target name each other.
struct ExtensionScopes
{
    QList<CodeScope> code;
    QList<DesktopScope> desktop;

    // For the accounts the manager holds now; main thread. Creates and checks no folder.
    static ExtensionScopes current(const ProfileManager &manager);
    static ExtensionScopes current(const QList<Profile> &profiles, const ProfileStore &store);

    // The scope with this key, none when no scope carries it any more.
    std::optional<CodeScope> codeScope(const QString &key) const;
    std::optional<DesktopScope> desktopScope(const QString &key) const;

    bool operator==(const ExtensionScopes &) const = default;
};
