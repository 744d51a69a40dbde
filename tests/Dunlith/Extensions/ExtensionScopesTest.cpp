/*
 * Checks how a list of accounts becomes the set of Claude Code and Claude Desktop configurations,
 * and that the raw texts of ExtensionKind stay exact. Accounts are built in memory and handed to
 * ExtensionScopes::current together with a ProfileStore, which supplies the folder paths. A
 * TestHome must exist before the store and the scopes are made, because the expected paths lie
 * under its folders. Keys identify a scope, while labels are only shown and may repeat.
 */
#include "Extensions/ExtensionScopes.h"

#include "Extensions/ExtensionKind.h"

#include "Accounts/ProfileStore.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/AppPaths.h"

#include <gtest/gtest.h>

namespace {

// Each call draws a new id, so two accounts with the same name are still different accounts.
Profile account(const QString &name, AIProvider provider)
{
    Profile profile;
    profile.id = QUuid::createUuid();
    profile.name = name;
    profile.provider = provider;
    return profile;
}

// The auto parameter makes this a template, so it serves both the code and the desktop scopes,
// which are different types with a label each.
QStringList labels(const auto &scopes)
{
    QStringList result;
    for (const auto &scope : scopes)
        result.append(scope.label);
    return result;
}

QStringList keys(const auto &scopes)
{
    QStringList result;
    for (const auto &scope : scopes)
        result.append(scope.key);
    return result;
}

} // namespace

TEST(ExtensionScopes, withoutAccountsTheDefaultConfigurationsOnly)
{
    KelvoTest::TestHome home;
    // An empty account list still gives one scope for each client, so callers can count on a first
    // element.
    const ExtensionScopes scopes = ExtensionScopes::current({}, ProfileStore(AppPaths::dunlithDataFolder()));

    ASSERT_EQ(scopes.code.size(), 1);
    // For the default configuration .claude.json lies beside the .claude folder, not in it.
    EXPECT_EQ(scopes.code.first(), (CodeScope {QStringLiteral("code-default"), QStringLiteral("Claude Code (default)"),
                                               home.home() + QStringLiteral("/.claude"),
                                               home.home() + QStringLiteral("/.claude.json")}));
    ASSERT_EQ(scopes.desktop.size(), 1);
    EXPECT_EQ(scopes.desktop.first(),
              (DesktopScope {QStringLiteral("desktop-main"), QStringLiteral("Claude Desktop (main)"),
                             home.configHome() + QStringLiteral("/Claude/claude_desktop_config.json")}));
}

TEST(ExtensionScopes, accountsFollowTheDefaultsInAccountOrder)
{
    KelvoTest::TestHome home;
    const ProfileStore store(AppPaths::dunlithDataFolder());
    // The desktop account comes first, so the test shows that accounts are split by provider and
    // keep their order within each list.
    const Profile a = account(QStringLiteral("A"), AIProvider::claudeDesktop);
    const Profile b = account(QStringLiteral("B"), AIProvider::claudeCode);
    const Profile c = account(QStringLiteral("C"), AIProvider::claudeCode);

    const ExtensionScopes scopes = ExtensionScopes::current({a, b, c}, store);

    EXPECT_EQ(labels(scopes.code), (QStringList {QStringLiteral("Claude Code (default)"), QStringLiteral("B"),
                                                 QStringLiteral("C")}));
    EXPECT_EQ(labels(scopes.desktop), (QStringList {QStringLiteral("Claude Desktop (main)"), QStringLiteral("A")}));
    EXPECT_EQ(scopes.code.at(1).configDirectory, store.claudeCodeFolder(b.id));
    // For an account .claude.json lies inside its configuration folder, unlike the default one.
    EXPECT_EQ(scopes.code.at(1).claudeJSON, store.claudeCodeFolder(b.id) + QStringLiteral("/.claude.json"));
    EXPECT_EQ(scopes.desktop.at(1).configFile,
              store.userDataFolder(a.id) + QStringLiteral("/claude_desktop_config.json"));
    // The key comes from the account's id and not its name, so renaming an account leaves its key
    // as it is.
    EXPECT_EQ(keys(scopes.code), (QStringList {QStringLiteral("code-default"), QStringLiteral("code-") + b.idString(),
                                               QStringLiteral("code-") + c.idString()}));
    EXPECT_EQ(keys(scopes.desktop), (QStringList {QStringLiteral("desktop-main"), QStringLiteral("desktop-") + a.idString()}));
}

// The keys are the hub's target ids, so a scope and its connection target find each other.
TEST(ExtensionScopes, keysAreTheHubTargetIds)
{
    KelvoTest::TestHome home;
    const ProfileStore store(AppPaths::dunlithDataFolder());
    const QList<Profile> profiles {account(QStringLiteral("A"), AIProvider::claudeDesktop),
                                   account(QStringLiteral("B"), AIProvider::claudeCode)};
    const ExtensionScopes scopes = ExtensionScopes::current(profiles, store);

    QStringList targetIds;
    for (const KelvoHub::Target &target : KelvoHub::targets(profiles, store))
        targetIds.append(target.id);
    // Both lists are sorted because only the set of ids has to agree, not the order. Comparing
    // whole lists also catches a target without a scope, or a scope without a target.
    QStringList scopeKeys = keys(scopes.code) + keys(scopes.desktop);
    scopeKeys.sort();
    targetIds.sort();
    EXPECT_EQ(scopeKeys, targetIds);
}

TEST(ExtensionScopes, twoAccountsOfOneNameKeepTwoKeys)
{
    KelvoTest::TestHome home;
    const ProfileStore store(AppPaths::dunlithDataFolder());
    const Profile first = account(QStringLiteral("Work"), AIProvider::claudeCode);
    const Profile second = account(QStringLiteral("Work"), AIProvider::claudeCode);

    const ExtensionScopes scopes = ExtensionScopes::current({first, second}, store);

    // The default configuration plus the two accounts; the indexes below rely on this size.
    ASSERT_EQ(scopes.code.size(), 3);
    EXPECT_EQ(scopes.code.at(1).label, scopes.code.at(2).label);
    EXPECT_NE(scopes.code.at(1).key, scopes.code.at(2).key);
    // Looking up the second key must give the second account's folder, which a lookup by label
    // could not tell from the first.
    EXPECT_EQ(scopes.codeScope(scopes.code.at(2).key)->configDirectory, store.claudeCodeFolder(second.id));
    // An unknown key gives an empty result instead of falling back to the default scope.
    EXPECT_FALSE(scopes.codeScope(QStringLiteral("code-00000000-0000-0000-0000-000000000000")).has_value());
    // The key of a code scope is not found among the desktop scopes, so the two lookups do not
    // mix.
    EXPECT_FALSE(scopes.desktopScope(scopes.code.at(1).key).has_value());
}

TEST(ExtensionScopes, theDefaultFollowsTheHomeFolderAndIgnoresClaudeConfigDir)
{
    KelvoTest::TestHome home;
    // The variable belongs to the whole process, so it is set only around the one call and removed
    // before the checks, keeping it out of later tests.
    qputenv("CLAUDE_CONFIG_DIR", "/elsewhere");
    const CodeScope scope = CodeScope::defaultScope();
    qunsetenv("CLAUDE_CONFIG_DIR");

    EXPECT_EQ(scope.configDirectory, home.home() + QStringLiteral("/.claude"));
    EXPECT_EQ(scope.claudeJSON, home.home() + QStringLiteral("/.claude.json"));
}

TEST(ExtensionKind, rawTextsAreExact)
{
    // Raw texts are matched with their exact case, so "mcpserver" gives no kind instead of a near
    // match.
    EXPECT_EQ(fromRaw<ExtensionKind>(u"mcpServer"), ExtensionKind::mcpServer);
    EXPECT_FALSE(fromRaw<ExtensionKind>(u"mcpserver").has_value());
    EXPECT_FALSE(fromRaw<ExtensionKind>(u"MCPServer").has_value());
    QStringList raw;
    for (ExtensionKind kind : allCases<ExtensionKind>())
        raw.append(toRaw(kind) + u'=' + title(kind) + u'/' + singular(kind));
    // Comparing the joined list fixes the order of the kinds as well as their texts, so a new or
    // moved kind fails here.
    EXPECT_EQ(raw, (QStringList {QStringLiteral("skill=Skills/Skill"), QStringLiteral("command=Commands/Slash command"),
                                 QStringLiteral("agent=Agents/Subagent"), QStringLiteral("hook=Hooks/Hook"),
                                 QStringLiteral("plugin=Plugins/Plugin"),
                                 QStringLiteral("mcpServer=MCP Servers/MCP server")}));
}
