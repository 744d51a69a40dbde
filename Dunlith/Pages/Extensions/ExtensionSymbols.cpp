/*
 * Maps an extension kind to a symbol name through a switch without a default.
 */
#include "Pages/Extensions/ExtensionSymbols.h"

QString kindSymbol(ExtensionKind kind)
{
    switch (kind) {
    case ExtensionKind::skill: return QStringLiteral("sparkles.rectangle.stack");
    case ExtensionKind::command: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case ExtensionKind::agent: return QStringLiteral("person.crop.circle.badge.checkmark");
    case ExtensionKind::hook: return QStringLiteral("arrow.triangle.branch");
    case ExtensionKind::plugin: return QStringLiteral("puzzlepiece.extension");
    case ExtensionKind::mcpServer: return QStringLiteral("server.rack");
    }
    // Reached only when the value matches no case above; the result is then a null string.
    return {};
}
