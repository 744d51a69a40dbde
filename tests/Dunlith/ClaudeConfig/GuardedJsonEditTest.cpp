// The guarded edit against another program's in-place save: a file caught in the middle of
// it is waited for. What the edit does not change (a byte order mark, a file the change
// leaves alone) stays byte for byte.
#include "ClaudeConfig/GuardedJsonEdit.h"

#include "ClaudeConfig/MidSaveRetry.h"
#include "Common/FailureOf.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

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
// once, and one that stays broken after the last pause is refused as it is. The refusal
// names the file by its path.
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
