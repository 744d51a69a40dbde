#pragma once

#include "Shell/Model/AppDestination.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>

#include <functional>

class AppActions;
class QAction;
class ShellModel;

// The application's commands that the menus, their shortcuts and the command palette share:
// one QAction each, so a command is defined once and every route triggers the same action.
// The actions act on the navigation model, so a page command changes the page even while
// the window is hidden.
class AppCommands : public QObject
{
    Q_OBJECT

public:
    // `actions` opens the settings; without it the settings command does nothing.
    AppCommands(ShellModel *shell, AppActions *actions, QObject *parent = nullptr);

    QAction *commandPalette() const { return m_commandPalette; }
    QAction *toggleSidebar() const { return m_toggleSidebar; }
    QAction *settings() const { return m_settings; }
    // Shows the destination's page; Ctrl+digit where the destination has a digit.
    QAction *goTo(AppDestination destination) const { return m_goTo.value(destination); }

private:
    QAction *command(const QString &text, const QKeySequence &shortcut, std::function<void()> run);

    QAction *m_commandPalette;
    QAction *m_toggleSidebar;
    QAction *m_settings;
    QHash<AppDestination, QAction *> m_goTo;
};
