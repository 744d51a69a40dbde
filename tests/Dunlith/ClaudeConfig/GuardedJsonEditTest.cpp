// The guarded edit against another program's in-place save: a file caught in the middle of
// it is waited for. What the edit does not change (a byte order mark, a file the change
// leaves alone) stays byte for byte.
#include "ClaudeConfig/GuardedJsonEdit.h"

#include "ClaudeConfig/MidSaveRetry.h"
#include "Platform/AtomicFile.h"
#include "Common/FailureOf.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

using KelvoTest::failureOf;
using KelvoTest::readAll;

namespace {

using Changed = GuardedJsonEdit::Changed;

const GuardedJsonEdit::Change hooksOff = [](ExactJson &settings) {
    return settings.setMember(QStringLiteral("disableAllHooks"), ExactJson::boolean(true)) ? Changed::yes
                                                                                           : Changed::no;
};

QStringList filesBeside(const QString &path)
{
    return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// A file caught empty or half written by an in-place save is read again after a pause; the
// edit goes through once the save is complete. A file broken for an hour is refused at
// once, one that stays broken after the last pause is refused as it is, and one empty for an
// hour that stays so over the first pause is refused after it. The refusal names the file
// by its path.
TEST(GuardedJsonEdit, aFileCaughtInTheMiddleOfASaveIsWaitedFor)
{
    const QByteArray whole = R"({"model": "opus"})";
    const QByteArray edited = "{\n    \"disableAllHooks\": true,\n    \"model\": \"opus\"\n}\n";
    enum class Then { completed, staysBroken };
    enum class Age { justSaved, anHourOld };
    struct Case { QByteArray caught; Then then; Age age; int pauses; bool edits; };
    const Case cases[] = {
        {"", Then::completed, Age::justSaved, 1, true},
        {R"({"model": "op)", Then::completed, Age::justSaved, 1, true},
        {R"({"model": "op)", Then::staysBroken, Age::justSaved, MidSaveRetry::attempts - 1, false},
        {R"({"model": "op)", Then::completed, Age::anHourOld, 0, false},
        {"", Then::completed, Age::anHourOld, 1, true},  // empty is never a file's settled state
        {"", Then::staysBroken, Age::justSaved, MidSaveRetry::attempts - 1, false},
        {"", Then::staysBroken, Age::anHourOld, 1, false},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("claude/settings.json"), c.caught);
        if (c.age == Age::anHourOld) {
            ASSERT_TRUE(KelvoTest::ageByAnHour(file));
        }
        int pauses = 0;
        const GuardedJsonEdit edit(GuardedJsonEdit::Backup::keep, {.pause = [&] {
                                                                       ++pauses;
                                                                       if (c.then == Then::completed) {
                                                                           ASSERT_TRUE(KelvoTest::rewriteInPlace(file, whole));
                                                                       }
                                                                   }});

        const auto failure = failureOf([&] { edit.apply(file, hooksOff); });

        SCOPED_TRACE(c.caught.constData());
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(failure.has_value(), !c.edits) << failure.value_or(QString()).toStdString();
        if (c.edits) {
            EXPECT_EQ(readAll(file), edited);
            EXPECT_EQ(readAll(file + GuardedJsonEdit::backupSuffix), whole);
        } else {
            EXPECT_EQ(failure, file + QStringLiteral(" isn't valid JSON, so Kelvo AI left it untouched. "
                                                     "Fix it, then try again."));
            EXPECT_FALSE(QFileInfo::exists(file + GuardedJsonEdit::backupSuffix));
        }
    }
}

// Some editors begin a file with a byte order mark; the edit reads the file as the scan
// does and writes the mark back.
TEST(GuardedJsonEdit, aByteOrderMarkIsKept)
{
    KelvoTest::TestHome home;
    const QByteArray original = "\xEF\xBB\xBF{\"model\": \"opus\"}";
    const QString file = home.writeFile(QStringLiteral("claude/settings.json"), original);

    GuardedJsonEdit(GuardedJsonEdit::Backup::keep).apply(file, hooksOff);

    EXPECT_EQ(readAll(file), QByteArray("\xEF\xBB\xBF{\n    \"disableAllHooks\": true,\n    \"model\": \"opus\"\n}\n"));
    EXPECT_EQ(readAll(file + GuardedJsonEdit::backupSuffix), original);
}

// A change that changes nothing writes nothing: no rewrite into the written form, no
// backup, no new inode.
TEST(GuardedJsonEdit, aChangeThatChangesNothingWritesNothing)
{
    KelvoTest::TestHome home;
    const QByteArray original = R"({"disableAllHooks":true,   "b": 1.50})";
    const QString file = home.writeFile(QStringLiteral("claude/settings.json"), original);
    const QFileInfo before(file);

    EXPECT_EQ(GuardedJsonEdit(GuardedJsonEdit::Backup::keep).apply(file, hooksOff), Changed::no);

    EXPECT_EQ(readAll(file), original);
    EXPECT_EQ(filesBeside(file), QStringList {QStringLiteral("settings.json")});
    EXPECT_EQ(QFileInfo(file).fileTime(QFileDevice::FileModificationTime), before.fileTime(QFileDevice::FileModificationTime));
}

// Another program saves the file while the edit is writing it, during the first attempts:
// after a pause, the whole edit is done again on what that program saved, and goes through
// once it saves no more. A file that changes at every attempt is left as the other program
// wrote it, and the edit says so.
TEST(GuardedJsonEdit, anEditOvertakenByAnotherSaveIsDoneAgainAfterAPause)
{
    const int always = GuardedJsonEdit::attempts;
    for (const int overtaken : {1, GuardedJsonEdit::attempts - 1, always}) {
        SCOPED_TRACE(overtaken);
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("claude/settings.json"), R"({"model": "opus"})");
        int saves = 0;
        int pauses = 0;
        const GuardedJsonEdit edit(GuardedJsonEdit::Backup::keep,
                                   {.beforeReplace = [&] {
                                        if (saves < overtaken) {
                                            ++saves;
                                            ASSERT_TRUE(KelvoTest::rewriteInPlace(file, R"({"save": )" + QByteArray::number(saves) + "}"));
                                        }
                                    },
                                    .retryPause = [&] { ++pauses; }});

        const auto failure = failureOf([&] { edit.apply(file, hooksOff); });

        const QByteArray theirs = R"({"save": )" + QByteArray::number(saves) + "}";
        if (overtaken == always) {
            EXPECT_EQ(failure, file + QStringLiteral(" kept changing while Kelvo AI was editing it, so Kelvo AI left it "
                                                     "untouched. Try again in a moment."));
            EXPECT_EQ(pauses, GuardedJsonEdit::attempts - 1);
            EXPECT_EQ(readAll(file), theirs);
        } else {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(pauses, overtaken);
            EXPECT_EQ(readAll(file), "{\n    \"disableAllHooks\": true,\n    \"save\": " + QByteArray::number(saves) + "\n}\n");
            EXPECT_EQ(readAll(file + GuardedJsonEdit::backupSuffix), theirs);
        }
        EXPECT_EQ(filesBeside(file).filter(QStringLiteral("kelvoai-new")), QStringList());
    }
}

// Writing the backup takes a moment (it is flushed to disk). Another program that saves the
// same text again meanwhile changes nothing the edit depends on: the edit goes through at
// once. One that saves another text makes the edit start again on that text.
TEST(GuardedJsonEdit, aSaveWhileTheBackupIsWrittenCountsOnlyWhenItChangesTheText)
{
    const QByteArray original = R"({"model": "opus"})";
    const QByteArray other = R"({"model": "sonnet"})";
    struct Case { QByteArray saved; int pauses; QByteArray result; };
    const Case cases[] = {
        {original, 0, "{\n    \"disableAllHooks\": true,\n    \"model\": \"opus\"\n}\n"},
        {other, 1, "{\n    \"disableAllHooks\": true,\n    \"model\": \"sonnet\"\n}\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved.constData());
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("claude/settings.json"), original);
        int saves = 0;
        int pauses = 0;
        const GuardedJsonEdit edit(GuardedJsonEdit::Backup::keep, {.afterBackup = [&] {
                                                                        // Saved with another time, so that the stamp surely changes.
                                                                        if (saves++ == 0) {
                                                                            ASSERT_TRUE(KelvoTest::rewriteInPlace(file, c.saved));
                                                                            ASSERT_TRUE(KelvoTest::ageByAnHour(file));
                                                                        }
                                                                    },
                                                                    .retryPause = [&] { ++pauses; }});

        edit.apply(file, hooksOff);

        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(readAll(file), c.result);
        EXPECT_EQ(readAll(file + GuardedJsonEdit::backupSuffix), c.saved);
    }
}

// In a folder whose default access list lets another user read new files, an edit of a
// 0640 file without an access list: neither the file nor its backup carries one after it;
// the file stays 0640, the backup is its owner's alone.
TEST(GuardedJsonEdit, aFoldersDefaultAccessListReachesNeitherTheFileNorItsBackup)
{
    KelvoTest::TestHome home;
    const QString folder = home.path() + QStringLiteral("/claude");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray folderDefault = KelvoTest::accessListLettingAnotherUserRead();
    if (::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_default", folderDefault.constData(),
                   folderDefault.size(), 0) != 0) {
        GTEST_SKIP() << "the test's file system keeps no access lists";
    }
    const QByteArray original = R"({"env": {"TOKEN": "secret"}})";
    const QString file = home.writeFile(QStringLiteral("claude/settings.json"), original);
    ::removexattr(QFile::encodeName(file).constData(), "system.posix_acl_access");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);

    GuardedJsonEdit(GuardedJsonEdit::Backup::keep).apply(file, hooksOff);

    const QString backup = file + GuardedJsonEdit::backupSuffix;
    EXPECT_EQ(readAll(backup), original);
    for (const auto &[written, mode] : {std::pair {file, 0640}, std::pair {backup, 0600}}) {
        SCOPED_TRACE(written.toStdString());
        EXPECT_LT(::getxattr(QFile::encodeName(written).constData(), "system.posix_acl_access", nullptr, 0), 0);
        EXPECT_EQ(KelvoTest::unixMode(written), mode);
    }
}

// The new backup takes the previous one's place in one step: a write of it cut short (here
// by a file size limit, as a kill or a full disk would) leaves the previous backup whole,
// and the file untouched.
TEST(GuardedJsonEdit, aBackupCutShortLeavesThePreviousOne)
{
    KelvoTest::TestHome home;
    const QByteArray original = R"({"env": {"TOKEN": "secret"}, "notes": ")" + QByteArray(10000, 'n') + "\"}";
    const QString file = home.writeFile(QStringLiteral("claude/settings.json"), original);
    const QByteArray previous = R"({"env": {"TOKEN": "older"}})";
    const QString backup = home.writeFile(QStringLiteral("claude/settings.json") + GuardedJsonEdit::backupSuffix, previous);

    std::optional<QString> failure;
    {
        const KelvoTest::FileSizeLimit limit(4096);
        failure = failureOf([&] { GuardedJsonEdit(GuardedJsonEdit::Backup::keep).apply(file, hooksOff); });
    }

    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("backup"))) << failure->toStdString();
    EXPECT_EQ(readAll(backup), previous);
    EXPECT_EQ(readAll(file), original);
}

// A file with a second name is written in place. Where that write may have left it with
// neither text whole (writing the old text back failed too, or another program's save met
// ours in the file), the failure says so and names the copy of the old text, which is its
// owner's alone; where the old text went back, the failure says only that it couldn't write.
TEST(GuardedJsonEdit, aFileThatMayBeDamagedNamesTheCopyOfItsOldText)
{
    const QByteArray original = R"({"env": {"TOKEN": "secret"}})" + QByteArray(5000, ' ');
    const QByteArray theirs = R"({"model": "sonnet"})";
    const GuardedJsonEdit::Change longNotes = [](ExactJson &settings) {
        settings.setMember(QStringLiteral("notes"), ExactJson::string(QString(12000, u'n')));
        return Changed::yes;
    };
    enum class Then { oldTextGoesBack, oldTextCannotGoBack, theirSaveMeetsOurs };
    struct Case { const char *what; Then then; const char *says; bool copyKept; };
    const Case cases[] = {
        {"the old text goes back", Then::oldTextGoesBack, "Couldn't write ", false},
        {"the old text cannot go back", Then::oldTextCannotGoBack, "so it may be damaged. Its previous text is kept in ", true},
        {"their save meets ours", Then::theirSaveMeetsOurs, "so it may hold neither text whole. Its previous text is kept in ", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("claude/settings.json"), original);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(file + ".by-hand").constData()), 0);
        const QString copy = AtomicFile::keptCopyPath(file);

        std::optional<QString> failure;
        {
            std::optional<KelvoTest::FileSizeLimit> limit;
            if (c.then != Then::theirSaveMeetsOurs)
                limit.emplace(8192);
            std::optional<KelvoTest::FileSizeLimit> lower;
            const GuardedJsonEdit edit(GuardedJsonEdit::Backup::none, {.replaceStep = [&](AtomicFile::Step step) {
                if (step == AtomicFile::Step::putBackNext && c.then == Then::oldTextCannotGoBack)
                    lower.emplace(4096);
                if (step == AtomicFile::Step::writtenInPlace && c.then == Then::theirSaveMeetsOurs)
                    KelvoTest::rewriteInPlace(file, theirs);
            }});
            failure = failureOf([&] { edit.apply(file, longNotes); });
        }

        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->contains(QLatin1String(c.says))) << failure->toStdString();
        EXPECT_EQ(failure->contains(copy), c.copyKept) << failure->toStdString();
        EXPECT_EQ(QFileInfo::exists(copy), c.copyKept);
        if (c.copyKept) {
            EXPECT_EQ(readAll(copy), original);
            EXPECT_EQ(KelvoTest::unixMode(copy), 0600);
        } else {
            EXPECT_EQ(readAll(file), original);
        }
    }
}
