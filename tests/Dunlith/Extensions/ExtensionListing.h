/*
 * Turns scanned items into plain text for comparison with a golden file, one line for each item in
 * the order given. Replacing the home folder with "~" keeps the text the same although every test
 * run may have another home path.
 */
#pragma once

#include "Extensions/ExtensionItem.h"

#include <QStringList>

// One line per item with every field, paths under the home folder written "~", so that a
// scan compares with a golden listing.
inline QString listingLine(const ExtensionItem &item, const QString &home)
{
    // Takes the text by value because replace() changes the string in place, and the item must
    // stay untouched.
    const auto tilde = [&home](QString text) { return text.replace(home, QStringLiteral("~")); };
    QStringList details;
    for (const ExtensionItem::Detail &detail : item.details)
        details.append(detail.label + u'=' + tilde(detail.value));
    // The order is part of the golden format. Absent optional values become "-", whereas an empty
    // description stays empty.
    const QStringList fields {
        tilde(item.id),
        toRaw(item.kind),
        item.name,
        item.description,
        item.version.value_or(QStringLiteral("-")),
        item.client,
        item.scope,
        item.scopeKey,
        item.path ? tilde(*item.path) : QStringLiteral("-"),
        item.enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"),
        item.updated ? item.updated->toString(Qt::ISODateWithMs) : QStringLiteral("-"),
        item.managedByKelvo ? QStringLiteral("kelvo") : QStringLiteral("-"),
        item.pluginKey.value_or(QStringLiteral("-")),
        details.join(QStringLiteral("; ")),
    };
    return fields.join(QStringLiteral(" | "));
}

inline QString listing(const QList<ExtensionItem> &items, const QString &home)
{
    QString text;
    for (const ExtensionItem &item : items)
        text += listingLine(item, home) + u'\n';
    return text;
}
