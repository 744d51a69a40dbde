#include "Shell/Model/AppDestination.h"

#include <QCoreApplication>
#include <QHashFunctions>

#include <array>

namespace {

struct Page
{
    AppDestination destination;
    const char *raw;
    const char *title;
    const char *symbol;
};

constexpr std::array pages {
    Page {AppDestination::dashboard, "dashboard", QT_TRANSLATE_NOOP("AppDestination", "Dashboard"), "square.grid.2x2"},
    Page {AppDestination::projects, "projects", QT_TRANSLATE_NOOP("AppDestination", "Projects"), "folder"},
    Page {AppDestination::knowledgeGraph, "knowledgeGraph", QT_TRANSLATE_NOOP("AppDestination", "Knowledge Graph"), "circle.hexagongrid"},
    Page {AppDestination::memory, "memory", QT_TRANSLATE_NOOP("AppDestination", "Memory"), "square.stack.3d.up"},
    Page {AppDestination::promptEngineer, "promptEngineer", QT_TRANSLATE_NOOP("AppDestination", "Prompt Engineer"), "wand.and.stars"},
    Page {AppDestination::motionStudio, "motionStudio", QT_TRANSLATE_NOOP("AppDestination", "Motion Studio"), "film.stack"},
    Page {AppDestination::aiActivity, "aiActivity", QT_TRANSLATE_NOOP("AppDestination", "AI Activity"), "clock.arrow.circlepath"},
    Page {AppDestination::analytics, "analytics", QT_TRANSLATE_NOOP("AppDestination", "Analytics"), "chart.bar.xaxis"},
    Page {AppDestination::aiAccounts, "aiAccounts", QT_TRANSLATE_NOOP("AppDestination", "AI Accounts"), "person.2"},
    Page {AppDestination::extensions, "extensions", QT_TRANSLATE_NOOP("AppDestination", "Extensions"), "puzzlepiece.extension"},
    Page {AppDestination::mcpServers, "mcpServers", QT_TRANSLATE_NOOP("AppDestination", "MCP Servers"), "server.rack"},
    Page {AppDestination::skills, "skills", QT_TRANSLATE_NOOP("AppDestination", "Skills"), "sparkles.rectangle.stack"},
};

const Page &page(AppDestination destination)
{
    return pages[std::size_t(destination)];
}

} // namespace

QString toRaw(AppDestination destination)
{
    return QString::fromLatin1(page(destination).raw);
}

std::optional<AppDestination> appDestinationFromRaw(const QString &raw)
{
    for (const Page &candidate : pages) {
        if (raw == QLatin1StringView(candidate.raw))
            return candidate.destination;
    }
    return std::nullopt;
}

const QList<AppDestination> &allAppDestinations()
{
    static const QList<AppDestination> all = [] {
        QList<AppDestination> list;
        for (const Page &candidate : pages)
            list.append(candidate.destination);
        return list;
    }();
    return all;
}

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
    return QCoreApplication::translate("AppDestination", page(destination).title);
}

QString systemImage(AppDestination destination)
{
    return QString::fromLatin1(page(destination).symbol);
}

std::optional<QChar> shortcutDigit(AppDestination destination)
{
    if (destination == AppDestination::aiAccounts)
        return QLatin1Char('9');
    const qsizetype index = workspaceDestinations().indexOf(destination);
    if (index < 0)
        return std::nullopt;
    return QChar(u'1' + char16_t(index));
}

size_t qHash(AppDestination destination, size_t seed)
{
    return ::qHash(int(destination), seed);
}
