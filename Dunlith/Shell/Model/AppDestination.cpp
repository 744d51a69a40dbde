/*
 * Answers for a destination from one fixed table, indexed by the enumeration's value, and from two
 * fixed lists. Titles are stored as source texts and translated at each request, while symbols are
 * returned as stored. The shortcut digits follow from the order of the workspace list, so moving
 * an entry there changes its digit.
 */
#include "Shell/Model/AppDestination.h"

#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QCoreApplication>
#include <QHashFunctions>

namespace {

struct Page
{
    // Untranslated; it points to a string literal, which lives for the whole run.
    const char *title;
    QString symbol;
};

// In the order of the enumeration.
const Page &page(AppDestination destination)
{
    // The position is the only link to the enumeration: motionStudio has the value 5 and so reads
    // the sixth row. A new case needs its row at the same place and a larger array.
    static const std::array<Page, 12> pages {{
        {QT_TRANSLATE_NOOP("AppDestination", "Dashboard"), u"square.grid.2x2"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "Projects"), u"folder"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "Knowledge Graph"), u"circle.hexagongrid"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "Memory"), u"square.stack.3d.up"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "Prompt Engineer"), u"wand.and.stars"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "Motion Studio"), u"film.stack"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "AI Activity"), u"clock.arrow.circlepath"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "Analytics"), u"chart.bar.xaxis"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "AI Accounts"), u"person.2"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "Extensions"), u"puzzlepiece.extension"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "MCP Servers"), u"server.rack"_symbol},
        {QT_TRANSLATE_NOOP("AppDestination", "Skills"), u"sparkles.rectangle.stack"_symbol},
    }};
    return pages[std::size_t(destination)];
}

} // namespace

const QList<AppDestination> &workspaceDestinations()
{
    static const QList<AppDestination> workspace {
        AppDestination::dashboard, AppDestination::projects, AppDestination::knowledgeGraph,
        AppDestination::memory, AppDestination::promptEngineer, AppDestination::motionStudio,
        AppDestination::aiActivity, AppDestination::analytics};
    return workspace;
}

const QList<AppDestination> &managementDestinations()
{
    static const QList<AppDestination> management {
        AppDestination::aiAccounts, AppDestination::extensions, AppDestination::mcpServers,
        AppDestination::skills};
    return management;
}

QString title(AppDestination destination)
{
    // The context must be the one in the table's QT_TRANSLATE_NOOP marks, or the translation is
    // not found.
    return QCoreApplication::translate("AppDestination", page(destination).title);
}

QString systemImage(AppDestination destination)
{
    return page(destination).symbol;
}

std::optional<QChar> shortcutDigit(AppDestination destination)
{
    // Handled first, as this page is not in the workspace list and would get no digit below.
    if (destination == AppDestination::aiAccounts)
        return QLatin1Char('9');
    const qsizetype index = workspaceDestinations().indexOf(destination);
    if (index < 0)
        return std::nullopt;
    // Index 0 (dashboard) gives "1" and index 7 (analytics) gives "8", which leaves "9" free. A
    // ninth workspace page would take it too.
    return QChar(u'1' + char16_t(index));
}

size_t qHash(AppDestination destination, size_t seed)
{
    // The cast selects Qt's overload for int; without it the function would call itself.
    return ::qHash(int(destination), seed);
}
