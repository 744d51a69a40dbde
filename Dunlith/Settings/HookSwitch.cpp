/*
 * Reads and writes the hook state through ExtensionCatalog, on the calling thread or in a pool job
 * that works on copies of its arguments, and reads all scopes again after a switch so that the
 * result shows the files and not the request.
 */
#include "Settings/HookSwitch.h"

#include "Base/KelvoError.h"
#include "Extensions/ExtensionCatalog.h"

#include <QtConcurrent/QtConcurrentRun>

QList<HookSwitch> HookSwitch::read(const QList<CodeScope> &scopes)
{
    QList<HookSwitch> switches;
    for (const CodeScope &scope : scopes)
        switches.append({scope, !ExtensionCatalog::hooksDisabled(scope), int(ExtensionCatalog::hooks(scope).size()),
                         ExtensionCatalog::settingsProblem(scope)});
    return switches;
}

void HookSwitch::set(const CodeScope &scope, bool runHooks)
{
    ExtensionCatalog::setHooksDisabled(runHooks ? ExtensionCatalog::HooksState::enabled
                                                : ExtensionCatalog::HooksState::disabled,
                                       scope);
}

QFuture<HookSwitch::Reading> HookSwitch::check(const QList<CodeScope> &scopes)
{
    return QtConcurrent::run([scopes] { return Reading {read(scopes), std::nullopt}; });
}

QFuture<HookSwitch::Reading> HookSwitch::setAndCheck(const CodeScope &scope, bool runHooks,
                                                     const QList<CodeScope> &scopes)
{
    return QtConcurrent::run([scope, runHooks, scopes] {
        // A plain QString, so after a successful switch switchFailure holds an empty text, while
        // check() leaves it without a value.
        QString failure;
        try {
            set(scope, runHooks);
        } catch (const std::exception &error) {
            failure = errorText(error);
        }
        return Reading {read(scopes), failure};
    });
}
