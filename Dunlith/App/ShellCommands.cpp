#include "App/ShellCommands.h"

#include "Shell/Model/AppActions.h"
#include "Shell/Model/ShellModel.h"
#include "App/SoftwareUpdater.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ShellCommands", text);
}

QAction *addCommand(QMenu *menu, const QString &text, const QKeySequence &shortcut,
                    std::function<void()> run)
{
    QAction *action = menu->addAction(text);
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

} // namespace

void ShellCommands::install(QMenuBar *bar, const Targets &targets)
{
    ShellModel *shell = targets.shell;

    QMenu *application = bar->addMenu(tr("&Kelvo AI"));
    addCommand(application, tr("About Kelvo AI"), {}, targets.about)->setMenuRole(QAction::AboutRole);
    addCommand(application, tr("Check for Updates…"), {},
               [updater = targets.updater] { updater->checkForUpdates(); });
    application->addSeparator();
    addCommand(application, tr("Settings…"), QKeySequence(QStringLiteral("Ctrl+,")),
               [actions = targets.actions] { actions->openSettings(); })
        ->setMenuRole(QAction::PreferencesRole);
    application->addSeparator();
    addCommand(application, tr("Quit Kelvo AI"), QKeySequence(QStringLiteral("Ctrl+Q")), targets.quit)
        ->setMenuRole(QAction::QuitRole);

    QMenu *view = bar->addMenu(tr("&View"));
    // The sidebar animates its own collapse when the model changes.
    addCommand(view, tr("Toggle Sidebar"), QKeySequence(QStringLiteral("Ctrl+Alt+S")),
               [shell] { shell->setSidebarCollapsed(!shell->isSidebarCollapsed()); });

    QMenu *go = bar->addMenu(tr("&Go"));
    addCommand(go, tr("Command Palette…"), QKeySequence(QStringLiteral("Ctrl+K")),
               [shell] { shell->setPaletteOpen(!shell->isPaletteOpen()); });
    go->addSeparator();
    for (AppDestination destination : allCasesList<AppDestination>()) {
        const std::optional<QChar> digit = shortcutDigit(destination);
        const QKeySequence shortcut = digit ? QKeySequence(QStringLiteral("Ctrl+") + *digit)
                                            : QKeySequence();
        addCommand(go, title(destination), shortcut, [shell, destination] { shell->go(destination); });
    }
}
