#pragma once

#include "Extensions/ExtensionItem.h"
#include "Extensions/ExtensionScopes.h"

#include <QCoreApplication>

#include <QList>
#include <QString>

#include <optional>

// What the extension pages say about a whole scan, whatever the search text: the line
// under the title, the count on each kind chip and the choices of the account select.
class ExtensionOverview
{
    Q_DECLARE_TR_FUNCTIONS(ExtensionOverview)

public:
    ExtensionOverview() = delete;

    struct AccountOption
    {
        QString scopeKey;
        QString title;
        bool operator==(const AccountOption &) const = default;
    };

    // "3 skills · 1 slash command · read from each client's own files", or "Nothing
    // installed yet." when no item is of the kinds.
    static QString subtitle(const QList<ExtensionItem> &items, const QList<ExtensionKind> &kinds);
    // Items of `kind` (any of `kinds` for none), of the configuration `scopeKey` when given.
    static int count(const QList<ExtensionItem> &items, const QList<ExtensionKind> &kinds,
                     std::optional<ExtensionKind> kind, const std::optional<QString> &scopeKey);
    // One option per configuration that has an item of the kinds, by label in code point
    // order. A label that two configurations share is followed by the configuration's file.
    static QList<AccountOption> accounts(const QList<ExtensionItem> &items, const QList<ExtensionKind> &kinds,
                                         const ExtensionScopes &scopes);
};
