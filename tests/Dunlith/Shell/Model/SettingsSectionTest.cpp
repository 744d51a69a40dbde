/*
 * Holds the settings sections to one table of enum value, stored text and shown title. The test
 * walks the enum's full case list and the table by the same index, so adding, removing or moving a
 * section on one side alone fails it. Each row is checked from enum to text, from text to enum and
 * against its title.
 */
#include "Shell/Model/SettingsSection.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The raw texts are what the "settingsSection" preference holds, so they must not drift.
struct SectionCase
{
    SettingsSection section;
    const char *raw;
    const char *title;
};

// Row order matters: row i is compared with case i of the enum.
const SectionCase sectionCases[] = {
    {SettingsSection::general, "general", "General"},
    {SettingsSection::appearance, "appearance", "Appearance"},
    {SettingsSection::providers, "providers", "AI Providers"},
    {SettingsSection::accounts, "accounts", "AI Accounts"},
    {SettingsSection::memory, "memory", "Memory"},
    {SettingsSection::sync, "sync", "Synchronization"},
    {SettingsSection::context, "context", "Context Optimization"},
    {SettingsSection::promptEngineer, "promptEngineer", "Prompt Engineer"},
    {SettingsSection::mcp, "mcp", "MCP Servers"},
    {SettingsSection::skills, "skills", "Skills"},
    {SettingsSection::hooks, "hooks", "Hooks"},
    {SettingsSection::backup, "backup", "Backup & Restore"},
    {SettingsSection::privacy, "privacy", "Privacy & Security"},
    {SettingsSection::shortcuts, "shortcuts", "Keyboard Shortcuts"},
    {SettingsSection::about, "about", "About"},
};

} // namespace

TEST(SettingsSection, SectionsInOrderWithTheirStoredTextsAndTitles)
{
    const QList<SettingsSection> all = allCasesList<SettingsSection>();
    // Must stop the test on a mismatch, since the loop indexes the table by the enum list's size
    // and would read past its end.
    ASSERT_EQ(all.size(), qsizetype(std::size(sectionCases)));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const SectionCase &expected = sectionCases[i];
        SCOPED_TRACE(expected.raw);
        EXPECT_EQ(all.at(i), expected.section);
        EXPECT_EQ(toRaw(expected.section), QLatin1String(expected.raw));
        EXPECT_EQ(fromRaw<SettingsSection>(QString::fromLatin1(expected.raw)), expected.section);
        EXPECT_EQ(title(expected.section), QLatin1String(expected.title));
    }
    // Lookup is case-sensitive: "general" is a stored text, "General" only a title, so it gives no
    // section.
    EXPECT_EQ(fromRaw<SettingsSection>(u"General"), std::nullopt);
}
