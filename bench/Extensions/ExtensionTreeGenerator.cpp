/*
 * Writes a tree of Claude Code folders and Claude Desktop files under a root, and returns the
 * scopes that point at them with the number of files a scan should read. Content depends only on
 * the sizes and the root, so the same call gives the same tree. Each code folder is filled by one
 * helper that also returns its share of the file count, while each desktop file adds one. The root
 * is not emptied first, so it should be a fresh folder.
 */
#include "ExtensionTreeGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Creates missing parent folders, so callers can write paths in any order. A failed open or a
// short write ends the process through qFatal, so that no benchmark measures a partial tree.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void writeJson(const QString &path, const QJsonObject &object)
{
    write(path, QJsonDocument(object).toJson());
}

// The first arg() fills both %1 places and the second fills %2, so a name must not itself contain
// a place marker such as %2.
QByteArray markdown(const QString &name, int index)
{
    return QStringLiteral("---\nname: %1\ndescription: \"Does task number %2 carefully\"\nallowed-tools: Read, Grep\n---\n\n"
                          "# %1\n\nStep one.\nStep two.\n")
        .arg(name)
        .arg(index)
        .toUtf8();
}

// Even numbers give servers started by a command, odd ones servers reached by URL; a count of 50
// gives 25 of each.
QJsonObject servers(int count)
{
    QJsonObject list;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("server-%1").arg(i);
        if (i % 2 == 0)
            list.insert(name, QJsonObject {{QStringLiteral("command"), QStringLiteral("npx")},
                                           {QStringLiteral("args"), QJsonArray {QStringLiteral("-y"), name}},
                                           {QStringLiteral("env"), QJsonObject {{QStringLiteral("TOKEN"), QStringLiteral("x")}}}});
        else
            list.insert(name, QJsonObject {{QStringLiteral("type"), QStringLiteral("http")},
                                           {QStringLiteral("url"), QStringLiteral("https://example/") + name}});
    }
    return list;
}

// Fills one configuration folder and returns how many file reads a scan of it takes. With the
// default sizes that is 200 + 200 + 100 + 2 + 1 + 50 + 1 = 554.
int writeCodeScope(const QString &folder, const ExtensionTreeSize &size)
{
    for (int i = 0; i < size.skills; ++i)
        write(folder + QStringLiteral("/skills/skill-%1/SKILL.md").arg(i), markdown(QStringLiteral("skill-%1").arg(i), i));
    for (int i = 0; i < size.commands; ++i)
        write(folder + QStringLiteral("/commands/command-%1.md").arg(i), markdown(QStringLiteral("command-%1").arg(i), i));
    for (int i = 0; i < size.agents; ++i)
        write(folder + QStringLiteral("/agents/agent-%1.md").arg(i), markdown(QStringLiteral("agent-%1").arg(i), i));

    QJsonObject events;
    QJsonObject enabled;
    for (int i = 0; i < size.hooks; ++i) {
        const QJsonObject hook {{QStringLiteral("type"), QStringLiteral("command")},
                                {QStringLiteral("command"), QStringLiteral("echo %1").arg(i)},
                                {QStringLiteral("timeout"), 30}};
        const QJsonObject group {{QStringLiteral("matcher"), QStringLiteral("Tool%1").arg(i)},
                                 {QStringLiteral("hooks"), QJsonArray {hook}}};
        // Hooks are dealt out over ten event names, so 100 hooks give ten groups under each event;
        // hook 23 goes to Event3.
        const QString event = QStringLiteral("Event%1").arg(i % 10);
        // toArray() returns a copy, so the extended array has to be inserted again to replace the
        // event's old one.
        QJsonArray groups = events.value(event).toArray();
        groups.append(group);
        events.insert(event, groups);
    }
    QJsonObject installed;
    for (int i = 0; i < size.plugins; ++i) {
        const QString key = QStringLiteral("plugin-%1@market").arg(i);
        // The same path is used for the manifest and for installPath in the installed list, so the
        // entry leads to the file just written.
        const QString installPath = folder + QStringLiteral("/plugins/cache/market/plugin-%1/1.0.0").arg(i);
        writeJson(installPath + QStringLiteral("/.claude-plugin/plugin.json"),
                  {{QStringLiteral("name"), key}, {QStringLiteral("description"), QStringLiteral("Plugin %1").arg(i)}});
        installed.insert(key, QJsonArray {QJsonObject {{QStringLiteral("scope"), QStringLiteral("user")},
                                                       {QStringLiteral("installPath"), installPath},
                                                       {QStringLiteral("version"), QStringLiteral("1.0.0")},
                                                       {QStringLiteral("lastUpdated"), QStringLiteral("2025-01-02T03:04:05.678Z")}}});
        // Every third plugin, from number 0, is disabled: 17 of 50, leaving 33 enabled.
        enabled.insert(key, i % 3 != 0);
    }
    // Written only after both loops, because hooks and enabled plugins share this one file.
    writeJson(folder + QStringLiteral("/settings.json"),
              {{QStringLiteral("hooks"), events}, {QStringLiteral("enabledPlugins"), enabled}});
    writeJson(folder + QStringLiteral("/plugins/installed_plugins.json"),
              {{QStringLiteral("version"), 2}, {QStringLiteral("plugins"), installed}});
    writeJson(folder + QStringLiteral("/.claude.json"), {{QStringLiteral("mcpServers"), servers(size.servers)}});
    // The 2 is settings.json, counted twice, the next 1 is installed_plugins.json, then come the
    // plugin manifests, and the last 1 is .claude.json. Keep this sum in step with the files
    // written above.
    return size.skills + size.commands + size.agents + 2 + 1 + size.plugins + 1;
}

} // namespace

ExtensionTree generateExtensionTree(const QString &root, const ExtensionTreeSize &size)
{
    ExtensionTree tree;
    // With the default sizes, 20 scopes of 554 reads and 5 desktop files make filesRead 11,085.
    for (int s = 0; s < size.codeScopes; ++s) {
        const QString folder = root + QStringLiteral("/code-%1/claude-code").arg(s);
        tree.filesRead += writeCodeScope(folder, size);
        tree.code.append({QStringLiteral("code-%1").arg(s), QStringLiteral("Account %1").arg(s), folder,
                          folder + QStringLiteral("/.claude.json")});
    }
    for (int d = 0; d < size.desktopFiles; ++d) {
        const QString file = root + QStringLiteral("/desktop-%1/user-data/claude_desktop_config.json").arg(d);
        writeJson(file, {{QStringLiteral("mcpServers"), servers(size.servers)}});
        tree.desktop.append({QStringLiteral("desktop-%1").arg(d), QStringLiteral("Desktop %1").arg(d), file});
        ++tree.filesRead;
    }
    return tree;
}
