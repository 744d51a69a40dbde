#pragma once

#include "Base/KelvoError.h"
#include "ClaudeConfig/GuardedJsonEdit.h"
#include "Extensions/CodeScope.h"
#include "Extensions/DesktopScope.h"
#include "Extensions/ExtensionItem.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Reads the extensions out of Claude Code's and Claude Desktop's own configuration files,
// and makes the few guarded changes the application allows itself there. Stateless: every
// call reads the files afresh, and any thread may call it.
//
// Reading never fails: a missing, unreadable or malformed file contributes nothing (a JSON
// file counts as an empty object). A list of MCP servers that a limit keeps from being read
// is named in the scan's result, for the page to say so. Only each scope's own
// configuration is read: neither project-level configuration nor what an installed plugin
// carries inside its folder.
class ExtensionCatalog
{
    Q_DECLARE_TR_FUNCTIONS(ExtensionCatalog)

public:
    ExtensionCatalog() = delete;

    // Failures of skill creation, with the text shown to the user.
    class CreateError : public KelvoError
    {
    public:
        enum class Kind { exists, invalidName };

        static CreateError exists(const QString &name);
        static CreateError invalidName();

        Kind kind() const { return m_kind; }
        void raise() const override { throw *this; }
        CreateError *clone() const override { return new CreateError(*this); }

    private:
        CreateError(Kind kind, QString description);
        Kind m_kind;
    };

    struct ServerDetails
    {
        QString transport;
        QList<ExtensionItem::Detail> details;
        bool operator==(const ServerDetails &) const = default;
    };

    // What a scan found.
    struct Scan
    {
        QList<ExtensionItem> items {};
        // One line for each list of MCP servers left unread because it is larger than
        // ClaudeJsonFile::memberLimit, naming its file.
        QStringList unread {};

        Scan &operator+=(Scan other);
        bool operator==(const Scan &) const = default;
    };

    // Every item of every scope: per Claude Code scope its skills, commands, agents, hooks,
    // plugins and MCP servers, then per Claude Desktop scope its MCP servers. No sorting
    // across readers or scopes.
    static Scan scan(const QList<CodeScope> &code, const QList<DesktopScope> &desktop);

    static QList<ExtensionItem> skills(const CodeScope &scope);
    // The .md files of `folder` inside the configuration folder, as items of `kind`.
    static QList<ExtensionItem> markdownItems(const CodeScope &scope, ExtensionKind kind, const QString &folder);
    static QList<ExtensionItem> hooks(const CodeScope &scope);
    static QList<ExtensionItem> plugins(const CodeScope &scope);
    static Scan codeServers(const CodeScope &scope);
    static Scan desktopServers(const DesktopScope &scope);

    // How one MCP server object is shown. The values of `env` and `headers` are never read.
    static ServerDetails serverDetails(const QJsonObject &server);
    // The key/value pairs of a Markdown file's front matter block.
    static QMap<QString, QString> frontmatter(const QString &text);
    // The first meaningful line of a Markdown text, without its heading marks.
    static QString firstLine(const QString &text);

    // Guarded edits (GuardedJsonEdit). Each refuses a file that exists but is not a JSON
    // object with KelvoStoreError::invalid ("<file> isn't valid JSON, …") and writes nothing;
    // otherwise it keeps the previous bytes in "<file>.kelvoai-backup" and replaces the file
    // while it is still what was read, keeping every value it does not change as written.
    // File system failures throw KelvoError naming the file and the system's reason.
    enum class Edited { changed, unchanged };
    enum class PluginState { enabled, disabled };
    enum class HooksState { enabled, disabled };
    // Sets the key's member of `enabledPlugins` in the scope's settings.json.
    static void setPlugin(const QString &pluginKey, PluginState state, const CodeScope &scope);
    // Sets `disableAllHooks` to true in the scope's settings.json, or removes it.
    static void setHooksDisabled(HooksState state, const CodeScope &scope);
    // True only when settings.json sets `disableAllHooks` to true; never fails.
    static bool hooksDisabled(const CodeScope &scope);
    // Why the scope's settings.json, which exists, cannot be read as the guarded edits read it
    // (so what it says is unknown and a switch would be refused); none when it can, or when
    // there is no such file.
    static std::optional<QString> settingsProblem(const CodeScope &scope);
    // Removes the server from `mcpServers`; unchanged when it was not there.
    static Edited removeDesktopServer(const QString &name, const QString &configFile);

    // Creates <configDirectory>/skills/<name>/SKILL.md and returns the folder. Throws
    // CreateError before touching the disk, or KelvoError when writing fails (the folder
    // the call made is then removed again).
    static QString createSkill(const QString &name, const QString &description, const QString &instructions,
                               const CodeScope &scope);

private:
    static Edited editJSON(const QString &path, const GuardedJsonEdit::Change &edit);
};
