/*
 * Adds up the sizes of the lists that ExtensionCatalog returns for each scope, on the calling
 * thread or on the thread pool with a copy of the scopes.
 */
#include "Settings/SkillCounts.h"

#include "Extensions/ExtensionCatalog.h"

#include <QtConcurrent>

SkillCounts SkillCounts::read(const QList<CodeScope> &scopes)
{
    SkillCounts counts;
    for (const CodeScope &scope : scopes) {
        // Plain sums: a skill listed in two scopes counts twice.
        counts.skills += int(ExtensionCatalog::skills(scope).size());
        counts.commands += int(ExtensionCatalog::markdownItems(scope, ExtensionKind::command, QStringLiteral("commands")).size());
        counts.agents += int(ExtensionCatalog::markdownItems(scope, ExtensionKind::agent, QStringLiteral("agents")).size());
    }
    return counts;
}

QFuture<SkillCounts> SkillCounts::check(const QList<CodeScope> &scopes)
{
    return QtConcurrent::run([scopes] { return read(scopes); });
}
