/*
 * Checks the summary line, the counts and the account choices that ExtensionOverview derives from
 * a list of items. Most of the items are built in memory by itemsOf with just the fields needed,
 * so no files are scanned. The account test takes its scopes from ExtensionScopes::current
 * instead, because telling equal labels apart needs real configuration folders.
 */
#include "Extensions/ExtensionOverview.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "Extensions/ExtensionFixtureHome.h"

#include <gtest/gtest.h>

namespace {

const QList<ExtensionKind> allKinds {ExtensionKind::skill, ExtensionKind::command, ExtensionKind::agent,
                                     ExtensionKind::hook, ExtensionKind::plugin, ExtensionKind::mcpServer};
// The kinds of a narrower view; hooks, plugins and MCP servers must have no effect when this list
// is passed.
const QList<ExtensionKind> skillKinds {ExtensionKind::skill, ExtensionKind::command, ExtensionKind::agent};

// Makes the given number of items for each kind, all in one scope. The id joins kind, index and
// scopeKey, so lists made for different scopes can be added together without repeated ids.
QList<ExtensionItem> itemsOf(std::initializer_list<std::pair<ExtensionKind, int>> counts, const QString &scopeKey = QStringLiteral("code-default"))
{
    QList<ExtensionItem> items;
    for (const auto &[kind, count] : counts) {
        for (int i = 0; i < count; ++i) {
            ExtensionItem item;
            item.kind = kind;
            item.id = toRaw(kind) + QString::number(i) + scopeKey;
            item.scopeKey = scopeKey;
            item.scope = scopeKey;
            items.append(item);
        }
    }
    return items;
}

} // namespace

TEST(ExtensionOverview, subtitle)
{
    const QString tail = QStringLiteral(" \u00B7 read from each client's own files");
    struct Case { QList<ExtensionItem> items; QList<ExtensionKind> kinds; QString subtitle; };
    // The parts follow the order of the kinds, not of the items: plugins are given before skills
    // in one case, yet "3 skills" comes first. Kinds with no items are left out. Singular and
    // plural are separate words, as in "1 slash command" and "2 commands". With skillKinds, two
    // hooks and a server count as nothing installed.
    const Case cases[] = {
        {itemsOf({{ExtensionKind::skill, 1}, {ExtensionKind::command, 2}, {ExtensionKind::agent, 1}}), allKinds,
         QStringLiteral("1 skill \u00B7 2 commands \u00B7 1 subagent") + tail},
        {itemsOf({{ExtensionKind::mcpServer, 1}}), allKinds, QStringLiteral("1 MCP server") + tail},
        {itemsOf({{ExtensionKind::mcpServer, 4}}), allKinds, QStringLiteral("4 MCP servers") + tail},
        {itemsOf({{ExtensionKind::command, 1}}), allKinds, QStringLiteral("1 slash command") + tail},
        {itemsOf({{ExtensionKind::plugin, 2}, {ExtensionKind::skill, 3}}), allKinds,
         QStringLiteral("3 skills \u00B7 2 plugins") + tail},
        {{}, allKinds, QStringLiteral("Nothing installed yet.")},
        {itemsOf({{ExtensionKind::hook, 2}, {ExtensionKind::mcpServer, 1}}), skillKinds,
         QStringLiteral("Nothing installed yet.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtensionOverview::subtitle(c.items, c.kinds), c.subtitle);
}

TEST(ExtensionOverview, countsFollowTheConfigurationNotTheSearch)
{
    // Three items belong to code-default (two skills and a hook) and one skill to code-B, so each
    // filter below gives a different, checkable total.
    const QList<ExtensionItem> items = itemsOf({{ExtensionKind::skill, 2}, {ExtensionKind::hook, 1}})
                                       + itemsOf({{ExtensionKind::skill, 1}}, QStringLiteral("code-B"));
    // Without a kind or scope filter the list of kinds still applies: 2 + 1 skills make 3, and the
    // hook is left out.
    EXPECT_EQ(ExtensionOverview::count(items, skillKinds, std::nullopt, std::nullopt), 3);
    EXPECT_EQ(ExtensionOverview::count(items, allKinds, std::nullopt, std::nullopt), 4);
    EXPECT_EQ(ExtensionOverview::count(items, skillKinds, std::nullopt, QStringLiteral("code-B")), 1);
    EXPECT_EQ(ExtensionOverview::count(items, allKinds, ExtensionKind::hook, QStringLiteral("code-default")), 1);
    // Both filters have to match at once; code-B has an item and a hook exists, but not together.
    EXPECT_EQ(ExtensionOverview::count(items, allKinds, ExtensionKind::hook, QStringLiteral("code-B")), 0);
}

// Options are configurations (keys), shown by label in code point order; a label two
// configurations share is told apart by its folder.
TEST(ExtensionOverview, accountOptions)
{
    KelvoTest::TestHome home;
    Profile first;
    first.id = QUuid::createUuid();
    first.name = QStringLiteral("work");
    first.provider = AIProvider::claudeCode;
    // Copies the name and provider, so only the new id tells the two "work" accounts apart.
    Profile second = first;
    second.id = QUuid::createUuid();
    Profile third = first;
    third.id = QUuid::createUuid();
    third.name = QStringLiteral("Zed");
    const ProfileStore store(AppPaths::dunlithDataFolder());
    const ExtensionScopes scopes = ExtensionScopes::current({first, second, third}, store);
    QList<ExtensionItem> items;
    // Every scope gets two items, so 8 skills have to come down to 4 options, one for each scope.
    for (const CodeScope &scope : scopes.code) {
        ExtensionItem item;
        item.kind = ExtensionKind::skill;
        item.scope = scope.label;
        item.scopeKey = scope.key;
        items.append(item);
        items.append(item);
    }
    // Its kind is not in skillKinds, so "Desk" must not be offered as an option.
    ExtensionItem hookOnly;
    hookOnly.kind = ExtensionKind::hook;
    hookOnly.scope = QStringLiteral("Desk");
    hookOnly.scopeKey = QStringLiteral("desktop-main");
    items.append(hookOnly);

    const QList<ExtensionOverview::AccountOption> options = ExtensionOverview::accounts(items, skillKinds, scopes);

    const QString folder = QStringLiteral("~/.local/share/Dunlith/profiles/");
    ASSERT_EQ(options.size(), 4);
    EXPECT_EQ(options.at(0), (ExtensionOverview::AccountOption {QStringLiteral("code-default"), QStringLiteral("Claude Code (default)")}));
    // "Z" (U+005A) comes before "w" (U+0077) in code point order, although a dictionary order
    // would put "work" first.
    EXPECT_EQ(options.at(1).title, QStringLiteral("Zed"));
    // Both "work" options get their folder in brackets, with the home folder shortened to "~".
    // Which of the two comes first is not checked, only that their keys and titles differ.
    EXPECT_EQ(options.at(2).title.left(6), QStringLiteral("work ("));
    EXPECT_TRUE(options.at(2).title.contains(folder)) << options.at(2).title.toStdString();
    EXPECT_NE(options.at(2).scopeKey, options.at(3).scopeKey);
    EXPECT_NE(options.at(2).title, options.at(3).title);
}
