/*
 * Runs ExtensionActions on real files in a home folder made for each test. ExtensionCatalog
 * supplies the item, ExtensionScopes lists the configurations it can belong to, and the action
 * edits a file, moves something to the Trash or calls the claude tool; the test then reads the
 * catalogue, the tool or the bytes again. Switches report through an Outcome with title, message
 * and tone. Removals throw through their future, which removalFailure turns into text. The
 * TestHome has to exist before the fixture, which fills it.
 */
#include "Extensions/ExtensionActions.h"

#include "Base/KelvoError.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Extensions/ExtensionCatalog.h"
#include "Extensions/ExtensionFixtureHome.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "MemoryHub/MCPIntegration.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::ExtensionFixtureHome;
using KelvoTest::readAll;

namespace {

// Gives a copy of the first match. It keeps the state from when the list was read, so a test looks
// the item up again to see what an action did.
std::optional<ExtensionItem> find(const QList<ExtensionItem> &items, const QString &id)
{
    for (const ExtensionItem &item : items) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

// Waits for a removal; its failure's description, or none.
std::optional<QString> removalFailure(const ExtensionItem &item, const ExtensionScopes &scopes,
                                      ExtensionActions::Removal expected = ExtensionActions::Removal::removed)
{
    // Waits with the event loop running, so that parts of the removal that need the main thread
    // can finish; blocking on the result straight away would hold them up.
    QFuture<ExtensionActions::Removal> removal = ExtensionActions::remove(item, scopes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return removal.isFinished(); }, 60000));
    try {
        // result() throws again whatever the removal failed with, so the expected value is
        // compared only after a success. On a failure the text of the error is returned for the
        // test to judge.
        EXPECT_EQ(removal.result(), expected);
    } catch (...) {
        return errorText(std::current_exception());
    }
    return std::nullopt;
}

// Makes an item by hand with just these fields, without an id or a path. That allows servers that
// no file holds and configurations that are no longer listed.
ExtensionItem server(const QString &name, const QString &client, const QString &scopeKey)
{
    ExtensionItem item;
    item.kind = ExtensionKind::mcpServer;
    item.name = name;
    item.client = client;
    item.scopeKey = scopeKey;
    return item;
}

// The tool's exit status for "mcp get": 0 when it knows the server. Without a folder it looks in
// the default configuration.
int claudeGet(const QString &name, const std::optional<QString> &folder)
{
    return ClaudeCodeCLI::runRaw({QStringLiteral("mcp"), QStringLiteral("get"), name}, folder).status;
}

// Returns nothing because ASSERT_EQ needs a void function. A failure here ends this helper and
// marks the test as failed, but the test itself runs on.
void claudeAdd(const QString &name, const std::optional<QString> &folder)
{
    // What follows "--" is the command of the server and not an option of the claude tool.
    const auto result = ClaudeCodeCLI::runRaw({QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--scope"),
                                               QStringLiteral("user"), name, QStringLiteral("--"), QStringLiteral("npx"),
                                               QStringLiteral("some-server")},
                                              folder);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
}

} // namespace

TEST(ExtensionActions, pluginSwitchWritesEnabledPluginsAndSaysSo)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    // An id joins the kind, the key of the configuration and the name, here a plugin together with
    // its marketplace.
    const auto plugin = find(ExtensionCatalog::scan(scopes.code, scopes.desktop).items, QStringLiteral("plugin|code-default|formatter@shop"));
    ASSERT_TRUE(plugin);

    // result() waits until the switch is done, so the file can be read right after it.
    const ExtensionActions::Outcome outcome = ExtensionActions::switchPlugin(*plugin, scopes).result();

    EXPECT_EQ(outcome, (ExtensionActions::Outcome {QStringLiteral("formatter disabled"),
                                                   QStringLiteral("Takes effect in new Claude Code sessions."),
                                                   KelvoTone::success}));
    // Read from the file again, since the plugin found above is a copy that still says enabled.
    EXPECT_FALSE(find(ExtensionCatalog::plugins(scopes.code.first()), plugin->id)->enabled);
}

TEST(ExtensionActions, aSwitchOnAnInvalidFileReportsTheCatalogueAndChangesNothing)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const auto plugin = find(ExtensionCatalog::scan(scopes.code, scopes.desktop).items, QStringLiteral("plugin|code-default|formatter@shop"));
    ASSERT_TRUE(plugin);
    // The file is broken only after the scan; broken earlier, it could not have supplied the
    // plugin to switch.
    const QString settings = home.writeFile(QStringLiteral("home/.claude/settings.json"), "{ broken");

    const ExtensionActions::Outcome outcome = ExtensionActions::switchPlugin(*plugin, scopes).result();

    EXPECT_EQ(outcome.title, QStringLiteral("Could not change formatter"));
    EXPECT_EQ(outcome.message, settings + QStringLiteral(" isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again."));
    EXPECT_EQ(outcome.tone, KelvoTone::error);
    // The bytes are compared, so even a rewrite with the same meaning would be noticed.
    EXPECT_EQ(readAll(settings), QByteArray("{ broken"));
}

// The notice says what the switch did to the file: off writes the key, on takes it out.
TEST(ExtensionActions, hooksSwitchOffThenBackOnAndSayWhatChangedInTheFile)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const CodeScope work = scopes.code.at(1);
    const QString key = QStringLiteral("hook|") + work.key + QStringLiteral("|SessionStart|0|0");
    const struct {
        ExtensionCatalog::HooksState now;
        const char *title;
        const char *message;
        bool disabledAfter;
    } steps[] = {
        {ExtensionCatalog::HooksState::enabled, "Hooks off", "Sets disableAllHooks in settings.json. Takes effect in new sessions.", true},
        {ExtensionCatalog::HooksState::disabled, "Hooks on", "Removes disableAllHooks from settings.json. Takes effect in new sessions.", false},
    };
    // The steps build on each other: the second one starts from the file the first one left.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.title);
        // Looked up anew in each step, because the switch before changed the hook's enabled state.
        const auto hook = find(ExtensionCatalog::hooks(work), key);
        ASSERT_TRUE(hook);
        // The state handed in decides the direction: enabled leads to "Hooks off", disabled to
        // "Hooks on".
        const auto outcome = ExtensionActions::switchHooks(*hook, step.now, scopes).result();
        EXPECT_EQ(outcome.title, QString::fromUtf8(step.title));
        EXPECT_EQ(outcome.message, QString::fromUtf8(step.message));
        EXPECT_EQ(ExtensionCatalog::hooksDisabled(work), step.disabledAfter);
        EXPECT_EQ(ExtensionCatalog::hooks(work).first().enabled, !step.disabledAfter);
    }
}

// Labels are names; the key tells two accounts of one name apart.
TEST(ExtensionActions, twoAccountsOfOneNameEachSwitchTheirOwnFile)
{
    KelvoTest::TestHome home;
    Profile first;
    first.id = QUuid::createUuid();
    first.name = QStringLiteral("Twin");
    first.provider = AIProvider::claudeCode;
    // A copy, so that name and provider are equal and the new id below is the only difference
    // between the two accounts.
    Profile second = first;
    second.id = QUuid::createUuid();
    const ExtensionScopes scopes = ExtensionScopes::current({first, second}, ProfileStore(AppPaths::dunlithDataFolder()));
    // The default configuration comes first in the list and is passed over; the two accounts
    // follow in the order given.
    for (const CodeScope &scope : scopes.code.mid(1)) {
        home.writeFile(scope.configDirectory + QStringLiteral("/plugins/installed_plugins.json"),
                       R"({"plugins": {"p@m": [{}]}})");
    }
    const ExtensionItem secondPlugin = ExtensionCatalog::plugins(scopes.code.at(2)).first();

    ExtensionActions::switchPlugin(secondPlugin, scopes).result();

    // An installed plugin that no settings file mentions counts as off, so this switch turned the
    // second account's plugin on. The first account shows the untouched state: still off, and
    // without a settings file.
    EXPECT_TRUE(ExtensionCatalog::plugins(scopes.code.at(2)).first().enabled);
    EXPECT_FALSE(ExtensionCatalog::plugins(scopes.code.at(1)).first().enabled);
    EXPECT_FALSE(QFileInfo::exists(scopes.code.at(1).configDirectory + QStringLiteral("/settings.json")));
}

TEST(ExtensionActions, aConfigurationNoLongerListedIsRefusedNeverReplaced)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes before = fixture.scopes();
    const CodeScope work = before.code.at(1);
    // The item comes from the old list, like one still on screen when its account is removed.
    const auto hook = ExtensionCatalog::hooks(work).first();
    // Without any profile the account's configurations drop out of the scopes, though their files
    // are still on disk.
    const ExtensionScopes after = ExtensionScopes::current({}, fixture.store());
    // Kept to show that an unknown key does not lead to the default configuration being changed in
    // its place.
    const QByteArray defaultSettings = readAll(before.code.first().configDirectory + QStringLiteral("/settings.json"));

    // Disabled is the state handed in, so a switch that went through would remove disableAllHooks.
    const auto outcome = ExtensionActions::switchHooks(hook, ExtensionCatalog::HooksState::disabled, after).result();
    EXPECT_EQ(outcome.title, QStringLiteral("Could not change SessionStart"));
    EXPECT_EQ(outcome.message, ExtensionActions::scopeGone());
    EXPECT_EQ(removalFailure(server(QStringLiteral("tracker"), ExtensionItem::claudeCode, work.key), after),
              ExtensionActions::scopeGone());
    EXPECT_EQ(removalFailure(server(QStringLiteral("weather"), ExtensionItem::claudeDesktop, before.desktop.at(1).key), after),
              ExtensionActions::scopeGone());
    // The hooks of this account were off from the start. That they still are shows that the
    // refused switch did not take the key out.
    EXPECT_TRUE(ExtensionCatalog::hooksDisabled(work));
    EXPECT_EQ(readAll(before.code.first().configDirectory + QStringLiteral("/settings.json")), defaultSettings);
    // The desktop account's server is still in its file, so the refused removal did not go by the
    // old item alone.
    EXPECT_EQ(ExtensionCatalog::desktopServers(before.desktop.at(1)).items.size(), 1);
}

// The notes come from the item's fields alone, so no home is needed. The scope is the label shown
// to the user, while the scope key does not appear.
TEST(ExtensionActions, removalNotes)
{
    ExtensionItem code = server(QStringLiteral("notes"), ExtensionItem::claudeCode, QStringLiteral("code-x"));
    code.scope = QStringLiteral("Work");
    ExtensionItem desktop = server(QStringLiteral("weather"), ExtensionItem::claudeDesktop, QStringLiteral("desktop-x"));
    desktop.scope = QStringLiteral("Personal");
    ExtensionItem skill;
    skill.kind = ExtensionKind::skill;
    // The note names the last part of the path, "pdf-tools", as this item has no name of its own.
    skill.path = QStringLiteral("/home/u/.claude/skills/pdf-tools");
    // With neither a name nor a path to show, the note falls back to "it".
    ExtensionItem pathless;
    pathless.kind = ExtensionKind::command;
    EXPECT_EQ(ExtensionActions::removalNote(code), QStringLiteral("Runs “claude mcp remove --scope user notes” for Work."));
    EXPECT_EQ(ExtensionActions::removalNote(desktop),
              QStringLiteral("Removes it from Personal's claude_desktop_config.json (a backup is kept next to it). "
                             "Restart that Claude window."));
    EXPECT_EQ(ExtensionActions::removalNote(skill), QStringLiteral("Moves pdf-tools to the Trash: you can put it back from there."));
    EXPECT_EQ(ExtensionActions::removalNote(pathless), QStringLiteral("Moves it to the Trash: you can put it back from there."));
}

TEST(ExtensionActions, removesClaudeCodeServersWithTheRealTool)
{
    KelvoTest::TestHome home;
    // These removals go through the claude tool itself, so they also check that the arguments
    // Kelvo AI passes are ones it accepts.
    linkRealClaudeTool(home);
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const CodeScope work = scopes.code.at(1);
    // One server goes into the default configuration and one into an account's, because the tool
    // has to be pointed at a different folder for each.
    claudeAdd(QStringLiteral("in-default"), std::nullopt);
    claudeAdd(QStringLiteral("in-account"), work.configDirectory);
    const QList<ExtensionItem> items = ExtensionCatalog::scan(scopes.code, scopes.desktop).items;
    const auto inDefault = find(items, QStringLiteral("mcp|code-default|in-default"));
    const auto inAccount = find(items, QStringLiteral("mcp|") + work.key + QStringLiteral("|in-account"));
    ASSERT_TRUE(inDefault && inAccount);

    EXPECT_EQ(removalFailure(*inDefault, scopes), std::nullopt);
    EXPECT_EQ(removalFailure(*inAccount, scopes), std::nullopt);

    // The tool is asked, not the catalogue, so the result does not rest on the reading code of the
    // application.
    EXPECT_NE(claudeGet(QStringLiteral("in-default"), std::nullopt), 0);
    EXPECT_NE(claudeGet(QStringLiteral("in-account"), work.configDirectory), 0);
    // A server from the fixture that nobody removed; it shows that the removal went by name.
    EXPECT_EQ(claudeGet(QStringLiteral("notes"), std::nullopt), 0) << "another server went too";
}

// Removing the memory server from the extensions takes its slash commands along, as
// disconnecting it on the MCP Servers page does: nothing is left that says it is installed.
TEST(ExtensionActions, removingTheMemoryServerRemovesItsSlashCommandsToo)
{
    KelvoTest::TestHome home;
    linkRealClaudeTool(home);
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const CodeScope work = scopes.code.at(1);
    MCPIntegration::installCode(work.configDirectory, QStringLiteral("/opt/kelvo/bin/kelvo-mcp")).waitForFinished();
    const QString commands = MCPIntegration::commandsDirectory(work.configDirectory);
    // Makes sure the commands were there to begin with. Otherwise the check at the end would pass
    // without anything having been removed.
    ASSERT_TRUE(QFileInfo::exists(commands + QStringLiteral("/setup.md")));
    const auto memoryServer =
        find(ExtensionCatalog::scan(scopes.code, scopes.desktop).items, QStringLiteral("mcp|") + work.key + QStringLiteral("|kelvo-ai"));
    ASSERT_TRUE(memoryServer);

    EXPECT_EQ(removalFailure(*memoryServer, scopes), std::nullopt);

    EXPECT_NE(claudeGet(QStringLiteral("kelvo-ai"), work.configDirectory), 0);
    for (const char *file : {"setup.md", "set.md"})
        EXPECT_FALSE(QFileInfo::exists(commands + u'/' + QLatin1String(file))) << file;
}

TEST(ExtensionActions, aFailingToolIsReportedWithItsStandardErrorAndOneArgumentPerName)
{
    KelvoTest::TestHome home;
    const QString argsFile = home.path() + QStringLiteral("/args");
    // A script takes the tool's place. It writes each argument in brackets, so a name with a space
    // shows as one argument or as two, then adds CLAUDE_CONFIG_DIR or the word "unset". Its error
    // text holds the byte 0xFF, which is not UTF-8, and it exits with 1.
    makeExecutable(home.writeFile(QStringLiteral("home/.local/bin/claude"),
                                  "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$ARGS_FILE\"\n"
                                  "printf '%s' \"${CLAUDE_CONFIG_DIR-unset}\" >> \"$ARGS_FILE\"\n"
                                  "printf 'No MCP server named \\342\\200\\234x\\342\\200\\235 \\377found\\n' >&2\nexit 1\n"));
    // The script learns where to write from the environment, which the tool inherits from this
    // process.
    qputenv("ARGS_FILE", argsFile.toUtf8());
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const QByteArray claudeJson = readAll(scopes.code.first().claudeJSON);

    const auto failure = removalFailure(server(QStringLiteral("my notes"), ExtensionItem::claudeCode,
                                               scopes.code.at(1).key), scopes);
    // Read before the next removal, because the script starts the file afresh on each call.
    const QByteArray accountArgs = readAll(argsFile);
    const auto defaultFailure = removalFailure(server(QStringLiteral("notes"), ExtensionItem::claudeCode,
                                                      QStringLiteral("code-default")), scopes);
    qunsetenv("ARGS_FILE");

    // The tool's own words reach the user, with the quotation marks decoded as UTF-8 and the
    // invalid byte shown as U+FFFD.
    EXPECT_EQ(failure, QString::fromUtf8("No MCP server named \u201Cx\u201D \uFFFDfound\n"));
    // The name stays in one pair of brackets, and the account's folder arrives through the
    // variable. For the default configuration further down the variable must not be set at all.
    EXPECT_EQ(accountArgs, "[mcp][remove][--scope][user][my notes]" + scopes.code.at(1).configDirectory.toUtf8());
    EXPECT_TRUE(defaultFailure.has_value());
    EXPECT_EQ(readAll(argsFile), QByteArray("[mcp][remove][--scope][user][notes]unset"));
    // When the tool fails, the removal does not edit the file in its place.
    EXPECT_EQ(readAll(scopes.code.first().claudeJSON), claudeJson);
}

TEST(ExtensionActions, skillsGoToTheTrashAndALinkMovesAsALink)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const CodeScope scope = CodeScope::defaultScope();
    const QString target = home.writeFile(QStringLiteral("shared-skills/linked/SKILL.md"), "---\nname: linked\n---\n");
    // The skill is a link in the skills folder to a folder elsewhere in the home, as for skills
    // shared between tools.
    ASSERT_TRUE(QFile::link(QFileInfo(target).absolutePath(), scope.configDirectory + QStringLiteral("/skills/linked")));
    const QList<ExtensionItem> skills = ExtensionCatalog::skills(scope);
    const auto pdf = find(skills, QStringLiteral("skill|code-default|pdf-tools"));
    const auto linked = find(skills, QStringLiteral("skill|code-default|linked"));
    ASSERT_TRUE(pdf && linked);

    EXPECT_EQ(removalFailure(*pdf, fixture.scopes()), std::nullopt);
    EXPECT_EQ(removalFailure(*linked, fixture.scopes()), std::nullopt);

    // Trashed items lie in the "files" folder of the Trash under their own names.
    const QString trash = AppPaths::trashFolder() + QStringLiteral("/files/");
    EXPECT_FALSE(QFileInfo::exists(*pdf->path));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("pdf-tools/SKILL.md")));
    // Asks about the link itself, because exists() would follow it and answer for the target.
    EXPECT_FALSE(QFileInfo(*linked->path).isSymLink());
    EXPECT_TRUE(QFileInfo(trash + QStringLiteral("linked")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target)) << "the link's target went with it";
}

TEST(ExtensionActions, desktopServers)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const DesktopScope personal = scopes.desktop.at(1);
    const auto weather = ExtensionCatalog::desktopServers(personal).items.first();
    // Kept for the comparison with the backup, which must hold exactly these bytes.
    const QByteArray before = readAll(personal.configFile);

    EXPECT_EQ(removalFailure(weather, scopes), std::nullopt);
    EXPECT_TRUE(ExtensionCatalog::desktopServers(personal).items.isEmpty());
    EXPECT_EQ(readAll(personal.configFile + QStringLiteral(".kelvoai-backup")), before);

    // An empty array is valid JSON, but not the object such a file has to be. It is refused with
    // the same message and left as it is.
    const QString main = home.writeFile(QStringLiteral("home/.config/Claude/claude_desktop_config.json"), "[]");
    const auto failure = removalFailure(server(QStringLiteral("filesystem"), ExtensionItem::claudeDesktop,
                                               QStringLiteral("desktop-main")), scopes);
    EXPECT_EQ(failure, main + QStringLiteral(" isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again."));
    EXPECT_EQ(readAll(main), QByteArray("[]"));
}

// A server whose name is not valid Unicode (a byte that is not UTF-8, an escaped surrogate
// without its partner) is listed as the Claude programs read it, and removing it removes the
// key as it is written in the file: every key that reads as that name, since JavaScript would
// otherwise still find one of them.
TEST(ExtensionActions, aDesktopServerWhoseNameIsNotUnicodeIsRemovedAsWritten)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const DesktopScope personal = scopes.desktop.at(1);
    // The bytes 0xFF and 0xFE are both invalid in UTF-8 and both read as U+FFFD, so the file holds
    // two different keys that read as one name. The third key is a surrogate without its partner,
    // written as a JSON escape.
    home.writeFile(personal.configFile.mid(home.path().size() + 1),
                   "{\"mcpServers\": {\"a\xff\": {\"command\": \"/first\"}, \"\\ud800\": {\"command\": \"/lone\"}, "
                   "\"a\xfe\": {\"command\": \"/second\"}, \"keep\": {\"command\": \"/keep\"}}}");
    // Reads the file again at each call, so the same check works before and after a removal.
    const auto names = [&] {
        QStringList names;
        for (const ExtensionItem &item : ExtensionCatalog::desktopServers(personal).items)
            names.append(item.name);
        return names;
    };
    const QString replaced = QStringLiteral("a\uFFFD");
    const QString lone(1, QChar(0xD800));
    const QList<ExtensionItem> listed = ExtensionCatalog::desktopServers(personal).items;
    // Four keys give three servers, since the two that read alike are listed once.
    ASSERT_EQ(names(), (QStringList {replaced, QStringLiteral("keep"), lone}));
    // Of two keys that read alike, the one written last is the one the client uses.
    EXPECT_EQ(listed.first().details.at(1).value, QStringLiteral("/second"));

    // Both keys have to go: if one of them stayed, the name would still be in the list below.
    EXPECT_EQ(removalFailure(listed.first(), scopes), std::nullopt);
    EXPECT_EQ(names(), (QStringList {QStringLiteral("keep"), lone}));
    // This item is from the list read before the first removal. It still works, because the server
    // is looked up by its name in the file as it is now.
    EXPECT_EQ(removalFailure(listed.last(), scopes), std::nullopt);
    EXPECT_EQ(names(), QStringList {QStringLiteral("keep")});
    // The file is written anew with four spaces of indentation and a newline at the end, and the
    // server that was kept is unchanged.
    EXPECT_EQ(readAll(personal.configFile),
              QByteArray("{\n    \"mcpServers\": {\n        \"keep\": {\n            \"command\": \"/keep\"\n        }\n    }\n}\n"));
}

// A removal that finds the file broken says so, and from then on the list agrees: it no
// longer shows what the file held before, as it would for a save caught in the middle.
TEST(ExtensionActions, aFileTheRemovalFindsBrokenListsNoServerAtOnce)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const DesktopScope personal = scopes.desktop.at(1);
    // This reading matters beyond supplying the item: the catalogue has now seen the file whole
    // and could fall back on that.
    const QList<ExtensionItem> listed = ExtensionCatalog::desktopServers(personal).items;
    ASSERT_FALSE(listed.isEmpty());
    // The text breaks off in the middle of a key, like a save that has only got halfway.
    ASSERT_TRUE(KelvoTest::rewriteInPlace(personal.configFile, R"({"mcpServers": {"weather": {"comm)"));

    EXPECT_EQ(removalFailure(listed.first(), scopes),
              personal.configFile + QStringLiteral(" isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again."));
    // Had the removal not reported the file as broken, the server read earlier could still be
    // listed here.
    EXPECT_EQ(ExtensionCatalog::desktopServers(personal).items, QList<ExtensionItem> {});
}

// The claude tool is given a server's name as an argument, which cannot hold an escaped
// surrogate without its partner: such a server is not removed in its stead, and the page says
// why, without asking the tool for another name.
TEST(ExtensionActions, aClaudeCodeServerWhoseNameIsNotUnicodeSaysWhyItIsNotRemoved)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    // The item is made by hand, with a name that is one high surrogate and nothing else.
    ExtensionItem lone = server(QString(1, QChar(0xD800)), ExtensionItem::claudeCode, QStringLiteral("code-default"));
    // server() leaves the path empty; it is set here because the message tells the user which file
    // to edit.
    lone.path = scopes.code.first().claudeJSON;

    EXPECT_EQ(removalFailure(lone, scopes),
              QStringLiteral("The claude tool can't be given the name of this server: it isn't valid Unicode. "
                             "Rename or remove it in ~/.claude.json yourself."));
}
