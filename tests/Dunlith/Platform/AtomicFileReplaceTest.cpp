// Replacing a file that other programs write too: the new file beside it never shows more
// than the old one did, writes cut short leave nothing for good, and a write into the file
// itself that another program's save overtakes is neither called saved nor left damaged.
#include "Platform/AtomicFile.h"

#include "Common/QtPrinters.h"
#include "Common/SmallFileSystem.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using KelvoTest::readAll;
using KelvoTest::unixMode;
using Left = AtomicFile::Left;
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
// the write leaves our text, followed by blanks up to the old length where the old text
// was longer: the file is never cut in place. Where the other save met ours in the file, the
// old text stays in a copy of the owner's alone, which the answer names.
TEST(AtomicFileReplace, aWriteInPlaceThatAnotherSaveOvertakesIsNotCalledSaved)
{
    const QByteArray old = R"({"model": "opus", "hooks": {}})";
    const QByteArray ours = R"({"disableAllHooks": true, "model": "opus"})";
    const QByteArray shorter = R"({"a": 1})";
    const QByteArray longer = R"({"model": "sonnet", "env": {"A": "a rather long value, longer than ours"}})";
    // Whether the old text stays in a copy: the file may hold neither text whole once
    // another save met ours in it.
    enum class Copy { removed, kept };
    struct Case { const char *what; std::optional<Step> when; TheirSave how; QByteArray theirs; QByteArray oldText; Copy copy; };
    const Case cases[] = {
        {"nobody else", std::nullopt, TheirSave::inPlace, {}, old, Copy::removed},
        {"nobody else, a longer old text", std::nullopt, TheirSave::inPlace, {}, old + QByteArray(100, ' '), Copy::removed},
        {"in place before the check", Step::checkNext, TheirSave::inPlace, shorter, old, Copy::removed},
        {"renamed over before the check", Step::checkNext, TheirSave::renamedOver, shorter, old, Copy::removed},
        {"in place, shorter, after our write", Step::writtenInPlace, TheirSave::inPlace, shorter, old, Copy::kept},
        {"in place, longer, after our write", Step::writtenInPlace, TheirSave::inPlace, longer, old, Copy::kept},
        {"in place, shorter, old text longer", Step::writtenInPlace, TheirSave::inPlace, shorter, old + QByteArray(100, ' '), Copy::kept},
        {"renamed over after our write", Step::writtenInPlace, TheirSave::renamedOver, shorter, old, Copy::removed},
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

        ASSERT_TRUE(written.has_value()) << written.error().reason.description().toStdString();
        const QString copy = AtomicFile::keptCopyPath(file);
        if (c.copy == Copy::kept) {
            EXPECT_EQ(written->keptCopy, std::optional(copy));
            EXPECT_EQ(readAll(copy), c.oldText);
            EXPECT_EQ(unixMode(copy), 0600);
        } else {
            EXPECT_EQ(written->keptCopy, std::nullopt);
            EXPECT_FALSE(QFileInfo::exists(copy));
        }
        if (!c.when) {
            const QByteArray padded = ours.leftJustified(c.oldText.size(), ' ');
            EXPECT_EQ(*written, Replaced::replaced);
            EXPECT_EQ(readAll(file), padded);
            EXPECT_EQ(readAll(otherName), padded);
            continue;
        }
        EXPECT_EQ(*written, Replaced::changedMeanwhile);
        EXPECT_EQ(readAll(file), c.theirs);
        if (c.how == TheirSave::renamedOver && c.when == Step::checkNext) {
            EXPECT_EQ(readAll(otherName), c.oldText) << "nothing written into the file the path no longer leads to";
        }
    }
}

namespace {

// Fills the file system that holds `folder` to the last byte.
void fill(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size() && filler.flush()) {
    }
    // What is left is less than a page.
    filler.write(QByteArray(1, 'x'));
    filler.flush();
}

// Why the file a failed write in place left is not as it was; empty when it is.
QString whyNotLeftAsItWas(const tl::expected<AtomicFile::Replacement, AtomicFile::Failure> &written, const QString &file,
                          const QString &otherName, const QByteArray &old)
{
    if (written)
        return QStringLiteral("the write did not fail");
    if (written.error().left != Left::unchanged)
        return QStringLiteral("the write says it left the file changed: ") + written.error().reason.description();
    if (readAll(file) != old || readAll(otherName) != old)
        return QStringLiteral("the file holds %1 bytes: ").arg(readAll(file).size()) + QString::fromUtf8(readAll(file).left(40));
    if (QFileInfo::exists(AtomicFile::keptCopyPath(file)))
        return QStringLiteral("a copy of the old text stays");
    return {};
}

} // namespace

// A file with a second name is written in place, with a text that needs more room than
// the old one. On a full disk nothing of it is written, not even the first page; a write
// that fails after its first page (a file size limit) puts the old text back, cutting off
// what it had added. Either way the write fails and says the file is as it was, which it
// is, under both its names.
TEST(AtomicFileReplace, aWriteInPlaceThatFailsLeavesTheFileAsItWas)
{
    const QByteArray old = R"({"mcpServers": {"github": {"env": {"TOKEN": "secret"}}}})" + QByteArray(3000, ' ');
    const QByteArray ours = R"({"mcpServers": {}, "notes": ")" + QByteArray(12000, 'n') + "\"}";
    enum class Failing { fullDisk, afterTheFirstPage };
    for (const Failing failing : {Failing::fullDisk, Failing::afterTheFirstPage}) {
        SCOPED_TRACE(failing == Failing::fullDisk ? "a full disk" : "a write failing after its first page");
        KelvoTest::TestHome home;
        const QString folder = home.path() + QStringLiteral("/Claude");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/claude_desktop_config.json");
        const QString otherName = folder + QStringLiteral("/backup-by-hand.json");
        const auto makeFile = [&] {
            return KelvoTest::rewriteInPlace(file, old) && ::link(encoded(file).constData(), encoded(otherName).constData()) == 0;
        };
        const auto writeInPlace = [&] {
            return whyNotLeftAsItWas(AtomicFile::replace(file, ours, FileStamp::ofPath(file)), file, otherName, old);
        };
        if (failing == Failing::afterTheFirstPage) {
            ASSERT_TRUE(makeFile());
            QString why;
            {
                const KelvoTest::FileSizeLimit limit(8192);
                why = writeInPlace();
            }
            EXPECT_EQ(why.toStdString(), "");
            continue;
        }
        const std::optional<QString> why = KelvoTest::onSmallFileSystem(folder, 64 * 1024, [&] {
            if (!makeFile())
                return QStringLiteral("the file could not be made");
            fill(folder);
            const std::optional<FileStamp> before = FileStamp::ofPath(file);
            const QString why = writeInPlace();
            if (why.isEmpty() && FileStamp::ofPath(file) != before)
                return QStringLiteral("the file was written, then written back");
            return why;
        });
        if (!why) {
            GTEST_SKIP() << "this system mounts no file system for an unprivileged test";
        }
        EXPECT_EQ(why->toStdString(), "");
    }
}

namespace {

constexpr char accessListName[] = "system.posix_acl_access";

// The file's access list in the kernel's form; none when it has none.
std::optional<QByteArray> accessListOf(const QString &path)
{
    QByteArray list(1024, '\0');
    const ssize_t size = ::getxattr(encoded(path).constData(), accessListName, list.data(), list.size());
    if (size < 0)
        return std::nullopt;
    list.truncate(size);
    return list;
}

// Whether the access list lets the named users and groups and the owning group nothing
// (its mask permits nothing), as a new file's list from its folder's default does while
// the file is created for its owner alone.
bool reachesNoOneThroughTheMask(const QByteArray &list)
{
    struct Entry { quint16 tag; quint16 permissions; quint32 id; };
    for (qsizetype at = 4; at + qsizetype(sizeof(Entry)) <= list.size(); at += sizeof(Entry)) {
        Entry entry {};
        std::memcpy(&entry, list.constData() + at, sizeof entry);
        if (entry.tag == 0x10)
            return entry.permissions == 0;
    }
    return false;
}

} // namespace

// In a folder whose default access list lets another user read new files, a file is
// rewritten: it keeps its own access list, or none when it had none, never the folder's;
// and the new file beside it never lets in anyone the old one kept out, at any step.
TEST(AtomicFileReplace, aFoldersDefaultAccessListNeverReachesARewrittenFile)
{
    struct Case { const char *what; std::optional<QByteArray> ownList; };
    const Case cases[] = {
        {"a 0640 file without an access list", std::nullopt},
        {"a 0640 file with an access list of its own", KelvoTest::accessListLettingAnotherUserRead(4343)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KelvoTest::TestHome home;
        const QString folder = home.path() + QStringLiteral("/Claude");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray folderDefault = KelvoTest::accessListLettingAnotherUserRead(4242);
        if (::setxattr(encoded(folder).constData(), "system.posix_acl_default", folderDefault.constData(),
                       folderDefault.size(), 0) != 0) {
            GTEST_SKIP() << "the test's file system keeps no access lists";
        }
        const QString file = folder + QStringLiteral("/claude_desktop_config.json");
        ASSERT_TRUE(KelvoTest::rewriteInPlace(file, R"({"token": "old"})"));
        if (c.ownList) {
            ASSERT_EQ(::setxattr(encoded(file).constData(), accessListName, c.ownList->constData(), c.ownList->size(), 0), 0);
        } else {
            ASSERT_EQ(::removexattr(encoded(file).constData(), accessListName), 0) << "the folder's default gave it one";
        }
        ASSERT_EQ(::chmod(encoded(file).constData(), 0640), 0);
        const std::optional<QByteArray> before = accessListOf(file);
        ASSERT_EQ(before, c.ownList);

        const auto written = AtomicFile::replace(file, R"({"token": "secret"})", FileStamp::ofPath(file), [&](Step step) {
            const QStringList names = QDir(folder).entryList({QStringLiteral("*.kelvoai-new-*")}, QDir::Files | QDir::Hidden);
            for (const QString &name : names) {
                const std::optional<QByteArray> list = accessListOf(folder + u'/' + name);
                EXPECT_TRUE(list == before || (list && reachesNoOneThroughTheMask(*list))) << "at step " << int(step);
            }
        });

        ASSERT_EQ(written, Replaced::replaced);
        EXPECT_EQ(readAll(file), QByteArray(R"({"token": "secret"})"));
        EXPECT_EQ(accessListOf(file), before);
        EXPECT_EQ(unixMode(file), 0640);
    }
}

// A write into the file itself fails part way (a copy-on-write disk out of room acts so),
// and so may writing the old text back. The file is read back: where it holds its old text
// the write says so and the copy of it goes; where it does not, the copy of the old text,
// its owner's alone, stays and the failure names it.
TEST(AtomicFileReplace, aFileThatCannotBePutBackKeepsACopyOfItsOldText)
{
    const QByteArray old = R"({"mcpServers": {"github": {"command": "gh"}}})" + QByteArray(5000, ' ');
    const QByteArray ours = R"({"mcpServers": {}, "notes": ")" + QByteArray(12000, 'n') + "\"}";
    enum class PutBack { writes, failsPartWay, failsButTheFileHoldsTheOldText };
    struct Case { const char *what; PutBack putBack; Left left; };
    const Case cases[] = {
        {"the old text goes back", PutBack::writes, Left::unchanged},
        {"writing it back fails part way", PutBack::failsPartWay, Left::damaged},
        {"writing it back fails, but the file holds it", PutBack::failsButTheFileHoldsTheOldText, Left::unchanged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("Claude/claude_desktop_config.json"), old);
        const QString otherName = home.path() + QStringLiteral("/Claude/by-hand.json");
        ASSERT_EQ(::link(encoded(file).constData(), encoded(otherName).constData()), 0);

        std::optional<tl::expected<AtomicFile::Replacement, AtomicFile::Failure>> written;
        {
            const KelvoTest::FileSizeLimit limit(8192);
            std::optional<KelvoTest::FileSizeLimit> lower;
            written = AtomicFile::replace(file, ours, FileStamp::ofPath(file), [&](Step step) {
                if (step != Step::putBackNext)
                    return;
                if (c.putBack == PutBack::failsPartWay)
                    lower.emplace(4096);
                if (c.putBack == PutBack::failsButTheFileHoldsTheOldText) {
                    KelvoTest::rewriteInPlace(file, old);
                    lower.emplace(0);
                }
            });
        }

        ASSERT_FALSE(written->has_value());
        const AtomicFile::Failure &failure = written->error();
        EXPECT_EQ(failure.left, c.left);
        const QString copy = AtomicFile::keptCopyPath(file);
        if (c.left == Left::damaged) {
            EXPECT_NE(readAll(file), old);
            EXPECT_EQ(failure.keptCopy, std::optional(copy));
            EXPECT_EQ(readAll(copy), old);
            EXPECT_EQ(unixMode(copy), 0600);
        } else {
            EXPECT_EQ(readAll(file), old);
            EXPECT_EQ(failure.keptCopy, std::nullopt);
            EXPECT_FALSE(QFileInfo::exists(copy));
        }
    }
}

// A file mounted on its own (as containers and development environments give a single
// settings file) cannot be renamed over: it is written in place, and the file mounted there
// holds the new text.
TEST(AtomicFileReplace, aFileMountedOnItsOwnIsWrittenInPlace)
{
    KelvoTest::TestHome home;
    const QByteArray old = R"({"model": "opus", "hooks": {}})";
    const QByteArray ours = R"({"disableAllHooks": true, "model": "opus"})";
    const QString file = home.writeFile(QStringLiteral("home/.claude/settings.json"), "{}");
    const QString mounted = home.writeFile(QStringLiteral("dev/settings.json"), old);
    ASSERT_EQ(::chmod(encoded(mounted).constData(), 0640), 0);

    const std::optional<QString> why = KelvoTest::withFileMountedOn(file, mounted, [&]() -> QString {
        const auto written = AtomicFile::replace(file, ours, FileStamp::ofPath(file));
        if (!written)
            return QStringLiteral("the write failed: ") + written.error().reason.description();
        if (*written != Replaced::replaced)
            return QStringLiteral("the write says the file changed meanwhile");
        if (readAll(file) != ours)
            return QStringLiteral("the file holds ") + QString::fromUtf8(readAll(file));
        return {};
    });
    if (!why) {
        GTEST_SKIP() << "this system mounts nothing for an unprivileged test";
    }

    EXPECT_EQ(why->toStdString(), "");
    EXPECT_EQ(readAll(mounted), ours);
    EXPECT_EQ(unixMode(mounted), 0640);
    EXPECT_EQ(newFileModes(home.path() + QStringLiteral("/home/.claude")), QList<int>());
}
