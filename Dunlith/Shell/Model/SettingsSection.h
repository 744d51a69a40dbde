#pragma once

#include <QList>
#include <QString>

#include <optional>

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

QString toRaw(SettingsSection section);
std::optional<SettingsSection> settingsSectionFromRaw(const QString &raw);
// Every section, in order.
const QList<SettingsSection> &allSettingsSections();
// The section title in the interface language, looked up each time it is asked for.
QString title(SettingsSection section);
QString systemImage(SettingsSection section);
