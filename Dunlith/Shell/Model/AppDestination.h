#pragma once

#include "Base/EnumText.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

// The pages of the main window, in menu and sidebar order. The raw text is the case name.
enum class AppDestination {
    dashboard,
    projects,
    knowledgeGraph,
    memory,
    promptEngineer,
    motionStudio,
    aiActivity,
    analytics,
    aiAccounts,
    extensions,
    mcpServers,
    skills,
};

template <>
struct EnumTexts<AppDestination>
{
    static constexpr std::array<std::pair<AppDestination, const char *>, 12> table {{
        {AppDestination::dashboard, "dashboard"},
        {AppDestination::projects, "projects"},
        {AppDestination::knowledgeGraph, "knowledgeGraph"},
        {AppDestination::memory, "memory"},
        {AppDestination::promptEngineer, "promptEngineer"},
        {AppDestination::motionStudio, "motionStudio"},
        {AppDestination::aiActivity, "aiActivity"},
        {AppDestination::analytics, "analytics"},
        {AppDestination::aiAccounts, "aiAccounts"},
        {AppDestination::extensions, "extensions"},
        {AppDestination::mcpServers, "mcpServers"},
        {AppDestination::skills, "skills"},
    }};
};

// The sidebar's first section: dashboard to analytics.
const QList<AppDestination> &workspaceDestinations();
// The sidebar's second section: accounts, extensions, MCP servers, skills.
const QList<AppDestination> &managementDestinations();

// The page title in the interface language, looked up each time it is asked for.
QString title(AppDestination destination);
// The name of the symbol drawn for the page.
QString systemImage(AppDestination destination);
// The digit of the page's Ctrl+digit shortcut: its place in the workspace section, "9" for
// the accounts page, none for the rest.
std::optional<QChar> shortcutDigit(AppDestination destination);

size_t qHash(AppDestination destination, size_t seed = 0);
