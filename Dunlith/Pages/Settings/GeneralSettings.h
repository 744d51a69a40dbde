#pragma once

#include "DesignSystem/Tokens/AppLanguage.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "Platform/LoginItem.h"
#include "Platform/WindowList.h"
#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

#include <functional>
#include <memory>

class KelvoLabel;
class KelvoSelect;
class KelvoToggle;
class QTimer;

// The General section: the interface language with an offer to restart, opening at login,
// and the three switches other parts read on their own schedule (quitting an account's
// Claude when its last window closes, sharing Claude Code conversations, stopping the
// accounts' Claude windows on quit).
class GeneralSettings : public QWidget
{
    Q_OBJECT

public:
    struct Seams
    {
        LoginItem loginItem = LoginItem::application();
        // Answers whether windows can be counted; asked when shown and every 2 seconds.
        std::shared_ptr<WindowList> windows {};
        // Starts the program again once this run has ended; the default runs Relaunch.
        std::function<void()> relaunch {};
        // The language this run shows ("en" or "fr"), and the desktop's language order that
        // "Same as the system" follows at the next start.
        QString shownLanguage = InterfaceLanguage::shownLanguage();
        QStringList systemLanguages = QLocale::system().uiLanguages();
    };

    static constexpr int pollIntervalMs = 2000;

    explicit GeneralSettings(const AppEnvironment &environment, QWidget *parent = nullptr);
    GeneralSettings(const AppEnvironment &environment, Seams seams, QWidget *parent = nullptr);
    ~GeneralSettings() override;

    KelvoSelect *languagePicker() const { return m_language; }
    QWidget *restartRow() const { return m_restartRow; }
    KelvoToggle *loginSwitch() const { return m_login; }
    KelvoLabel *loginError() const { return m_loginError; }
    KelvoToggle *quitOnCloseSwitch() const { return m_quitOnClose; }
    KelvoLabel *windowsStatus() const { return m_windowsStatus; }
    KelvoToggle *shareSessionsSwitch() const { return m_shareSessions; }
    KelvoToggle *stopOnQuitSwitch() const { return m_stopOnQuit; }

    // Turns opening at login on or off; on failure shows why until a later change succeeds
    // and puts the switch back on the item's real state.
    void setLaunchAtLogin(bool on);

private:
    void buildLanguage(class SettingsForm *form);
    void buildStartup(SettingsForm *form);
    void buildClosing(SettingsForm *form);
    void buildSwitches(SettingsForm *form);
    void languageChosen(AppLanguage language);
    void showRestartRow();
    void refreshWindowsStatus();
    void restartNow();

    AppEnvironment m_environment;
    Seams m_seams;
    KelvoSelect *m_language = nullptr;
    QWidget *m_restartRow = nullptr;
    KelvoToggle *m_login = nullptr;
    KelvoLabel *m_loginError = nullptr;
    KelvoToggle *m_quitOnClose = nullptr;
    QWidget *m_windowsRow = nullptr;
    KelvoLabel *m_windowsStatus = nullptr;
    KelvoToggle *m_shareSessions = nullptr;
    KelvoToggle *m_stopOnQuit = nullptr;
    QTimer *m_poll = nullptr;
};
