#pragma once

#include "Base/EnumText.h"

#include <QList>
#include <QString>

// The sections of the settings window, in their order. The raw text is the case name; the
// preference "settingsSection" holds the raw text of the section the window shows.
enum class SettingsSection {
    general,
    appearance,
    providers,
    accounts,
    memory,
    sync,
    context,
    promptEngineer,
    mcp,
    skills,
    hooks,
    backup,
    privacy,
    shortcuts,
    about,
};

template <>
struct EnumTexts<SettingsSection>
{
    static constexpr std::array<std::pair<SettingsSection, const char *>, 15> table {{
        {SettingsSection::general, "general"},
        {SettingsSection::appearance, "appearance"},
        {SettingsSection::providers, "providers"},
        {SettingsSection::accounts, "accounts"},
        {SettingsSection::memory, "memory"},
        {SettingsSection::sync, "sync"},
        {SettingsSection::context, "context"},
        {SettingsSection::promptEngineer, "promptEngineer"},
        {SettingsSection::mcp, "mcp"},
        {SettingsSection::skills, "skills"},
        {SettingsSection::hooks, "hooks"},
        {SettingsSection::backup, "backup"},
        {SettingsSection::privacy, "privacy"},
        {SettingsSection::shortcuts, "shortcuts"},
        {SettingsSection::about, "about"},
    }};
};

// The sidebar's five groups, in order, each with its sections in order.
const QList<QList<SettingsSection>> &settingsSectionGroups();

// The section title in the interface language, looked up each time it is asked for.
QString title(SettingsSection section);
QString systemImage(SettingsSection section);
