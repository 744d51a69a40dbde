#pragma once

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

QString toRaw(AppDestination destination);
std::optional<AppDestination> appDestinationFromRaw(const QString &raw);
// Every page, in order.
const QList<AppDestination> &allAppDestinations();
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
