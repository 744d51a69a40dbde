/*
 * Pins down the application's pages: their order, raw texts, titles, symbols, shortcut digits and
 * sidebar sections. A table holds the expected values, and one test walks it in step with the
 * enumeration's own list. The others check the sidebar split, the refusal of texts that are no raw
 * page name, and that a title is translated when read and not kept from an earlier reading.
 */
#include "Shell/Model/AppDestination.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

struct PageCase
{
    AppDestination destination;
    const char *raw;
    const char *title;
    const char *symbol;
    char digit; // 0: none
};

// The order counts: row `i` is compared with page `i` of `allCasesList()`. A new page needs its
// row at the same position, and the digits run from 1 to 9 down the first nine rows.
const PageCase pageCases[] = {
    {AppDestination::dashboard, "dashboard", "Dashboard", "square.grid.2x2", '1'},
    {AppDestination::projects, "projects", "Projects", "folder", '2'},
    {AppDestination::knowledgeGraph, "knowledgeGraph", "Knowledge Graph", "circle.hexagongrid", '3'},
    {AppDestination::memory, "memory", "Memory", "square.stack.3d.up", '4'},
    {AppDestination::promptEngineer, "promptEngineer", "Prompt Engineer", "wand.and.stars", '5'},
    {AppDestination::motionStudio, "motionStudio", "Motion Studio", "film.stack", '6'},
    {AppDestination::aiActivity, "aiActivity", "AI Activity", "clock.arrow.circlepath", '7'},
    {AppDestination::analytics, "analytics", "Analytics", "chart.bar.xaxis", '8'},
    {AppDestination::aiAccounts, "aiAccounts", "AI Accounts", "person.2", '9'},
    {AppDestination::extensions, "extensions", "Extensions", "puzzlepiece.extension", 0},
    {AppDestination::mcpServers, "mcpServers", "MCP Servers", "server.rack", 0},
    {AppDestination::skills, "skills", "Skills", "sparkles.rectangle.stack", 0},
};

} // namespace

TEST(AppDestination, PagesInOrderWithTheirTextsSymbolsAndDigits)
{
    const QList<AppDestination> all = allCasesList<AppDestination>();
    // Has to stop the test, not just fail it, because the loop indexes the table by the
    // enumeration's size and could run past its end.
    ASSERT_EQ(all.size(), qsizetype(std::size(pageCases)));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const PageCase &expected = pageCases[i];
        const AppDestination destination = all.at(i);
        // Names the page in a failure message, since the expectations in the loop are the same for
        // each row.
        SCOPED_TRACE(expected.raw);
        EXPECT_EQ(destination, expected.destination);
        EXPECT_EQ(toRaw(destination), QLatin1String(expected.raw));
        EXPECT_EQ(fromRaw<AppDestination>(QString::fromLatin1(expected.raw)), destination);
        EXPECT_EQ(title(destination), QLatin1String(expected.title));
        EXPECT_EQ(systemImage(destination), QLatin1String(expected.symbol));
        // A page without a digit must give `std::nullopt`, not the character with code 0.
        if (expected.digit)
            EXPECT_EQ(shortcutDigit(destination), QLatin1Char(expected.digit));
        else
            EXPECT_EQ(shortcutDigit(destination), std::nullopt);
    }
}

TEST(AppDestination, SidebarSectionsSplitThePages)
{
    // Eight pages here and four below make up the twelve of the table, in the same order, so no
    // page is missing from the sidebar or listed twice.
    const QList<AppDestination> workspace {
        AppDestination::dashboard, AppDestination::projects, AppDestination::knowledgeGraph,
        AppDestination::memory, AppDestination::promptEngineer, AppDestination::motionStudio,
        AppDestination::aiActivity, AppDestination::analytics};
    const QList<AppDestination> management {AppDestination::aiAccounts, AppDestination::extensions,
                                            AppDestination::mcpServers, AppDestination::skills};
    EXPECT_EQ(workspaceDestinations(), workspace);
    EXPECT_EQ(managementDestinations(), management);
}

TEST(AppDestination, TextsThatNameNoPageGiveNone)
{
    // Raw texts are matched exactly: a title with its capital, another spelling of a name, a
    // leading blank and an unknown word give none, as does the empty text.
    for (const char *text : {"", "Dashboard", "knowledge_graph", " memory", "settings"})
        EXPECT_EQ(fromRaw<AppDestination>(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(AppDestination, TitleFollowsTheTranslationInstalledAtTheTimeOfReading)
{
    const QString before = title(AppDestination::dashboard);
    QTranslator french;
    // Stops the test if the translation cannot be loaded, before anything is installed.
    ASSERT_TRUE(french.load(QStringLiteral(":/i18n/kelvo_shell_model_fr.qm")));
    QCoreApplication::installTranslator(&french);
    // Read while the translator is installed and kept for later. The translator is removed before
    // the expectations run, so a failing one cannot leave French titles to the tests that follow.
    const QString translated = title(AppDestination::dashboard);
    QCoreApplication::removeTranslator(&french);

    EXPECT_EQ(before, QStringLiteral("Dashboard"));
    EXPECT_EQ(translated, QStringLiteral("Tableau de bord"));
    // Reading once more after the removal gives English again, so the French title was not cached.
    EXPECT_EQ(title(AppDestination::dashboard), QStringLiteral("Dashboard"));
}
