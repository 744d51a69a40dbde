// Replacing a file that other programs write too: the new file beside it never shows more
// than the old one did, writes cut short leave nothing for good, and a write into the file
// itself that another program's save overtakes is neither called saved nor left damaged.
#include "Platform/AtomicFile.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using KelvoTest::readAll;
using KelvoTest::unixMode;
using Replaced = AtomicFile::Replaced;
using Step = AtomicFile::Step;

namespace {

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// The permission bits of every new file of ours in the folder.
QList<int> newFileModes(const QString &folder)
{
    QList<int> modes;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.kelvoai-new-*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        modes.append(unixMode(folder + u'/' + name));
    return modes;
}

// How another program saves: into the file itself, or a new file renamed over it.
enum class TheirSave { inPlace, renamedOver };

void save(TheirSave how, const QString &path, const QByteArray &bytes)
{
    if (how == TheirSave::inPlace) {
        ASSERT_TRUE(KelvoTest::rewriteInPlace(path, bytes));
        return;
    }
    const QString fresh = path + QStringLiteral(".their-new");
    ASSERT_TRUE(KelvoTest::rewriteInPlace(fresh, bytes));
    ASSERT_EQ(::rename(encoded(fresh).constData(), encoded(path).constData()), 0);
}

} // namespace

// Looked at between every two steps of the write, the new file beside the target never
// lets anyone read it whom the old file kept out, also while it is still empty, and also in
// a folder whose default access list would let another user read new files. A file that
// did not exist is created its owner's alone.
TEST(AtomicFileReplace, theNewFileNeverShowsMoreThanTheOldOne)
{
    enum class Folder { plain, defaultAccessList };
    struct Case { const char *what; int oldMode; Folder folder; int finalMode; };
    const Case cases[] = {
        {"a 0600 file", 0600, Folder::plain, 0600},
        {"a 0640 file", 0640, Folder::plain, 0640},
        {"a 0400 file", 0400, Folder::plain, 0400},
        {"no file yet", -1, Folder::plain, 0600},
        {"no file yet, in a folder with a default access list", -1, Folder::defaultAccessList, 0600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KelvoTest::TestHome home;
        const QString folder = home.path() + QStringLiteral("/Claude");
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.folder == Folder::defaultAccessList) {
            const QByteArray list = KelvoTest::accessListLettingAnotherUserRead();
            ASSERT_EQ(::setxattr(encoded(folder).constData(), "system.posix_acl_default", list.constData(), list.size(), 0), 0);
        }
        const QString file = folder + QStringLiteral("/claude_desktop_config.json");
        if (c.oldMode >= 0) {
            home.writeFile(QStringLiteral("Claude/claude_desktop_config.json"), R"({"token": "old"})");
            ASSERT_EQ(::chmod(encoded(file).constData(), mode_t(c.oldMode)), 0);
        }
        const int allowed = c.oldMode >= 0 ? c.oldMode : 0600;
        QList<Step> steps;
        const auto written = AtomicFile::replace(file, R"({"token": "secret"})", FileStamp::ofPath(file), [&](Step step) {
            steps.append(step);
            for (const int mode : newFileModes(folder)) {
                EXPECT_EQ(mode & ~allowed, 0) << "mode " << std::oct << mode << " at step " << int(step);
            }
        });

        ASSERT_EQ(written, Replaced::replaced);
        EXPECT_EQ(steps, QList<Step>({Step::newFileCreated, Step::checkNext}));
        EXPECT_EQ(readAll(file), QByteArray(R"({"token": "secret"})"));
        EXPECT_EQ(unixMode(file), c.finalMode);
        EXPECT_EQ(newFileModes(folder), QList<int>());
    }
}

// A write cut short (a kill) leaves its new file beside the target; the next write into
// that folder removes such files of ours once they are a minute old, and nothing else.
TEST(AtomicFileReplace, leftoversOfWritesCutShortAreRemoved)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(QStringLiteral("Claude/claude_desktop_config.json"), "{}");
    const QString folder = QFileInfo(file).absolutePath();
    enum class Age { anHour, now };
    struct Leftover { const char *name; Age age; bool removed; };
    const Leftover leftovers[] = {
        {"claude_desktop_config.json.kelvoai-new-1x9z", Age::anHour, true},
        {"settings.json.kelvoai-new-abc", Age::anHour, true},
        {"claude_desktop_config.json.kelvoai-new-2k", Age::now, false},  // a write going on
        {"notes.kelvoai-new-ABC", Age::anHour, false},                    // not a name of ours
        {"notes.kelvoai-new-abc.bak", Age::anHour, false},
        {".kelvoai-new-abc", Age::anHour, false},
        {"claude_desktop_config.json.kelvoai-backup", Age::anHour, false},
    };
    for (const Leftover &leftover : leftovers) {
        const QString path = home.writeFile(QStringLiteral("Claude/") + QLatin1String(leftover.name), "partial");
        if (leftover.age == Age::anHour) {
            ASSERT_TRUE(KelvoTest::ageByAnHour(path));
        }
    }
    // Named as ours, but not a regular file: left alone.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/old.kelvoai-new-abc")));
    ASSERT_TRUE(QFile::link(file, folder + QStringLiteral("/link.kelvoai-new-abc")));

    ASSERT_EQ(AtomicFile::replace(file, R"({"a": 1})", FileStamp::ofPath(file)), Replaced::replaced);

    for (const Leftover &leftover : leftovers) {
        EXPECT_NE(QFileInfo::exists(folder + u'/' + QLatin1String(leftover.name)), leftover.removed) << leftover.name;
    }
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/old.kelvoai-new-abc")).isDir());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/link.kelvoai-new-abc")).isSymLink());
}

// A file with a second name is written in place. Another program saves it at a moment of
// that write, into the file itself or by renaming a new file over it, with a text shorter
// or longer than ours: the file then holds its text whole, no zeros added and nothing cut,
// and the write says the file changed meanwhile, never that it replaced it. Left alone,
// the write leaves exactly our text, shorter or longer than the old one.
TEST(AtomicFileReplace, aWriteInPlaceThatAnotherSaveOvertakesIsNotCalledSaved)
{
    const QByteArray old = R"({"model": "opus", "hooks": {}})";
    const QByteArray ours = R"({"disableAllHooks": true, "model": "opus"})";
    const QByteArray shorter = R"({"a": 1})";
    const QByteArray longer = R"({"model": "sonnet", "env": {"A": "a rather long value, longer than ours"}})";
    struct Case { const char *what; std::optional<Step> when; TheirSave how; QByteArray theirs; QByteArray oldText; };
    const Case cases[] = {
        {"nobody else", std::nullopt, TheirSave::inPlace, {}, old},
        {"nobody else, a longer old text", std::nullopt, TheirSave::inPlace, {}, old + QByteArray(100, ' ')},
        {"in place before the check", Step::checkNext, TheirSave::inPlace, shorter, old},
        {"renamed over before the check", Step::checkNext, TheirSave::renamedOver, shorter, old},
        {"in place, shorter, before the cut", Step::writtenInPlace, TheirSave::inPlace, shorter, old},
        {"in place, longer, before the cut", Step::writtenInPlace, TheirSave::inPlace, longer, old},
        {"in place, shorter, old text longer", Step::writtenInPlace, TheirSave::inPlace, shorter, old + QByteArray(100, ' ')},
        {"renamed over before the cut", Step::writtenInPlace, TheirSave::renamedOver, shorter, old},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), c.oldText);
        const QString otherName = home.path() + QStringLiteral("/dotfiles-settings.json");
        ASSERT_EQ(::link(encoded(file).constData(), encoded(otherName).constData()), 0);

        const auto written = AtomicFile::replace(file, ours, FileStamp::ofPath(file), [&](Step step) {
            if (step == c.when)
                save(c.how, file, c.theirs);
        });

        ASSERT_TRUE(written.has_value()) << written.error().description().toStdString();
        if (!c.when) {
            EXPECT_EQ(*written, Replaced::replaced);
            EXPECT_EQ(readAll(file), ours);
            EXPECT_EQ(readAll(otherName), ours);
            continue;
        }
        EXPECT_EQ(*written, Replaced::changedMeanwhile);
        EXPECT_EQ(readAll(file), c.theirs);
        if (c.how == TheirSave::renamedOver && c.when == Step::checkNext) {
            EXPECT_EQ(readAll(otherName), c.oldText) << "nothing written into the file the path no longer leads to";
        }
    }
}
