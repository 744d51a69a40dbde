/*
 * Combines the readers of single kinds into one scan. The Claude Code scopes are mapped on the
 * thread pool, each to a partial result of its own, and the calling thread then merges these in
 * scope order. The Claude Desktop scopes follow, read one after another on the calling thread.
 * Since merging starts only when all partial results are finished, it needs no lock.
 */
#include "Extensions/ExtensionCatalog.h"

#include <QtConcurrent/QtConcurrentMap>

#include <numeric>

const QString ExtensionItem::claudeCode = QStringLiteral("Claude Code");
const QString ExtensionItem::claudeDesktop = QStringLiteral("Claude Desktop");

namespace {

ExtensionCatalog::Scan codeScopeItems(const CodeScope &scope)
{
    ExtensionCatalog::Scan found;
    found.items = ExtensionCatalog::skills(scope);
    found.items += ExtensionCatalog::markdownItems(scope, ExtensionKind::command, QStringLiteral("commands"));
    found.items += ExtensionCatalog::markdownItems(scope, ExtensionKind::agent, QStringLiteral("agents"));
    found.items += ExtensionCatalog::hooks(scope);
    found.items += ExtensionCatalog::plugins(scope);
    found += ExtensionCatalog::codeServers(scope);
    return found;
}

} // namespace

ExtensionCatalog::Scan &ExtensionCatalog::Scan::operator+=(Scan other)
{
    items += std::move(other.items);
    unread += std::move(other.unread);
    return *this;
}

// The scopes are read side by side on the thread pool (the calling thread helps), and
// their items joined in the order of the scopes.
ExtensionCatalog::Scan ExtensionCatalog::scan(const QList<CodeScope> &code, const QList<DesktopScope> &desktop)
{
    QList<Scan> perScope = QtConcurrent::blockingMapped<QList<Scan>>(code, codeScopeItems);
    Scan found;
    // Room is reserved for the items of the Claude Code scopes only; those of the Claude Desktop
    // scopes come on top and may still make the list grow.
    found.items.reserve(std::accumulate(perScope.cbegin(), perScope.cend(), qsizetype(0),
                                        [](qsizetype sum, const Scan &scope) { return sum + scope.items.size(); }));
    for (Scan &scope : perScope)
        found += std::move(scope);
    for (const DesktopScope &scope : desktop)
        found += desktopServers(scope);
    return found;
}
