// Claude's configuration files as other programs and users leave them: saved by another
// program in the middle of an edit, hard-linked, owned by someone else, carrying extended
// attributes, read-only, with numbers Qt cannot hold.
#include "Extensions/ExtensionActions.h"
#include "Extensions/ExtensionCatalog.h"

#include "ClaudeConfig/GuardedJsonEdit.h"
#include "Common/FailureOf.h"
#include "Common/QtPrinters.h"
#include "Common/SpecialFiles.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Common/Unprivileged.h"
#include "KelvoCore/KelvoStoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using KelvoTest::failureOf;
using KelvoTest::readAll;

namespace {

using Changed = GuardedJsonEdit::Changed;

constexpr GuardedJsonEdit::Backup catalogueBackup = GuardedJsonEdit::Backup::keep;

QString backupOf(const QString &path) { return path + QStringLiteral(".kelvoai-backup"); }

void hooksOff() { ExtensionCatalog::setHooksDisabled(ExtensionCatalog::HooksState::disabled, CodeScope::defaultScope()); }

void overwrite(const QString &path, const QByteArray &bytes) { ASSERT_TRUE(KelvoTest::rewriteInPlace(path, bytes)); }

// How Claude Code saves its files: a new file renamed over the old one.
void saveByRenaming(const QString &path, const QByteArray &bytes)
{
    const QString fresh = path + QStringLiteral(".tmp-other");
    overwrite(fresh, bytes);
    ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
}

struct stat statOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

QByteArray attribute(const QString &path, const char *name)
{
    QByteArray value(256, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return size < 0 ? QByteArray() : value.left(size);
}

const QByteArray hooksOffText = "{\n    \"disableAllHooks\": true,\n    \"model\": \"opus\"\n}\n";

} // namespace

// Another program saves the file once the edit's new text is on disk, right before the edit
// looks at the file a last time and renames its own over it: the edit sees the save, reads
// the file again and applies itself to what the other program wrote, and the backup holds
// that, the file as it was just before the edit replaced it. Nothing else is left beside it.
TEST(ExtensionCatalogHostileFiles, aSaveByAnotherProgramJustBeforeTheRenameIsKept)
{
    enum class Links { one, two };
    struct Case { const char *how; void (*save)(const QString &, const QByteArray &); Links links; };
    const Case cases[] = {{"renamed over", saveByRenaming, Links::one},
                          {"rewritten in place", overwrite, Links::one},
                          {"rewritten in place, hard-linked", overwrite, Links::two}};
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), R"({"model": "opus"})");
        if (c.links == Links::two) {
            const QByteArray other = QFile::encodeName(home.path() + QStringLiteral("/dotfiles-settings.json"));
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), other.constData()), 0);
        }
        const QByteArray theirs = R"({"model": "sonnet", "env": {"A": "1"}})";
        int replacing = 0;
        const GuardedJsonEdit edit(catalogueBackup, {.beforeReplace = [&] {
                                                         if (replacing++ == 0)
                                                             c.save(file, theirs);
                                                     }});

        edit.apply(file, [](ExactJson &settings) {
            settings.setMember(QStringLiteral("disableAllHooks"), ExactJson::boolean(true));
            return Changed::yes;
        });

        EXPECT_EQ(readAll(file), QByteArray("{\n    \"disableAllHooks\": true,\n    \"env\": {\n        \"A\": \"1\"\n"
                                            "    },\n    \"model\": \"sonnet\"\n}\n"))
            << c.how;
        EXPECT_EQ(readAll(backupOf(file)), theirs) << c.how;
        EXPECT_EQ(replacing, 2) << c.how;
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({QStringLiteral("settings.json"), QStringLiteral("settings.json.kelvoai-backup")}))
            << c.how;
    }
}

TEST(ExtensionCatalogHostileFiles, aFileThatKeepsChangingIsLeftAsTheOtherProgramWroteIt)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), "{}");
    int saves = 0;
    const GuardedJsonEdit edit(catalogueBackup, {.beforeReplace = [&] {
                                                     saveByRenaming(file, "{\"save\": " + QByteArray::number(++saves) + "}");
                                                 },
                                                 .retryPause = [] {}});

    const auto failure = failureOf([&] {
        edit.apply(file, [](ExactJson &) { return Changed::yes; });
    });

    EXPECT_EQ(failure, file + QStringLiteral(" kept changing while Kelvo AI was editing it, so Kelvo AI left it "
                                             "untouched. Try again in a moment."));
    EXPECT_EQ(saves, GuardedJsonEdit::attempts);
    EXPECT_EQ(readAll(file), "{\"save\": " + QByteArray::number(saves) + "}");
}

// A file caught half written by another program is read again once before it is judged.
TEST(ExtensionCatalogHostileFiles, aFileChangingWhileReadIsReadAgain)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), R"({"model": "op)");
    int reads = 0;
    const GuardedJsonEdit edit(catalogueBackup, {.afterRead = [&] {
                                                     if (reads++ == 0)
                                                         overwrite(file, R"({"model": "opus"})");
                                                 }});

    edit.apply(file, [](ExactJson &settings) {
        settings.setMember(QStringLiteral("disableAllHooks"), ExactJson::boolean(true));
        return Changed::yes;
    });

    EXPECT_EQ(reads, 2);
    EXPECT_EQ(readAll(file), hooksOffText);
    EXPECT_EQ(readAll(backupOf(file)), QByteArray(R"({"model": "opus"})"));
}

// Every value the edit does not touch keeps its text: numbers Qt would round or respell,
// numbers beyond a double, and the escapes of strings.
TEST(ExtensionCatalogHostileFiles, valuesTheEditDoesNotTouchKeepTheirText)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(
        QStringLiteral("home/.claude/settings.json"),
        R"({"big": 18446744073709551617, "one": 1.0, "e": 1E5, "price": 2.50, "zero": -0.0, "huge": 1e400,)"
        R"( "tiny": 1e-400, "text": "caf\u00e9 \/ \"q\"", "list": [1.10, {"x": 0.1e1}], "t": true, "n": null})");

    hooksOff();

    EXPECT_EQ(readAll(file), QByteArray("{\n"
                                        "    \"big\": 18446744073709551617,\n"
                                        "    \"disableAllHooks\": true,\n"
                                        "    \"e\": 1E5,\n"
                                        "    \"huge\": 1e400,\n"
                                        "    \"list\": [\n"
                                        "        1.10,\n"
                                        "        {\n"
                                        "            \"x\": 0.1e1\n"
                                        "        }\n"
                                        "    ],\n"
                                        "    \"n\": null,\n"
                                        "    \"one\": 1.0,\n"
                                        "    \"price\": 2.50,\n"
                                        "    \"t\": true,\n"
                                        "    \"text\": \"caf\\u00e9 \\/ \\\"q\\\"\",\n"
                                        "    \"tiny\": 1e-400,\n"
                                        "    \"zero\": -0.0\n"
                                        "}\n"));
    EXPECT_TRUE(ExtensionCatalog::hooksDisabled(CodeScope::defaultScope()));
}

TEST(ExtensionCatalogHostileFiles, nestingTooDeepIsNamedAndLeftUntouched)
{
    KelvoTest::TestHome home;
    const QByteArray deep = "{\"a\": " + QByteArray(1100, '[') + QByteArray(1100, ']') + "}";
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), deep);

    EXPECT_EQ(failureOf(hooksOff),
              file + QStringLiteral(" nests its values more than 1024 levels deep, so Kelvo AI left it untouched."));
    EXPECT_EQ(readAll(file), deep);
    EXPECT_FALSE(QFileInfo::exists(backupOf(file)));
}

// A file with a second name elsewhere (a dotfiles folder) is changed under both names.
TEST(ExtensionCatalogHostileFiles, aHardLinkedFileIsEditedInPlace)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), R"({"model": "opus"})");
    const QString other = home.path() + QStringLiteral("/dotfiles-settings.json");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    const ino_t inode = statOf(file).st_ino;

    hooksOff();

    EXPECT_EQ(readAll(other), hooksOffText);
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(statOf(file).st_nlink, 2u);
    EXPECT_EQ(readAll(backupOf(file)), QByteArray(R"({"model": "opus"})"));
}

// The owner and group stay: root gives the new file to its owner; a user who may write the
// file but not give it away writes into it.
TEST(ExtensionCatalogHostileFiles, theOwnerAndGroupStay)
{
    const auto other = KelvoTest::otherUser();
    if (!other)
        GTEST_SKIP() << "only root can give a file to another user";
    enum class Editor { root, unprivileged };
    for (const Editor editor : {Editor::root, Editor::unprivileged}) {
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), R"({"model": "opus"})");
        const QString folder = QFileInfo(file).absolutePath();
        // Root's file, writable by all, for the unprivileged editor; the other user's for root.
        const auto [owner, group] = editor == Editor::root ? std::pair(other->uid, other->gid) : std::pair(0u, 0u);
        ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), other->uid, other->gid), 0);
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), owner, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);

        {
            std::optional<KelvoTest::ActingUnprivileged> acting;
            if (editor == Editor::unprivileged)
                acting.emplace();
            hooksOff();
        }

        EXPECT_EQ(statOf(file).st_uid, owner);
        EXPECT_EQ(statOf(file).st_gid, group);
        EXPECT_EQ(statOf(file).st_mode & 07777, 0666u);
        EXPECT_EQ(readAll(file), hooksOffText);
    }
}

TEST(ExtensionCatalogHostileFiles, extendedAttributesAndAccessListsStay)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), R"({"model": "opus"})");
    const QByteArray path = QFile::encodeName(file);
    ASSERT_EQ(::setxattr(path.constData(), "user.origin", "dotfiles", 8, 0), 0);
    const QByteArray accessList = KelvoTest::accessListLettingAnotherUserRead();
    ASSERT_EQ(::setxattr(path.constData(), "system.posix_acl_access", accessList.constData(), accessList.size(), 0), 0);

    hooksOff();

    EXPECT_EQ(readAll(file), hooksOffText);
    EXPECT_EQ(attribute(file, "user.origin"), QByteArray("dotfiles"));
    EXPECT_EQ(attribute(file, "system.posix_acl_access"), accessList);
    EXPECT_EQ(statOf(backupOf(file)).st_mode & 0777, 0600u) << "the copy is no more readable than the file";
}

// A file or folder the user made read-only, also at the end of a link from a folder that
// is writable, is refused in one sentence that names the file once and says what is
// read-only, and nothing is left behind: no backup beside the link either.
TEST(ExtensionCatalogHostileFiles, aReadOnlyFileOrFolderIsNamedOnce)
{
    enum class Place { direct, throughLink };
    struct Case { const char *what; mode_t fileMode; mode_t folderMode; Place place; };
    const Case cases[] = {{"read-only file", 0444, 0755, Place::direct},
                          {"read-only folder", 0644, 0555, Place::direct},
                          {"link into a read-only folder", 0644, 0555, Place::throughLink}};
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        const QByteArray original = R"({"model": "opus"})";
        const QString file = home.path() + QStringLiteral("/home/.claude/settings.json");
        const QString real = c.place == Place::direct
                                 ? home.writeFile(QStringLiteral("home/.claude/settings.json"), original)
                                 : home.writeFile(QStringLiteral("home/dotfiles/settings.json"), original);
        const QString linkFolder = QFileInfo(file).absolutePath();
        const QString folder = QFileInfo(real).absolutePath();
        ASSERT_TRUE(QDir().mkpath(linkFolder));
        if (c.place == Place::throughLink) {
            ASSERT_TRUE(QFile::link(real, file));
        }
        if (const auto other = KelvoTest::otherUser()) {
            ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
            for (const QString &owned : {linkFolder, folder, real}) {
                ASSERT_EQ(::chown(QFile::encodeName(owned).constData(), other->uid, other->gid), 0);
            }
        }
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);

        std::optional<QString> failure;
        {
            const KelvoTest::ActingUnprivileged acting;
            failure = failureOf(hooksOff);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);

        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->count(file), 1) << failure->toStdString();
        EXPECT_FALSE(failure->contains(QStringLiteral("kelvoai-backup"))) << failure->toStdString();
        const QString readOnly = c.fileMode == 0444 ? QStringLiteral("the file is read-only")
                                                    : QStringLiteral("the folder %1 is read-only").arg(folder);
        EXPECT_EQ(*failure, QStringLiteral("Couldn't write %1: %2").arg(file, readOnly));
        EXPECT_EQ(readAll(real), original) << c.what;
        for (const QString &place : {linkFolder, folder}) {
            EXPECT_EQ(QDir(place).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      QStringList {QStringLiteral("settings.json")})
                << c.what << " in " << place.toStdString();
        }
    }
}

// While Claude Code rewrites ~/.claude.json in place, a scan that catches it empty or half
// written lists the servers the file held last rather than none.
TEST(ExtensionCatalogHostileFiles, theServersOfAFileCaughtMidSaveAreTheLastOnesRead)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    const QString file = home.writeFile(QStringLiteral("home/.claude.json"),
                                        R"({"projects": {}, "mcpServers": {"notes": {"command": "notes"}}})");
    const auto names = [&scope] {
        QStringList listed;
        for (const ExtensionItem &item : ExtensionCatalog::codeServers(scope).items)
            listed.append(item.name);
        return listed;
    };
    ASSERT_EQ(names(), QStringList {QStringLiteral("notes")});

    for (const QByteArray &caught : {QByteArray(), QByteArray(R"({"projects": {}, "mcpSer)")}) {
        overwrite(file, caught);
        EXPECT_EQ(names(), QStringList {QStringLiteral("notes")}) << caught.constData();
    }
}

// Removing a Claude Desktop server that is no longer in the file is not reported as done.
TEST(ExtensionCatalogHostileFiles, removingAServerThatIsGoneRemovesNothing)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(QStringLiteral("config.json"), R"({"mcpServers": {"other": {"command": "x"}}})");

    EXPECT_EQ(ExtensionCatalog::removeDesktopServer(QStringLiteral("notes"), file), ExtensionCatalog::Edited::unchanged);
    EXPECT_EQ(ExtensionCatalog::removeDesktopServer(QStringLiteral("other"), file), ExtensionCatalog::Edited::changed);
}

// What a hostile home puts where Claude's files are expected: a named pipe (opening it
// waits for a writer), a device (read without end) or a file no real one reaches in size.
// The scan skips it as unreadable, the hooks switch reads it as no setting, and every edit
// refuses it and leaves it as it is.
class SpecialClaudeFiles : public testing::TestWithParam<KelvoTest::SpecialFile>
{
};

TEST_P(SpecialClaudeFiles, areSkippedByTheScanAndRefusedByEdits)
{
    const char *const places[] = {"home/.claude/settings.json", "home/.claude.json",
                                  "home/.claude/plugins/installed_plugins.json", "home/.claude/skills/s/SKILL.md",
                                  "home/.claude/commands/c.md", "desktop/claude_desktop_config.json"};
    for (const char *place : places) {
        KelvoTest::TestHome home;
        const QString path = home.path() + u'/' + QLatin1String(place);
        const QString outside = home.path() + QStringLiteral("/outside");
        if (!KelvoTest::makeSpecialFile(GetParam(), path, outside))
            GTEST_SKIP() << "this system does not let the test make a " << KelvoTest::nameOf(GetParam());
        const CodeScope code = CodeScope::defaultScope();
        const DesktopScope desktop {QStringLiteral("desktop-main"), QStringLiteral("Claude Desktop (main)"),
                                    home.path() + QStringLiteral("/desktop/claude_desktop_config.json")};
        SCOPED_TRACE(place);

        EXPECT_EQ(ExtensionCatalog::scan({code}, {desktop}), ExtensionCatalog::Scan());
        EXPECT_FALSE(ExtensionCatalog::hooksDisabled(code));
        const auto hooksFailure = failureOf(hooksOff);
        const auto desktopFailure = failureOf([&] { ExtensionCatalog::removeDesktopServer(QStringLiteral("x"), desktop.configFile); });

        if (path.endsWith(QStringLiteral("settings.json"))) {
            EXPECT_TRUE(hooksFailure && hooksFailure->startsWith(path + QStringLiteral(" couldn't be read, so Kelvo AI left it untouched: ")))
                << hooksFailure.value_or(QString()).toStdString();
        }
        if (path == desktop.configFile) {
            EXPECT_TRUE(desktopFailure) << "refused";
        }
        EXPECT_TRUE(KelvoTest::isUntouched(GetParam(), path, outside));
    }
}

INSTANTIATE_TEST_SUITE_P(Homes, SpecialClaudeFiles,
                         testing::Values(KelvoTest::SpecialFile::fifo, KelvoTest::SpecialFile::deviceCopy,
                                         KelvoTest::SpecialFile::deviceLink, KelvoTest::SpecialFile::oversized),
                         [](const auto &info) { return KelvoTest::nameOf(info.param); });
