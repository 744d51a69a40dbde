#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QScrollArea>

class ExtensionBrowser;
class LibraryCard;

// The two extensions that ship with Kelvo AI, the memory server and its slash commands,
// with how many clients have the server and how many command files are installed; both
// lead to the MCP servers page.
class ExtensionsLibraryTab : public QScrollArea
{
    Q_OBJECT

public:
    ExtensionsLibraryTab(const AppEnvironment &environment, ExtensionBrowser *browser, QWidget *parent = nullptr);

    LibraryCard *serverCard() const { return m_server; }
    LibraryCard *commandsCard() const { return m_commands; }

    // Asks the memory hub for every connection state again.
    void refresh();

    // "Connected to 3 clients", "Not connected"; "2 command files installed", "Not installed".
    static QString serverStatus(int connected);
    static QString commandsStatus(int installed);

private:
    void updateServer();
    void updateCommands();

    AppEnvironment m_environment;
    ExtensionBrowser *m_browser;
    LibraryCard *m_server;
    LibraryCard *m_commands;
};
