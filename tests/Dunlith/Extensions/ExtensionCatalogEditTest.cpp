/*
 * Runs single edits of Claude's JSON configuration through ExtensionCatalog and compares the file
 * and its backup byte for byte. Each case gets a fresh TestHome, writes the starting file, makes
 * the edit and reads both files back. Together the tests pin down the order an edit keeps: parse
 * and refuse first, stop if nothing would change, put the old bytes in the backup, and only then
 * write the new text. They also fix the layout of that text and what happens to links and file
 * modes.
 */
#include "Extensions/ExtensionCatalog.h"

#include "Common/FailureOf.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "KelvoCore/KelvoStoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using KelvoTest::failureOf;
using KelvoTest::readAll;
using KelvoTest::unixMode;

namespace {

// Starts with a space because the tests put the file's path directly in front of it.
const QString invalidMessage =
    QStringLiteral(" isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again.");

QString settings(const CodeScope &scope) { return scope.configDirectory + QStringLiteral("/settings.json"); }
// Appended to the whole name, so settings.json gives settings.json.kelvoai-backup in the same
// folder. For a link, that is the link's folder and not the target's.
QString backupOf(const QString &path) { return path + QStringLiteral(".kelvoai-backup"); }

} // namespace

TEST(ExtensionCatalogEdit, refusesWhatIsNotAJsonObjectByteForByte)
{
    // Empty, cut off, an array, a trailing comma and a bare string. The array and the string are
    // well-formed JSON but not objects, and they get the same message as the broken ones.
    const char *const contents[] = {"", "{\"hooks\": {", "[1, 2]", "{\"a\": 1,}", "\"text\""};
    for (const char *content : contents) {
        KelvoTest::TestHome home;
        const CodeScope scope = CodeScope::defaultScope();
        const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), content);
        // With a backup already in place, the last check shows that a refused edit doesn't
        // overwrite the previous good copy.
        home.writeFile(QStringLiteral("home/.claude/settings.json.kelvoai-backup"), "old backup");

        const auto failure = failureOf([&] {
            ExtensionCatalog::setPlugin(QStringLiteral("p@m"), ExtensionCatalog::PluginState::disabled, scope);
        });

        EXPECT_EQ(failure, file + invalidMessage) << content;
        EXPECT_EQ(readAll(file), QByteArray(content));
        EXPECT_EQ(readAll(backupOf(file)), QByteArray("old backup"));
    }
}

TEST(ExtensionCatalogEdit, theBackupHoldsTheFileBeforeTheLatestEdit)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    const QByteArray original = R"({"model": "opus", "env": {"PATH_EXTRA": "/opt/bin"}})";
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), original);

    ExtensionCatalog::setPlugin(QStringLiteral("a@m"), ExtensionCatalog::PluginState::enabled, scope);
    // Read between the two edits, because the second edit replaces the backup with exactly these
    // bytes and the original text is then in neither file.
    const QByteArray afterFirst = readAll(file);
    EXPECT_EQ(readAll(backupOf(file)), original);
    ExtensionCatalog::setPlugin(QStringLiteral("a@m"), ExtensionCatalog::PluginState::disabled, scope);

    EXPECT_EQ(readAll(backupOf(file)), afterFirst);
    // The rewrite sorts keys by name, indents by four spaces and ends with a newline: "model"
    // stood first in the original and comes last here.
    EXPECT_EQ(readAll(file), QByteArray("{\n"
                                        "    \"enabledPlugins\": {\n"
                                        "        \"a@m\": false\n"
                                        "    },\n"
                                        "    \"env\": {\n"
                                        "        \"PATH_EXTRA\": \"/opt/bin\"\n"
                                        "    },\n"
                                        "    \"model\": \"opus\"\n"
                                        "}\n"));
}

TEST(ExtensionCatalogEdit, enabledPluginsOfAnotherShapeIsReplaced)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    // An array has no place for a plugin's on or off value, so an object takes its place. The
    // entry "x" survives only in the backup.
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), R"({"enabledPlugins": ["x"]})");

    ExtensionCatalog::setPlugin(QStringLiteral("p@m"), ExtensionCatalog::PluginState::disabled, scope);

    EXPECT_EQ(readAll(file), QByteArray("{\n    \"enabledPlugins\": {\n        \"p@m\": false\n    }\n}\n"));
    EXPECT_EQ(readAll(backupOf(file)), QByteArray(R"({"enabledPlugins": ["x"]})"));
}

TEST(ExtensionCatalogEdit, hooksOffOnAMissingFolderCreatesItWithoutBackup)
{
    KelvoTest::TestHome home;
    // Built by hand so that its folder doesn't exist yet: both new and claude-code have to be
    // created before settings.json can be written.
    const CodeScope scope {QStringLiteral("code-x"), QStringLiteral("X"), home.path() + QStringLiteral("/new/claude-code"),
                           home.path() + QStringLiteral("/new/claude-code/.claude.json")};

    ExtensionCatalog::setHooksDisabled(ExtensionCatalog::HooksState::disabled, scope);

    EXPECT_EQ(readAll(settings(scope)), QByteArray("{\n    \"disableAllHooks\": true\n}\n"));
    // There was no earlier file, so there is nothing to keep a copy of.
    EXPECT_FALSE(QFileInfo::exists(backupOf(settings(scope))));
    EXPECT_TRUE(ExtensionCatalog::hooksDisabled(scope));
}

TEST(ExtensionCatalogEdit, hooksBackOnRemovesTheKeyAndKeepsEveryValue)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    // Keys are out of order at both levels, and the expected text sorts both, while the array
    // keeps its element order: 1, then the object. Turning hooks on removes "disableAllHooks"
    // instead of setting it to false, and the null value of "a" must not be taken for a missing
    // key.
    const QByteArray original = R"({"z": [1, {"b": 2, "a": "x/y"}], "disableAllHooks": true, "a": null})";
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), original);

    ExtensionCatalog::setHooksDisabled(ExtensionCatalog::HooksState::enabled, scope);

    EXPECT_FALSE(ExtensionCatalog::hooksDisabled(scope));
    EXPECT_EQ(readAll(file), QByteArray("{\n"
                                        "    \"a\": null,\n"
                                        "    \"z\": [\n"
                                        "        1,\n"
                                        "        {\n"
                                        "            \"a\": \"x/y\",\n"
                                        "            \"b\": 2\n"
                                        "        }\n"
                                        "    ]\n"
                                        "}\n"));
    EXPECT_EQ(readAll(backupOf(file)), original);
}

TEST(ExtensionCatalogEdit, hooksDisabledReadsOnlyABooleanTrue)
{
    struct Case { const char *json; bool disabled; };
    // The string "true" and the number 1 don't count as true. Text that an edit would refuse, such
    // as the trailing comma or the empty file, reads as false here without an error.
    const Case cases[] = {{R"({"disableAllHooks": true})", true}, {R"({"disableAllHooks": false})", false},
                          {R"({"disableAllHooks": "true"})", false}, {R"({"disableAllHooks": 1})", false},
                          {R"({"disableAllHooks": true,})", false}, {"", false}};
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        home.writeFile(QStringLiteral("home/.claude/settings.json"), c.json);
        EXPECT_EQ(ExtensionCatalog::hooksDisabled(CodeScope::defaultScope()), c.disabled) << c.json;
    }
}

// An edit that changes nothing writes nothing: the file keeps its bytes, however they are
// laid out, and no backup appears.
TEST(ExtensionCatalogEdit, anEditThatChangesNothingLeavesTheFileByteIdentical)
{
    using Catalog = ExtensionCatalog;
    // An edit receives both the path and the scope, since removeDesktopServer() takes a file while
    // the hook and plugin calls find theirs through the scope.
    struct Case { const char *what; QByteArray file; std::function<void(const QString &, const CodeScope &)> edit; };
    // The texts are all on one line, unlike the indented layout an edit writes, so even a rewrite
    // with equal values would show as changed bytes.
    const Case cases[] = {
        {"removing a server from a file without servers", R"({"globalShortcut": "Ctrl+Space"})",
         [](const QString &file, const CodeScope &) {
             EXPECT_EQ(Catalog::removeDesktopServer(QStringLiteral("notes"), file), Catalog::Edited::unchanged);
         }},
        {"removing a server that is not there", R"({"mcpServers":{"other":{"command":"x"}}})",
         [](const QString &file, const CodeScope &) {
             EXPECT_EQ(Catalog::removeDesktopServer(QStringLiteral("notes"), file), Catalog::Edited::unchanged);
         }},
        {"hooks back on when they are on", R"({"model":"opus"})",
         [](const QString &, const CodeScope &scope) { Catalog::setHooksDisabled(Catalog::HooksState::enabled, scope); }},
        {"hooks off when they are off", R"({"disableAllHooks": true})",
         [](const QString &, const CodeScope &scope) { Catalog::setHooksDisabled(Catalog::HooksState::disabled, scope); }},
        {"a plugin on that is on", R"({"enabledPlugins": {"p@m": true}})",
         [](const QString &, const CodeScope &scope) {
             Catalog::setPlugin(QStringLiteral("p@m"), Catalog::PluginState::enabled, scope);
         }},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        const CodeScope scope = CodeScope::defaultScope();
        // The desktop cases use this path too; removeDesktopServer() works on whatever file it is
        // given.
        const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), c.file);

        c.edit(file, scope);

        EXPECT_EQ(readAll(file), c.file) << c.what;
        EXPECT_FALSE(QFileInfo::exists(backupOf(file))) << c.what;
    }
}

TEST(ExtensionCatalogEdit, removingADesktopServerKeepsTheOthers)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(
        QStringLiteral("config.json"),
        R"({"mcpServers": {"notes": {"command": "/usr/bin/notes"}, "kelvo-ai": {"command": "/opt/k", "args": []}}})");

    ExtensionCatalog::removeDesktopServer(QStringLiteral("notes"), file);

    // An empty array is written over two lines, the closing bracket on its own line, as "args"
    // shows.
    EXPECT_EQ(readAll(file), QByteArray("{\n    \"mcpServers\": {\n        \"kelvo-ai\": {\n            \"args\": [\n"
                                        "            ],\n            \"command\": \"/opt/k\"\n        }\n    }\n}\n"));
}

// settings.json holds keys under `env`: the rewrite keeps the file's mode, and the backup is
// its owner's alone, whatever the file's mode. A file that only its folder keeps from others
// (a link into a private dotfiles folder) may be 0644; the backup beside the link is not.
TEST(ExtensionCatalogEdit, keepsTheModeOfTheFileAndGivesTheBackupToItsOwnerAlone)
{
    enum class Where { inPlace, behindALinkIntoAPrivateFolder };
    struct Case { const char *what; Where where; int mode; };
    const Case cases[] = {
        {"a 0600 file", Where::inPlace, 0600},
        {"a 0644 file in a 0700 folder, linked", Where::behindALinkIntoAPrivateFolder, 0644},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KelvoTest::TestHome home;
        const CodeScope scope = CodeScope::defaultScope();
        const QByteArray text = R"({"env": {"KEY": "secret"}})";
        // From here on, file is where the bytes really are and settings(scope) is the path the
        // edit opens. They differ only in the linked case, where the mode is checked on the target
        // and the backup beside the link.
        QString file = settings(scope);
        if (c.where == Where::inPlace) {
            home.writeFile(QStringLiteral("home/.claude/settings.json"), text);
        } else {
            file = home.writeFile(QStringLiteral("private/claude-settings.json"), text);
            // Qt's permission flags use one hex digit each for owner, current user, group and
            // others, so 0x7000 is 0700. Below, 0x6000 is 0600, and 0x6444 is 0644.
            ASSERT_TRUE(QFile::setPermissions(home.path() + QStringLiteral("/private"), QFileDevice::Permissions(0x7000)));
            // In this branch no file has been written into the configuration folder, so it must be
            // made before a link can be put there.
            ASSERT_TRUE(QDir().mkpath(scope.configDirectory));
            ASSERT_TRUE(QFile::link(file, settings(scope)));
        }
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions(c.mode == 0600 ? 0x6000 : 0x6444)));
        // A backup left over at 0644 with other contents: the edit must end with 0600 and the new
        // text, not reuse the old file's mode.
        home.writeFile(QStringLiteral("home/.claude/settings.json.kelvoai-backup"), "wide old backup");
        QFile::setPermissions(backupOf(settings(scope)), QFileDevice::Permissions(0x6644));

        ExtensionCatalog::setHooksDisabled(ExtensionCatalog::HooksState::disabled, scope);

        EXPECT_EQ(unixMode(file), c.mode);
        EXPECT_EQ(unixMode(backupOf(settings(scope))), 0600);
        EXPECT_EQ(readAll(backupOf(settings(scope))), text);
    }
}

TEST(ExtensionCatalogEdit, writesThroughASymbolicLink)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    const QString real = home.writeFile(QStringLiteral("dotfiles/claude-settings.json"), R"({"model": "opus"})");
    ASSERT_TRUE(QDir().mkpath(scope.configDirectory));
    ASSERT_TRUE(QFile::link(real, settings(scope)));

    ExtensionCatalog::setHooksDisabled(ExtensionCatalog::HooksState::disabled, scope);

    // Renaming a new file over settings(scope) would have replaced the link with a plain file and
    // left the target with the old text.
    EXPECT_TRUE(QFileInfo(settings(scope)).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("{\n    \"disableAllHooks\": true,\n    \"model\": \"opus\"\n}\n"));
    // The backup is a real file holding the target's old bytes, not a second link to the target,
    // which would show the new text.
    EXPECT_FALSE(QFileInfo(backupOf(settings(scope))).isSymLink());
    EXPECT_EQ(readAll(backupOf(settings(scope))), QByteArray(R"({"model": "opus"})"));
}

TEST(ExtensionCatalogEdit, aBackupThatCannotBeReplacedStopsTheEdit)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), R"({"a": 1})");
    // Writing a file below the backup's path turns that path into a folder with something in it,
    // which a backup file can't replace.
    home.writeFile(QStringLiteral("home/.claude/settings.json.kelvoai-backup/keep"), "a folder in the way");

    EXPECT_TRUE(failureOf([&] { ExtensionCatalog::setHooksDisabled(ExtensionCatalog::HooksState::disabled, scope); }));
    // The backup comes before the write, so when it fails the settings still hold their old bytes.
    EXPECT_EQ(readAll(file), QByteArray(R"({"a": 1})"));
}
