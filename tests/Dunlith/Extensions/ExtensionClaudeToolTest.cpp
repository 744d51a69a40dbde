// The catalogue against what the pinned real `claude` writes.
#include "Extensions/ExtensionCatalog.h"

#include "ClaudeCode/ClaudeCodeCLI.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "Extensions/ConfigJson.h"
#include "Extensions/ExtensionFixtureHome.h"
#include "FakeClaudeTool/FakeClaudeTool.h"

#include <gtest/gtest.h>

namespace {


// Returns a copy of the first match, so the result stays valid after the list is gone.
std::optional<ExtensionItem> itemWithId(const QList<ExtensionItem> &items, const QString &id)
{
    for (const ExtensionItem &item : items) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

// A missing label gives a null string, which differs from every non-empty text the tests expect,
// so an absent detail fails the comparison without a separate check.
QString detail(const ExtensionItem &item, const QString &label)
{
    for (const ExtensionItem::Detail &line : item.details) {
        if (line.label == label)
            return line.value;
    }
    return {};
}

// Runs the tool and reports its arguments and error output when the exit status is not 0. The
// ASSERT leaves only this helper, so the calling test records the failure but carries on. Without
// a configDirectory the tool works on the default configuration.
void runClaude(const QStringList &arguments, const std::optional<QString> &configDirectory = std::nullopt)
{
    const ClaudeCodeCLI::RunResult result = ClaudeCodeCLI::runRaw(arguments, configDirectory);
    ASSERT_EQ(result.status, 0) << arguments.join(u' ').toStdString() << ": " << result.err.toStdString();
}

} // namespace

// Adds one server to the default configuration and one to an account, then checks that each is
// listed in its own scope and not in the other.
TEST(ExtensionCatalogWithClaude, serversAddedByTheToolAreListedInTheirOwnScope)
{
    KelvoTest::TestHome home;
    linkRealClaudeTool(home);
    const KelvoTest::ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    // Index 0 is the default configuration, so index 1 is the first account, labelled "Work" in
    // the checks below.
    const CodeScope account = scopes.code.at(1);

    // The "--" ends the tool's own options, so that "-y" is kept as an argument of npx. The TOKEN
    // value is there to show that the listing gives the variable's name and hides its value.
    runClaude({QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--scope"), QStringLiteral("user"),
               QStringLiteral("added-default"), QStringLiteral("-e"), QStringLiteral("TOKEN=never-shown"),
               QStringLiteral("--"), QStringLiteral("npx"), QStringLiteral("-y"), QStringLiteral("added-server")});
    // The same user scope as above, but the account's configDirectory sends the entry to that
    // account's .claude.json.
    runClaude({QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--scope"), QStringLiteral("user"),
               QStringLiteral("--transport"), QStringLiteral("http"), QStringLiteral("added-account"),
               QStringLiteral("https://account.example/mcp")},
              account.configDirectory);

    // The scan comes after both runs because it has to see the files as the tool left them.
    const QList<ExtensionItem> items = ExtensionCatalog::scan(scopes.code, scopes.desktop).items;

    // An id is made of the kind, the scope key and the server name, so the same name in two scopes
    // gives two different ids.
    const auto inDefault = itemWithId(items, QStringLiteral("mcp|code-default|added-default"));
    ASSERT_TRUE(inDefault.has_value());
    EXPECT_EQ(inDefault->scope, QStringLiteral("Claude Code (default)"));
    EXPECT_EQ(detail(*inDefault, QStringLiteral("Transport")), QStringLiteral("stdio"));
    // Command and arguments are stored separately by the tool and shown joined with spaces.
    EXPECT_EQ(detail(*inDefault, QStringLiteral("Command")), QStringLiteral("npx -y added-server"));
    EXPECT_EQ(detail(*inDefault, QStringLiteral("Environment")), QStringLiteral("TOKEN (values hidden)"));
    EXPECT_EQ(*inDefault->path, scopes.code.first().claudeJSON);

    const auto inAccount = itemWithId(items, QStringLiteral("mcp|") + account.key + QStringLiteral("|added-account"));
    ASSERT_TRUE(inAccount.has_value());
    EXPECT_EQ(inAccount->scope, QStringLiteral("Work"));
    EXPECT_EQ(detail(*inAccount, QStringLiteral("Transport")), QStringLiteral("http"));
    EXPECT_EQ(detail(*inAccount, QStringLiteral("URL")), QStringLiteral("https://account.example/mcp"));
    EXPECT_EQ(*inAccount->path, account.claudeJSON);

    // The reverse lookups catch a reader that lists every server under every scope, which the
    // checks above would let through.
    EXPECT_FALSE(itemWithId(items, QStringLiteral("mcp|") + account.key + QStringLiteral("|added-default")).has_value());
    EXPECT_FALSE(itemWithId(items, QStringLiteral("mcp|code-default|added-account")).has_value());
    // Servers the fixture had before the tool rewrote .claude.json are still there.
    EXPECT_TRUE(itemWithId(items, QStringLiteral("mcp|code-default|notes")).has_value());
}

TEST(ExtensionCatalogWithClaude, aPluginInstalledFromALocalMarketplace)
{
    KelvoTest::TestHome home;
    linkRealClaudeTool(home);
    // The plugin's source path is relative to the market folder, so the plugin's files written
    // next must lie under market/plugins/hello. This entry has no description, so the one checked
    // later can only come from plugin.json.
    home.writeFile(QStringLiteral("market/.claude-plugin/marketplace.json"),
                   R"({"name": "local-market", "owner": {"name": "Test"},
                       "plugins": [{"name": "hello", "source": "./plugins/hello", "version": "0.3.0"}]})");
    home.writeFile(QStringLiteral("market/plugins/hello/.claude-plugin/plugin.json"),
                   R"({"name": "hello", "description": "Says hello from a plugin", "version": "0.3.0"})");
    home.writeFile(QStringLiteral("market/plugins/hello/commands/hi.md"), "Say hello.\n");

    // The marketplace has to be added first, because the install names it after the "@".
    runClaude({QStringLiteral("plugin"), QStringLiteral("marketplace"), QStringLiteral("add"),
               home.path() + QStringLiteral("/market")});
    runClaude({QStringLiteral("plugin"), QStringLiteral("install"), QStringLiteral("hello@local-market")});

    const CodeScope scope = CodeScope::defaultScope();
    const QList<ExtensionItem> plugins = ExtensionCatalog::plugins(scope);
    ASSERT_EQ(plugins.size(), 1);
    const ExtensionItem &plugin = plugins.first();
    EXPECT_EQ(plugin.id, QStringLiteral("plugin|code-default|hello@local-market"));
    // The plugin key is the full "hello@local-market", while the name shown is just the part
    // before the "@".
    EXPECT_EQ(plugin.pluginKey, QStringLiteral("hello@local-market"));
    EXPECT_EQ(plugin.name, QStringLiteral("hello"));
    EXPECT_EQ(plugin.description, QStringLiteral("Says hello from a plugin"));
    EXPECT_EQ(plugin.version, QStringLiteral("0.3.0"));
    EXPECT_TRUE(plugin.enabled);
    EXPECT_TRUE(plugin.updated.has_value());
    EXPECT_EQ(detail(plugin, QStringLiteral("Marketplace")), QStringLiteral("local-market"));
    EXPECT_EQ(detail(plugin, QStringLiteral("Install scope")), QStringLiteral("user"));

    // Switched off through the guarded edit; the tool's own settings stay.
    ExtensionCatalog::setPlugin(*plugin.pluginKey, ExtensionCatalog::PluginState::disabled, scope);
    // The plugins are read again from disk; the earlier list still holds the enabled state. A
    // disabled plugin stays in the list.
    EXPECT_FALSE(ExtensionCatalog::plugins(scope).first().enabled);
    // This key was written when the marketplace was added, so its presence shows that the edit
    // kept the rest of settings.json.
    EXPECT_TRUE(ConfigJson::readObject(scope.configDirectory + QStringLiteral("/settings.json"))
                    .contains(QStringLiteral("extraKnownMarketplaces")));
}
