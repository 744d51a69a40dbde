#pragma once

#include "Extensions/CodeScope.h"
#include "Extensions/DesktopScope.h"

#include <QList>
#include <QString>

// Writes Claude Code configuration folders and Claude Desktop files shaped as the clients
// write them, large enough to measure a scan.
struct ExtensionTree
{
    QList<CodeScope> code;
    QList<DesktopScope> desktop;
    // The files a scan reads (settings.json counted twice: hooks and plugins read it).
    int filesRead = 0;
};

struct ExtensionTreeSize
{
    int codeScopes = 20;
    int skills = 200;
    int commands = 200;
    int agents = 100;
    int hooks = 100;
    int plugins = 50;
    int servers = 50;
    int desktopFiles = 5;
};

ExtensionTree generateExtensionTree(const QString &root, const ExtensionTreeSize &size);
