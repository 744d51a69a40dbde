/*
 * Checks how Claude Code's conversation index entries are shared between several data folders of
 * Claude Desktop. Folders builds the stores in a temporary home and gives each file a chosen
 * modification time, because the times decide which copy wins. CodeSessionSync::sync then merges
 * the stores and returns the number of files it copied, and the tests compare that number and the
 * files left on disk. One test calls plan and copy separately, to change a file between the two
 * steps.
 */
#include "ClaudeCode/CodeSessionSync.h"
#include "Common/QtPrinters.h"
#include "Common/SpecialFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using KelvoTest::TestHome;
using Store = CodeSessionSync::Store;

namespace {

// Whether a Claude Desktop instance uses a store's data folder.
enum class Use { idle, running };
using enum Use;

// Base time of the index files; the tests express newer and older as offsets from it.
const QDateTime t0 = QDateTime(QDate(2026, 2, 1), QTime(10, 0), Qt::UTC);

// Sets the modification time of a file or folder and leaves the access time as it is, which
// UTIME_OMIT asks for.
void setModified(const QString &path, const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    // Splits the milliseconds into seconds and nanoseconds: 1,500 ms become 1 s and 500,000,000
    // ns.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// Data folders of Claude Desktop with their index folder two levels down, as Claude
// Desktop lays them out: claude-code-sessions/<account>/<organisation>/.
struct Folders
{
    TestHome home;

    QString root(const QString &store) const { return home.path() + "/" + store + "/claude-code-sessions"; }
    QString homeOf(const QString &store) const { return root(store) + "/acct/org"; }

    // An index entry that passes the checks if sessionId matches the file name. cli is inserted as
    // raw JSON, so the default carries its own quotes and "null" gives a real null.
    static QByteArray entry(const QString &sessionId, const char *cli = "\"4f1c2d7e-cli\"")
    {
        return QStringLiteral(R"({"sessionId":"%1","cliSessionId":%2,"cwd":"/home/me/project","title":"Fix the parser","lastActivityAt":1767261600000})")
            .arg(sessionId, QString::fromLatin1(cli))
            .toUtf8();
    }

    QString write(const QString &store, const QString &name, const QByteArray &bytes, const QDateTime &modified,
                  const QString &subfolder = "acct/org") const
    {
        const QString path = home.writeFile(store + "/claude-code-sessions/" + subfolder + "/" + name, bytes);
        // Has to come after the writing, which sets the time to the present.
        setModified(path, modified);
        return path;
    }
    // Uses the same id for the file name and the sessionId, as a valid entry requires.
    QString writeEntry(const QString &store, const QString &id, const QDateTime &modified) const
    {
        return write(store, "local_" + id + ".json", entry("local_" + id), modified);
    }
    // An empty account and organisation folder is enough to make a store a target; a store without
    // one receives nothing.
    void makeHome(const QString &store) const { QDir().mkpath(homeOf(store)); }

    // A missing file reads as empty, so comparing it with an entry fails without a separate check.
    QByteArray read(const QString &store, const QString &name) const
    {
        QFile file(homeOf(store) + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QDateTime modified(const QString &store, const QString &name) const
    {
        return QFileInfo(homeOf(store) + "/" + name).lastModified().toUTC();
    }
    bool exists(const QString &store, const QString &name) const { return QFileInfo::exists(homeOf(store) + "/" + name); }

    // Describes the stores to the merge without touching the disk, so a store may be listed whose
    // folder does not exist.
    QList<Store> stores(std::initializer_list<std::pair<const char *, Use>> list) const
    {
        QList<Store> result;
        for (const auto &[name, use] : list)
            result.append({.root = root(QString::fromLatin1(name)), .running = use == Use::running});
        return result;
    }
};

} // namespace

TEST(CodeSessionSync, CopiesTheNewestEntryWithItsTimeAndThenRests)
{
    Folders f;
    f.writeEntry("default", "a", t0);
    // The added space leaves the JSON valid but changes the bytes, so the test can tell which of
    // the two copies was spread.
    f.write("work", "local_a.json", Folders::entry("local_a") + " ", t0.addSecs(60)); // newer copy of a
    f.writeEntry("work", "b", t0.addSecs(5));
    f.makeHome("side");
    const auto stores = f.stores({{"default", idle}, {"work", idle}, {"side", idle}});

    EXPECT_EQ(CodeSessionSync::sync(stores), 4) << "work's a and b, each to default and side";
    for (const char *store : {"default", "side"}) {
        EXPECT_EQ(f.read(store, "local_a.json"), Folders::entry("local_a") + " ") << store;
        EXPECT_EQ(f.modified(store, "local_a.json"), t0.addSecs(60)) << store;
        EXPECT_EQ(f.modified(store, "local_b.json"), t0.addSecs(5)) << store;
    }
    // If copies got the time of copying, they would look newer than their source and the next
    // merge would copy them back.
    EXPECT_EQ(CodeSessionSync::sync(stores), 0) << "copies carry the source's time";
}

TEST(CodeSessionSync, ATargetNewerThanEverySourceIsLeftAlone)
{
    Folders f;
    f.writeEntry("default", "a", t0);
    f.write("work", "local_a.json", Folders::entry("local_a") + "\n", t0.addSecs(600)); // edited in work since
    const auto stores = f.stores({{"default", idle}, {"work", idle}});
    // The single copy goes from work to default. The order of the stores gives default no
    // precedence; the time alone decides.
    EXPECT_EQ(CodeSessionSync::sync(stores), 1);
    EXPECT_EQ(f.read("work", "local_a.json"), Folders::entry("local_a") + "\n");
    EXPECT_EQ(f.read("default", "local_a.json"), Folders::entry("local_a") + "\n") << "work's copy is the newest";
}

TEST(CodeSessionSync, ADeletionMarkerAnywhereStopsTheConversationEverywhere)
{
    Folders f;
    f.writeEntry("default", "gone", t0.addSecs(60));
    f.writeEntry("work", "gone", t0);
    // The marker is empty and older than the copy in default, so neither its content nor its time
    // matters, only its presence. It stops the update from default to work as well as a new copy
    // in side.
    f.write("side", "deleted_gone", "", t0);
    f.writeEntry("side", "kept", t0);
    const auto stores = f.stores({{"default", idle}, {"work", idle}, {"side", idle}});
    EXPECT_EQ(CodeSessionSync::sync(stores), 2) << "only kept, to default and work";
    EXPECT_EQ(f.modified("work", "local_gone.json"), t0) << "the older copy is not updated";
    EXPECT_TRUE(f.exists("default", "local_gone.json")) << "nothing is deleted";
    EXPECT_FALSE(f.exists("side", "local_gone.json"));
    EXPECT_FALSE(f.exists("default", "deleted_gone")) << "markers are not copied";
}

TEST(CodeSessionSync, OnlyValidIndexEntriesAreCopied)
{
    Folders f;
    // Each of these breaks one rule: the sessionId differs from the file name, cliSessionId is
    // null, the JSON is cut off, the top level is an array, and the name lacks the local_ prefix.
    // Only ok satisfies them all.
    f.write("default", "local_x.json", Folders::entry("local_other"), t0);
    f.write("default", "local_y.json", Folders::entry("local_y", "null"), t0);
    f.write("default", "local_z.json", R"({"sessionId":"local_z")", t0);
    f.write("default", "local_v.json", "[]", t0);
    f.write("default", "notes.json", Folders::entry("notes"), t0);
    f.writeEntry("default", "ok", t0);
    // Named like entries, but a pipe that would block its reader and a device without end.
    ASSERT_TRUE(KelvoTest::makeSpecialFile(KelvoTest::SpecialFile::fifo, f.root("default") + "/acct/org/local_p.json", f.home.path() + "/outside"));
    ASSERT_TRUE(KelvoTest::makeSpecialFile(KelvoTest::SpecialFile::deviceLink, f.root("default") + "/acct/org/local_d.json", f.home.path() + "/outside"));
    f.makeHome("work");
    // The call returning at all is part of the check, since reading the pipe or the device could
    // go on without end.
    EXPECT_EQ(CodeSessionSync::sync(f.stores({{"default", idle}, {"work", idle}})), 1);
    EXPECT_EQ(QDir(f.homeOf("work")).entryList(QDir::Files), QStringList {"local_ok.json"});
}

TEST(CodeSessionSync, ARunningStoreIsNotWrittenUntilItStops)
{
    Folders f;
    f.writeEntry("default", "a", t0);
    f.makeHome("work");
    EXPECT_EQ(CodeSessionSync::sync(f.stores({{"default", idle}, {"work", running}})), 0);
    EXPECT_FALSE(f.exists("work", "local_a.json"));
    f.writeEntry("work", "b", t0);
    // b goes from work to default, while a still waits because work is running.
    EXPECT_EQ(CodeSessionSync::sync(f.stores({{"default", idle}, {"work", running}})), 1)
        << "a running store is a source";
    EXPECT_TRUE(f.exists("default", "local_b.json"));
    // Only a is left to copy: b already lies in both stores with the same time.
    EXPECT_EQ(CodeSessionSync::sync(f.stores({{"default", idle}, {"work", idle}})), 1);
    EXPECT_TRUE(f.exists("work", "local_a.json"));
}

// Claude Desktop saves an index file between the merge's look at it and the copy: its
// version stays, and the next merge shares it instead.
TEST(CodeSessionSync, AFileClaudeDesktopSavesMeanwhileIsLeftForTheNextMerge)
{
    const struct
    {
        const char *what;
        bool targetExists;
    } cases[] = {{"an older copy saved again", true}, {"a file saved where none was", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        f.writeEntry("default", "a", t0.addSecs(60));
        // With a copy in place, the merge has to notice that it changed; without one, that a file
        // has appeared since the plan.
        if (c.targetExists)
            f.writeEntry("work", "a", t0);
        else
            f.makeHome("work");
        const auto stores = f.stores({{"default", idle}, {"work", idle}});
        // sync would plan and copy in one go. Taking the steps apart leaves a gap in which to act
        // as Claude Desktop.
        const QList<CodeSessionSync::Copy> planned = CodeSessionSync::plan(stores);
        ASSERT_EQ(planned.size(), 1);
        ASSERT_EQ(planned.first().target, f.homeOf("work") + "/local_a.json");

        const QByteArray desktops = Folders::entry("local_a") + "\n";
        // At 120 s this version is newer than the planned source at 60 s, so copying over it would
        // lose the latest state. It also turns the direction round: the next merge copies from
        // work to default.
        f.write("work", "local_a.json", desktops, t0.addSecs(120));

        EXPECT_EQ(CodeSessionSync::copy(planned.first()), CodeSessionSync::Outcome::changedMeanwhile);
        EXPECT_EQ(f.read("work", "local_a.json"), desktops);
        EXPECT_EQ(CodeSessionSync::sync(stores), 1);
        EXPECT_EQ(f.read("default", "local_a.json"), desktops) << "the next merge shares Desktop's version";
    }
}

TEST(CodeSessionSync, TheMostRecentlyChangedFolderIsTheHome)
{
    Folders f;
    f.write("work", "local_old.json", Folders::entry("local_old"), t0.addDays(-30), "acct/old-org");
    // Writing the file has just given its folder the present time, so the folder has to be set
    // back after the write to count as the older one.
    setModified(f.root("work") + "/acct/old-org", t0.addDays(-30));
    f.writeEntry("work", "new", t0);
    f.writeEntry("default", "a", t0);
    EXPECT_EQ(CodeSessionSync::home(f.root("work")), f.homeOf("work"));

    // new goes to default and a to work. A third copy would mean that local_old.json had been read
    // from the older folder.
    EXPECT_EQ(CodeSessionSync::sync(f.stores({{"default", idle}, {"work", idle}})), 2);
    EXPECT_TRUE(f.exists("work", "local_a.json"));
    EXPECT_FALSE(f.exists("default", "local_old.json")) << "the other folder is not read";
    EXPECT_EQ(QDir(f.root("work") + "/acct/old-org").entryList(QDir::Files), QStringList {"local_old.json"});

    // A root that does not exist gives no home and no error.
    EXPECT_EQ(CodeSessionSync::home(f.home.path() + "/none"), std::nullopt);
    f.write("flat", "local_a.json", Folders::entry("local_a"), t0, "acct");
    EXPECT_EQ(CodeSessionSync::home(f.root("flat")), std::nullopt) << "files one level down make no home";
}

TEST(CodeSessionSync, OneStoreWithAHomeCopiesNothing)
{
    Folders f;
    f.writeEntry("default", "a", t0);
    EXPECT_EQ(CodeSessionSync::sync(f.stores({{"default", idle}, {"work", idle}})), 0);
    // The merge creates no folder for a store without a home, as it could not tell which account
    // and organisation to use.
    EXPECT_FALSE(QFileInfo::exists(f.root("work")));
}

TEST(CodeSessionSync, ConversationIdentifierOfAFileName)
{
    // local_gone.json and deleted_gone both give gone, which is how a marker finds its
    // conversation. The results fit removing .json from the end, then local_ from the front and
    // then deleted_, once each: local_deleted_abc.json gives abc, but deleted_local_abc keeps its
    // local_. A name with none of them stays as it is.
    const std::pair<const char *, const char *> cases[] = {
        {"local_abc.json", "abc"}, {"deleted_abc", "abc"}, {"deleted_abc.json", "abc"},
        {"local_deleted_abc.json", "abc"}, {"deleted_local_abc", "local_abc"}, {"plain", "plain"},
    };
    for (const auto &[name, id] : cases)
        EXPECT_EQ(CodeSessionSync::sessionID(QString::fromLatin1(name)), QString::fromLatin1(id)) << name;
}
