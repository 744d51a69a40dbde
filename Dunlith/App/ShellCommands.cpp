/*
 * Fills the menu bar with the application, view and navigation menus. Entries come from two
 * sources: plain commands created here around a callback, and ready-made actions taken from the
 * shared commands object, which keep the text, shortcut and state they have there.
 */
#include "App/ShellCommands.h"

#include "App/SoftwareUpdater.h"
#include "Shell/Views/AppCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

QString tr(const char *text)
{
    // A free function has no class to supply a translation context, so it is named here.
    return QCoreApplication::translate("ShellCommands", text);
}

QAction *addCommand(QMenu *menu, const QString &text, const QKeySequence &shortcut,
                    std::function<void()> run)
{
    QAction *action = menu->addAction(text);
    action->setShortcut(shortcut);
    // The menu is the connection's context, so the callback goes away with it.
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

} // namespace

void ShellCommands::install(QMenuBar *bar, const Targets &targets)
{
    AppCommands *commands = targets.commands;

    QMenu *application = bar->addMenu(tr("&Kelvo AI"));
    addCommand(application, tr("About Kelvo AI"), {}, targets.about)->setMenuRole(QAction::AboutRole);
    // The updater is held as a bare pointer and must outlive the menu.
    addCommand(application, tr("Check for Updates…"), {},
               [updater = targets.updater] { updater->checkForUpdates(); });
    application->addSeparator();
    application->addAction(commands->settings());
    application->addSeparator();
    addCommand(application, tr("Quit Kelvo AI"), QKeySequence(QStringLiteral("Ctrl+Q")), targets.quit)
        ->setMenuRole(QAction::QuitRole);

    QMenu *view = bar->addMenu(tr("&View"));
    view->addAction(commands->toggleSidebar());

    QMenu *go = bar->addMenu(tr("&Go"));
    go->addAction(commands->commandPalette());
    go->addSeparator();
    // The entries follow the list of destinations, so a new one there appears here without a
    // change.
    for (AppDestination destination : allCasesList<AppDestination>())
        go->addAction(commands->goTo(destination));
}
