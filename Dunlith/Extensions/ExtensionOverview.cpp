/*
 * Sums up a list of extension items as display text and numbers. The subtitle asks count for each
 * kind in turn and joins the results, while accounts gathers the distinct scopes of the items and
 * uses the known scopes to tell equal labels apart. Nothing is kept between calls: each result
 * comes from the arguments alone, apart from the home folder and the translations.
 */
#include "Extensions/ExtensionOverview.h"

#include "Extensions/CodePointOrder.h"
#include "Platform/AppPaths.h"

#include <QDir>

namespace {

QString countedKind(int count, ExtensionKind kind)
{
    // Lower-casing also hits the abbreviation, so it is put back: "MCP Servers" becomes "mcp
    // servers" and then "MCP servers".
    const QString name = (count == 1 ? singular(kind) : title(kind)).toLower().replace(QStringLiteral("mcp"),
                                                                                       QStringLiteral("MCP"));
    return ExtensionOverview::tr("%1 %2").arg(count).arg(name);
}

// The folder or file of a configuration, the home folder written "~".
QString whereScopeLives(const QString &scopeKey, const ExtensionScopes &scopes)
{
    // Stays empty when neither list knows the key.
    QString path;
    if (const auto code = scopes.codeScope(scopeKey))
        path = code->configDirectory;
    else if (const auto desktop = scopes.desktopScope(scopeKey))
        path = desktop->configFile;
    const QString home = AppPaths::home();
    // The added slash keeps a sibling from matching: with the home /home/me, /home/me/work becomes
    // ~/work, but /home/me2 stays whole.
    if (path.startsWith(home + u'/'))
        path = u'~' + path.mid(home.size());
    return QDir::toNativeSeparators(path);
}

} // namespace

QString ExtensionOverview::subtitle(const QList<ExtensionItem> &items, const QList<ExtensionKind> &kinds)
{
    QStringList parts;
    for (ExtensionKind kind : kinds) {
        // Kinds without items are left out, so a list with none at all falls through to the text
        // below.
        if (const int n = count(items, kinds, kind, std::nullopt); n > 0)
            parts.append(countedKind(n, kind));
    }
    if (parts.isEmpty())
        return tr("Nothing installed yet.");
    return tr("%1 · read from each client's own files").arg(parts.join(QStringLiteral(" \u00B7 ")));
}

int ExtensionOverview::count(const QList<ExtensionItem> &items, const QList<ExtensionKind> &kinds,
                             std::optional<ExtensionKind> kind, const std::optional<QString> &scopeKey)
{
    return int(std::count_if(items.cbegin(), items.cend(), [&](const ExtensionItem &item) {
        // A given kind is matched alone; `kinds` is not consulted then.
        const bool kindMatches = kind ? item.kind == *kind : kinds.contains(item.kind);
        return kindMatches && (!scopeKey || item.scopeKey == *scopeKey);
    }));
}

QList<ExtensionOverview::AccountOption> ExtensionOverview::accounts(const QList<ExtensionItem> &items,
                                                                     const QList<ExtensionKind> &kinds,
                                                                     const ExtensionScopes &scopes)
{
    QList<AccountOption> options;
    // Counts scopes, not items, per label: only the first item of each scope gets as far as the
    // increment.
    QHash<QString, int> keysPerLabel;
    for (const ExtensionItem &item : items) {
        if (!kinds.contains(item.kind))
            continue;
        const bool seen = std::any_of(options.cbegin(), options.cend(),
                                      [&](const AccountOption &option) { return option.scopeKey == item.scopeKey; });
        if (seen)
            continue;
        options.append({item.scopeKey, item.scope});
        ++keysPerLabel[item.scope];
    }
    // A shared label shows only after all items are read, hence a second pass. Two scopes labelled
    // "Work" become, for example, "Work (~/a)" and "Work (~/b)".
    for (AccountOption &option : options) {
        if (keysPerLabel.value(option.title) > 1)
            option.title = tr("%1 (%2)").arg(option.title, whereScopeLives(option.scopeKey, scopes));
    }
    // Sorted last, so that the added locations decide the order among equal labels.
    sortByCodePoints(options, [](const AccountOption &option) { return option.title; });
    return options;
}
