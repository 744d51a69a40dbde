/*
 * Gives each memory category its title, symbol and kind for new memories, and decides which
 * memories it lists. Some categories go by a memory's project or archived flag, others by its
 * kind, so one memory can be in two at once. An archived memory is in the archived category alone.
 */
#include "MemoryExplorer/MemoryCategory.h"

#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QCoreApplication>

// Translated at each call, so the text follows the translators installed at that time.
QString title(MemoryCategory category)
{
    switch (category) {
    case MemoryCategory::global: return QCoreApplication::translate("MemoryCategory", "Global Memory");
    case MemoryCategory::project: return QCoreApplication::translate("MemoryCategory", "Project Memory");
    case MemoryCategory::architecture: return QCoreApplication::translate("MemoryCategory", "Architecture");
    case MemoryCategory::decision: return QCoreApplication::translate("MemoryCategory", "Technical Decisions");
    case MemoryCategory::feature: return QCoreApplication::translate("MemoryCategory", "Features");
    case MemoryCategory::module: return QCoreApplication::translate("MemoryCategory", "Modules");
    case MemoryCategory::issue: return QCoreApplication::translate("MemoryCategory", "Known Issues");
    case MemoryCategory::task: return QCoreApplication::translate("MemoryCategory", "Tasks");
    case MemoryCategory::sessions: return QCoreApplication::translate("MemoryCategory", "Session History");
    case MemoryCategory::archived: return QCoreApplication::translate("MemoryCategory", "Archived");
    }
    return {};
}

QString systemImage(MemoryCategory category)
{
    switch (category) {
    case MemoryCategory::global: return u"globe"_symbol;
    case MemoryCategory::project: return u"folder"_symbol;
    case MemoryCategory::architecture: return u"square.3.layers.3d"_symbol;
    case MemoryCategory::decision: return u"arrow.triangle.branch"_symbol;
    case MemoryCategory::feature: return u"sparkles"_symbol;
    case MemoryCategory::module: return u"shippingbox"_symbol;
    case MemoryCategory::issue: return u"exclamationmark.triangle"_symbol;
    case MemoryCategory::task: return u"checklist"_symbol;
    case MemoryCategory::sessions: return u"bubble.left.and.text.bubble.right"_symbol;
    case MemoryCategory::archived: return u"archivebox"_symbol;
    }
    return {};
}

// Also read the other way by belongsTo(), so a memory created with a category's own kind is listed
// there. The four categories without a kind of their own give a note.
NodeKind newMemoryKind(MemoryCategory category)
{
    switch (category) {
    case MemoryCategory::architecture: return NodeKind::Architecture;
    case MemoryCategory::decision: return NodeKind::Decision;
    case MemoryCategory::feature: return NodeKind::Feature;
    case MemoryCategory::module: return NodeKind::Module;
    case MemoryCategory::issue: return NodeKind::Issue;
    case MemoryCategory::task: return NodeKind::Task;
    case MemoryCategory::global:
    case MemoryCategory::project:
    case MemoryCategory::sessions:
    case MemoryCategory::archived: return NodeKind::Note;
    }
    return NodeKind::Note;
}

// A memory that is not archived would be listed in neither of these two.
bool offersNewMemory(MemoryCategory category)
{
    return category != MemoryCategory::sessions && category != MemoryCategory::archived;
}

bool belongsTo(const KelvoNode &memory, MemoryCategory category)
{
    // Tested first, so that the cases below deal only with memories that are not archived.
    if (category == MemoryCategory::archived)
        return memory.archived;
    if (memory.archived)
        return false;
    switch (category) {
    case MemoryCategory::global: return !memory.projectId.has_value();
    case MemoryCategory::project: return memory.projectId.has_value();
    case MemoryCategory::sessions:
    case MemoryCategory::archived: return false;
    // Only the six categories with their own kind get here, so the note fallback is not compared.
    // A decision with a project id is in both the decision and the project category.
    default: return memory.kind == newMemoryKind(category);
    }
}

// Picks one category where several may fit: a decision with a project id gives project.
// belongsTo() holds for the result.
MemoryCategory homeCategory(const KelvoNode &memory)
{
    if (memory.archived)
        return MemoryCategory::archived;
    return memory.projectId ? MemoryCategory::project : MemoryCategory::global;
}
