/*
 * Turns a section value into a newly built page widget through one switch that pairs each case
 * with its own class. The page gets the parent passed in, so Qt deletes it with that parent unless
 * the caller deletes it sooner, as SettingsView::show does at the next pick.
 */
#include "Pages/Settings/SettingsSections.h"

#include "Pages/Settings/AboutSettings.h"
#include "Pages/Settings/AccountsSettings.h"
#include "Pages/Settings/AppearanceSettings.h"
#include "Pages/Settings/BackupSettings.h"
#include "Pages/Settings/ContextSettings.h"
#include "Pages/Settings/GeneralSettings.h"
#include "Pages/Settings/HooksSettings.h"
#include "Pages/Settings/MCPSettings.h"
#include "Pages/Settings/MemorySettings.h"
#include "Pages/Settings/PrivacySettings.h"
#include "Pages/Settings/PromptEngineerSettings.h"
#include "Pages/Settings/ProvidersSettings.h"
#include "Pages/Settings/SkillsSettings.h"
#include "Pages/Settings/SyncSettings.h"
#include "Pages/Settings/ShortcutsSettings.h"

QWidget *makeSettingsSection(SettingsSection section, const AppEnvironment &environment, QWidget *parent)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a section added without a case.
    switch (section) {
    case SettingsSection::general: return new GeneralSettings(environment, parent);
    case SettingsSection::appearance: return new AppearanceSettings(environment, parent);
    case SettingsSection::privacy: return new PrivacySettings(environment, parent);
    // Shortcuts, about and providers are built from the parent alone; the other pages also get the
    // environment.
    case SettingsSection::shortcuts: return new ShortcutsSettings(parent);
    case SettingsSection::about: return new AboutSettings(parent);
    case SettingsSection::accounts: return new AccountsSettings(environment, parent);
    case SettingsSection::memory: return new MemorySettings(environment, parent);
    case SettingsSection::sync: return new SyncSettings(environment, parent);
    case SettingsSection::context: return new ContextSettings(environment, parent);
    case SettingsSection::mcp: return new MCPSettings(environment, parent);
    case SettingsSection::backup: return new BackupSettings(environment, parent);
    case SettingsSection::providers: return new ProvidersSettings(parent);
    case SettingsSection::promptEngineer: return new PromptEngineerSettings(environment, parent);
    case SettingsSection::skills: return new SkillsSettings(environment, parent);
    case SettingsSection::hooks: return new HooksSettings(environment, parent);
    }
    // Reached only by a value that matches no case. An empty widget is returned rather than null
    // because SettingsView::show calls findChildren on the result without testing it.
    return new QWidget(parent);
}
