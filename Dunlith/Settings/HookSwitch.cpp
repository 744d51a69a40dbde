#include "Settings/HookSwitch.h"

#include "Extensions/ExtensionCatalog.h"

QList<HookSwitch> HookSwitch::read(const QList<CodeScope> &scopes)
{
    QList<HookSwitch> switches;
    for (const CodeScope &scope : scopes)
        switches.append({scope, !ExtensionCatalog::hooksDisabled(scope), int(ExtensionCatalog::hooks(scope).size())});
    return switches;
}

void HookSwitch::set(const CodeScope &scope, bool runHooks)
{
    ExtensionCatalog::setHooksDisabled(runHooks ? ExtensionCatalog::HooksState::enabled
                                                : ExtensionCatalog::HooksState::disabled,
                                       scope);
}
