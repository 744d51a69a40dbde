#pragma once

#include <QObject>

#include <functional>

class AppCommands;
class QMenuBar;
class SoftwareUpdater;

// The menus of the main window. The commands the palette shares are the actions of
// AppCommands; the others (About, updates, Quit) are the menus' own.
//
//   Kelvo AI: About Kelvo AI, Check for Updates…, Settings… (Ctrl+,), Quit Kelvo AI (Ctrl+Q)
//   View:     Toggle Sidebar (Ctrl+Alt+S)
//   Go:       Command Palette… (Ctrl+K), then one item per page, Ctrl+digit where it has one
class ShellCommands
{
public:
    struct Targets
    {
        AppCommands *commands = nullptr;
        SoftwareUpdater *updater = nullptr;
        std::function<void()> about;
        std::function<void()> quit;
    };

    ShellCommands() = delete;

    static void install(QMenuBar *bar, const Targets &targets);
};
