#pragma once

class AppActions;
class AppAppearance;
class AppCommands;
class AutoBackupStatus;
class ClaudeAccountsModel;
class DashboardStore;
class KelvoHub;
class PageRegistry;
class PreferencesSaveCheck;
class ProfileManager;
class PromptEngineSettings;
class QSettings;
class ShellModel;
class UsageHub;

// The shared objects of the running application, made once by the application delegate
// and handed to both windows and every page. Pages read them and never make their own.
// A pointer is null while the object it names is not part of the application.
struct AppEnvironment
{
    // The user's preferences, one handle for the whole run.
    QSettings *preferences = nullptr;
    // Whether they could be saved.
    PreferencesSaveCheck *preferencesSaved = nullptr;
    // The application's appearance, which the settings change and the pages follow.
    AppAppearance *appearance = nullptr;
    ProfileManager *manager = nullptr;
    ShellModel *shell = nullptr;
    KelvoHub *kelvo = nullptr;
    DashboardStore *dashboards = nullptr;
    UsageHub *usage = nullptr;
    ClaudeAccountsModel *claudeAccounts = nullptr;
    // The prompt engine, model and account, shared by the prompt engineer and the settings.
    PromptEngineSettings *promptSettings = nullptr;
    // Opening the windows and running a backup check on request.
    AppActions *actions = nullptr;
    // What the automatic backups last did, following their checks.
    AutoBackupStatus *autoBackup = nullptr;
    // The commands the menus, their shortcuts and the command palette share.
    AppCommands *commands = nullptr;
    // The page widget of each destination.
    const PageRegistry *pages = nullptr;
};
