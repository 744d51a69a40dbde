#pragma once

#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QString>

// The symbol of an activity row's kind, as the dashboard and a project's workspace list
// them. Kinds are compared whole and case-sensitively; every task status change
// ("task_done", "task_open", ...) shares one symbol; memory changes, prompts and any kind
// not named here take the Memory page's symbol.
inline QString activityIcon(const QString &kind)
{
    if (kind == u"session")
        return u"bubble.left.and.text.bubble.right"_symbol;
    if (kind == u"context_served")
        return u"arrow.up.doc"_symbol;
    if (kind == u"project_created")
        return u"folder.badge.plus"_symbol;
    if (kind.startsWith(u"task_"))
        return u"checkmark.circle"_symbol;
    // The Memory page's symbol.
    return u"square.stack.3d.up"_symbol;
}
