#include "Extensions/ExtensionCatalog.h"

#include <QtConcurrent/QtConcurrentMap>

#include <numeric>

const QString ExtensionItem::claudeCode = QStringLiteral("Claude Code");
const QString ExtensionItem::claudeDesktop = QStringLiteral("Claude Desktop");

namespace {

QList<ExtensionItem> codeScopeItems(const CodeScope &scope)
{
    QList<ExtensionItem> items = ExtensionCatalog::skills(scope);
    items += ExtensionCatalog::markdownItems(scope, ExtensionKind::command, QStringLiteral("commands"));
    items += ExtensionCatalog::markdownItems(scope, ExtensionKind::agent, QStringLiteral("agents"));
    items += ExtensionCatalog::hooks(scope);
    items += ExtensionCatalog::plugins(scope);
    items += ExtensionCatalog::codeServers(scope);
    return items;
}

} // namespace

// The scopes are read side by side on the thread pool (the calling thread helps), and
// their items joined in the order of the scopes.
QList<ExtensionItem> ExtensionCatalog::scan(const QList<CodeScope> &code, const QList<DesktopScope> &desktop)
{
    QList<QList<ExtensionItem>> perScope =
        QtConcurrent::blockingMapped<QList<QList<ExtensionItem>>>(code, codeScopeItems);
    QList<ExtensionItem> items;
    items.reserve(std::accumulate(perScope.cbegin(), perScope.cend(), qsizetype(0),
                                  [](qsizetype sum, const QList<ExtensionItem> &scopeItems) { return sum + scopeItems.size(); }));
    for (QList<ExtensionItem> &scopeItems : perScope)
        items += std::move(scopeItems);
    for (const DesktopScope &scope : desktop)
        items += desktopServers(scope);
    return items;
}
