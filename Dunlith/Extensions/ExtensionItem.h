#pragma once

#include "Extensions/ExtensionKind.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One extension as found in one configuration scope. A plain value: it keeps no link to
// its files beyond their paths and may be handed between threads. Equal when all fields are.
struct ExtensionItem
{
    // One labelled line of the detail pane; the value is shown as it stands.
    struct Detail
    {
        QString label;
        QString value;
        bool operator==(const Detail &) const = default;
    };

    // Unique within one scan: the kind's prefix, the scope's key and the item's own key,
    // joined by "|" (for example "skill|code-default|pdf-tools").
    QString id;
    ExtensionKind kind = ExtensionKind::skill;
    QString name;
    // One line; may be empty.
    QString description;
    std::optional<QString> version;
    // "Claude Code" or "Claude Desktop": the client whose configuration defines the item.
    QString client;
    // The label of the scope it was found in, for display only (labels need not be unique).
    QString scope;
    // The key of that scope, which finds it again (ExtensionScopes).
    QString scopeKey;
    // The file or folder the user can reveal or open.
    std::optional<QString> path;
    bool enabled = true;
    std::optional<QDateTime> updated;
    QList<Detail> details;
    // The memory server registered as "kelvo-ai", or a file carrying the installation marker.
    bool managedByKelvo = false;
    // A plugin's key exactly as installed_plugins.json writes it; none for other kinds.
    std::optional<QString> pluginKey;

    bool operator==(const ExtensionItem &) const = default;

    static const QString claudeCode;     // "Claude Code"
    static const QString claudeDesktop;  // "Claude Desktop"
};
