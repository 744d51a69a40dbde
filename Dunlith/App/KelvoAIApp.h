#pragma once

#include "Shell/Model/AppActions.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/PageRegistry.h"

#include <QObject>

class AppDelegate;
class MainWindow;
class QuitAfterWrites;
class QApplication;
class SettingsWindow;

// The application: its two windows, built on the delegate's objects, and the run from
// start to end.
class KelvoAIApp : public QObject, public AppActions
{
    Q_OBJECT

public:
    // Runs the program KelvoAI with the arguments of `app`; returns the exit status. A start
    // while KelvoAI runs hands its links to the running one and returns at once.
    static int exec(QApplication &app);

    explicit KelvoAIApp(AppDelegate &delegate, QObject *parent = nullptr);
    ~KelvoAIApp() override;

    const AppEnvironment &environment() const { return m_environment; }
    MainWindow *mainWindow() const { return m_main; }
    // Null until the settings window is first opened.
    SettingsWindow *settingsWindow() const { return m_settings; }

    void openMainWindow() override;
    void openSettings() override;
    void runAutoBackup() override;
    void requestQuit() override;

    // Ends the application once the delegate's quit sequence has replied and the changes to
    // the memory still being written are over.
    void quit();
    QuitAfterWrites *quitAfterWrites() const { return m_quitAfterWrites; }

private:
    void showAbout();
    void endNow();

    AppDelegate &m_delegate;
    PageRegistry m_pages;
    AppEnvironment m_environment;
    MainWindow *m_main = nullptr;
    SettingsWindow *m_settings = nullptr;
    QuitAfterWrites *m_quitAfterWrites = nullptr;
};
