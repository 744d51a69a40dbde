/*
 * Maps each node type to its plural title, the name of its solid and its symbol, and makes the
 * type usable as a hash key. The three lookups are independent switches over the same enum, so a
 * new type needs a case in each of them as well as an entry in the EnumTexts table. Titles and
 * solid names are translated at the time of the call.
 */
#include "KnowledgeGraph/GraphNodeType.h"

#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Shell/Model/AppDestination.h"

#include <QCoreApplication>
#include <QHashFunctions>

QString title(GraphNodeType type)
{
    // Without a default branch, a compiler that checks enum switches can point out a type that has
    // no case.
    switch (type) {
    case GraphNodeType::Project: return QCoreApplication::translate("GraphNodeType", "Projects");
    case GraphNodeType::Module: return QCoreApplication::translate("GraphNodeType", "Modules");
    case GraphNodeType::File: return QCoreApplication::translate("GraphNodeType", "Files");
    case GraphNodeType::Feature: return QCoreApplication::translate("GraphNodeType", "Features");
    case GraphNodeType::Decision: return QCoreApplication::translate("GraphNodeType", "Decisions");
    case GraphNodeType::Memory: return QCoreApplication::translate("GraphNodeType", "Memories");
    case GraphNodeType::Task: return QCoreApplication::translate("GraphNodeType", "Tasks");
    case GraphNodeType::Session: return QCoreApplication::translate("GraphNodeType", "Sessions");
    case GraphNodeType::Agent: return QCoreApplication::translate("GraphNodeType", "AI Agents");
    }
    // Reached only by a value outside the enumerators, such as one cast from a number; it gives an
    // empty text.
    return {};
}

QString shapeName(GraphNodeType type)
{
    switch (type) {
    // Solid names share the "GraphNodeType" translation context with the titles, so a translation
    // file must hold both sets under it.
    case GraphNodeType::Project: return QCoreApplication::translate("GraphNodeType", "icosahedron");
    case GraphNodeType::Module: return QCoreApplication::translate("GraphNodeType", "cube");
    case GraphNodeType::File: return QCoreApplication::translate("GraphNodeType", "small cone");
    case GraphNodeType::Feature: return QCoreApplication::translate("GraphNodeType", "octahedron");
    case GraphNodeType::Decision: return QCoreApplication::translate("GraphNodeType", "dodecahedron");
    case GraphNodeType::Memory: return QCoreApplication::translate("GraphNodeType", "sphere");
    case GraphNodeType::Task: return QCoreApplication::translate("GraphNodeType", "ring");
    case GraphNodeType::Session: return QCoreApplication::translate("GraphNodeType", "cylinder");
    case GraphNodeType::Agent: return QCoreApplication::translate("GraphNodeType", "tetrahedron");
    }
    return {};
}

QString systemImage(GraphNodeType type)
{
    switch (type) {
    case GraphNodeType::Project: return u"folder"_symbol;
    case GraphNodeType::Module: return u"shippingbox"_symbol;
    case GraphNodeType::File: return u"doc.text"_symbol;
    case GraphNodeType::Feature: return u"sparkles"_symbol;
    case GraphNodeType::Decision: return u"arrow.triangle.branch"_symbol;
    // Borrowed from the memory destination of the application, so changing the symbol there
    // changes it here too.
    case GraphNodeType::Memory: return systemImage(AppDestination::memory);
    case GraphNodeType::Task: return u"checklist"_symbol;
    case GraphNodeType::Session: return u"bubble.left.and.text.bubble.right"_symbol;
    case GraphNodeType::Agent: return u"cpu"_symbol;
    }
    return {};
}

// QSet needs this overload to hold node types, as GraphBridge::setHiddenTypes takes them. The cast
// to int selects Qt's own overload; without it the call would resolve to this function and recurse
// without end.
size_t qHash(GraphNodeType type, size_t seed)
{
    return ::qHash(static_cast<int>(type), seed);
}
