/*
 * Creates the shared actions once, in the constructor, and wires each to a small function that
 * changes the shell model or opens the settings. The actions are children of this object and go
 * away with it.
 */
#include "Shell/Views/AppCommands.h"

#include "Shell/Model/AppActions.h"
#include "Shell/Model/ShellModel.h"

#include <QAction>
#include <QPointer>

AppCommands::AppCommands(ShellModel *shell, AppActions *actions, QObject *parent)
    : QObject(parent)
{
    // The pointer turns null when the model is destroyed, so an action triggered later does
    // nothing.
    const QPointer<ShellModel> model(shell);
    m_commandPalette = command(tr("Command Palette…"), QKeySequence(QStringLiteral("Ctrl+K")), [model] {
        if (model)
            model->setPaletteOpen(!model->isPaletteOpen());
    });
    // The sidebar animates its own collapse when the model changes.
    m_toggleSidebar = command(tr("Toggle Sidebar"), QKeySequence(QStringLiteral("Ctrl+Alt+S")), [model] {
        if (model)
            model->setSidebarCollapsed(!model->isSidebarCollapsed());
    });
    // This pointer is a plain one: null is tested for, but a given object must live as long as the
    // action can be triggered.
    m_settings = command(tr("Settings…"), QKeySequence(QStringLiteral("Ctrl+,")), [actions] {
        if (actions)
            actions->openSettings();
    });
    // On macOS this role makes Qt place the action in the application menu.
    m_settings->setMenuRole(QAction::PreferencesRole);
    for (AppDestination destination : allCasesList<AppDestination>()) {
        const std::optional<QChar> digit = shortcutDigit(destination);
        // An empty key sequence leaves the action without a shortcut.
        const QKeySequence shortcut = digit ? QKeySequence(QStringLiteral("Ctrl+") + *digit) : QKeySequence();
        m_goTo.insert(destination, command(title(destination), shortcut, [model, destination] {
                          if (model)
                              model->go(destination);
                      }));
    }
}

QAction *AppCommands::command(const QString &text, const QKeySequence &shortcut, std::function<void()> run)
{
    auto *action = new QAction(text, this);
    action->setShortcut(shortcut);
    // The lambda takes no argument, so the checked flag of triggered is dropped.
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}
