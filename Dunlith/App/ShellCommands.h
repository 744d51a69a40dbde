#pragma once

#include <QObject>

#include <functional>

class AppActions;
class QMenuBar;
class ShellModel;
class SoftwareUpdater;

// The menus of the main window. Their commands act on the navigation model, so a page
// command changes the page even while the window is hidden.
//
//   Kelvo AI: About Kelvo AI, Check for Updates…, Settings… (Ctrl+,), Quit Kelvo AI (Ctrl+Q)
//   View:     Toggle Sidebar (Ctrl+Alt+S)
//   Go:       Command Palette… (Ctrl+K), then one item per page, Ctrl+digit where it has one
class ShellCommands
{
public:
    struct Targets
    {
        ShellModel *shell = nullptr;
        SoftwareUpdater *updater = nullptr;
        AppActions *actions = nullptr;
        std::function<void()> about;
        std::function<void()> quit;
    };

    ShellCommands() = delete;

    static void install(QMenuBar *bar, const Targets &targets);
};
