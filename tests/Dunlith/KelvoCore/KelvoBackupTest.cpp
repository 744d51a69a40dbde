// Backup folders: export, manifest, default name.
#include "DatabaseContent.h"
#include "ErrorText.h"
#include "KelvoCore/AutoBackup.h"
#include "KelvoCore/KelvoBackup.h"
#include "KelvoCore/KelvoStore.h"
#include "Common/QtPrinters.h"
#include "Common/SpecialFiles.h"
#include "Common/TestFiles.h"
#include "RawDatabase/RawDatabase.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using KelvoTest::TestHome;

namespace {

const QString notABackup = "This folder isn't a Kelvo AI backup.";
// Has milliseconds on purpose: the manifest is expected to hold 04:10:27 without the .650.
const QDateTime exportTime = QDateTime::fromString("2026-12-16T04:10:27.650Z", Qt::ISODateWithMs);

// A file that cannot be opened gives the same empty array as an empty file, so whether it exists
// has to be checked apart.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are included because the folder of an unfinished backup starts with a dot and
// would otherwise go unseen.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A complete and valid manifest from which tests change one thing at a time. The automatic marker
// keeps its default.
KelvoBackup::Manifest sampleManifest()
{
    return {.app = "Kelvo AI",
            .format = 1,
            .createdAt = QDateTime::fromString("2026-12-16T04:10:27Z", Qt::ISODate),
            .schemaVersion = 3,
            .projects = 2,
            .memories = 5,
            .sessions = 1,
            .files = {"memory.sqlite", "profiles.json"}};
}

} // namespace

TEST(KelvoBackup, ExportWritesTheDatabaseTheExistingExtraFilesAndTheManifest)
{
    TestHome t;
    KelvoStore store(t.path() + "/kelvo.sqlite");
    fillEveryTable(store.path(), "a");
    // An archived memory beside the one fillEveryTable() wrote: the copy has to contain it, but
    // the manifest's count does not include it.
    RawDatabase(store.path())
        .exec("INSERT INTO nodes (id, project_id, kind, title, reliability, source, created_at, updated_at, archived) "
              "VALUES ('gone', 'p-a', 'note', 'Archived', 'verified', 'kelvo-ai', 1, 1, 1)");
    const QString profiles = t.writeFile("Dunlith/profiles.json", R"({"profiles": []})");
    const QString layouts = t.writeFile("KelvoAI/layouts.json", "[1, 2]");

    // Nothing before this creates Backups/new, so the export has to make the folders on the way.
    // The missing file stands between two existing ones, to show that the file after it is still
    // copied.
    const KelvoBackup::Written written = KelvoBackup::exportBackup(
        store, {profiles, t.path() + "/nowhere/missing.json", layouts}, t.path() + "/Backups/new", "Mine",
        exportTime);
    const QString folder = written.folder;
    EXPECT_EQ(written.leftOut, QList<KelvoBackup::LeftOut> {}) << "a missing file is no unreadable one";

    EXPECT_EQ(folder, t.path() + "/Backups/new/Mine.kelvobackup");
    EXPECT_EQ(entriesOf(folder),
              (QStringList {"layouts.json", "manifest.json", "memory.sqlite", "profiles.json"}));
    EXPECT_EQ(bytesOf(folder + "/profiles.json"), bytesOf(profiles));
    EXPECT_EQ(bytesOf(folder + "/layouts.json"), bytesOf(layouts));
    EXPECT_EQ(contentOf(folder + "/memory.sqlite"), contentOf(store.path()));

    KelvoBackup::Manifest expected = sampleManifest();
    expected.createdAt = QDateTime::fromString("2026-12-16T04:10:27Z", Qt::ISODate);
    expected.projects = 1;
    // The nodes table holds two rows here; the archived one is not counted.
    expected.memories = 1;
    expected.sessions = 1;
    // The database comes first and the extra files follow in the order they were passed, not
    // sorted as in the folder listing. The manifest does not name itself.
    expected.files = QStringList {"memory.sqlite", "profiles.json", "layouts.json"};
    EXPECT_EQ(KelvoBackup::manifest(folder), expected);

    // Keys sorted, the date in whole seconds with "Z", no marker of the automatic job.
    const QString text = QString::fromUtf8(bytesOf(folder + "/manifest.json"));
    QStringList keys;
    // Relies on the manifest being written with one key per line. The entries of the files array
    // have no colon after them and so do not match.
    for (const QRegularExpressionMatch &m : QRegularExpression(R"re(^\s*"(\w+)":)re", QRegularExpression::MultilineOption)
                                                .globalMatch(text)) {
        keys.append(m.captured(1));
    }
    EXPECT_EQ(keys, (QStringList {"app", "createdAt", "files", "format", "memories", "projects",
                                  "schemaVersion", "sessions"}));
    EXPECT_TRUE(text.contains(R"("createdAt": "2026-12-16T04:10:27Z")")) << text.toStdString();
}

TEST(KelvoBackup, ExportWithoutExtraFilesListsTheDatabaseAlone)
{
    TestHome t;
    KelvoStore store(t.path() + "/kelvo.sqlite");
    const QString folder =
        KelvoBackup::exportBackup(store, {t.path() + "/profiles.json"}, t.path(), "Empty", exportTime).folder;
    EXPECT_EQ(entriesOf(folder), (QStringList {"manifest.json", "memory.sqlite"}));
    const KelvoBackup::Manifest manifest = KelvoBackup::manifest(folder);
    EXPECT_EQ(manifest.files, QStringList {"memory.sqlite"});
    // Counts are not negative, so a sum of 0 means that each of the three is 0.
    EXPECT_EQ(manifest.projects + manifest.memories + manifest.sessions, 0);
}

// The memory is in every backup: an extra file that cannot be read (and that reading could
// block on, or read without end) is left out, named with why.
TEST(KelvoBackup, AnExtraFileThatCannotBeReadIsLeftOutAndNamedAndTheMemoryIsBackedUp)
{
    // Each kind gets a fresh home, so nothing left by one can affect the next.
    for (const KelvoTest::SpecialFile kind :
         {KelvoTest::SpecialFile::folder, KelvoTest::SpecialFile::fifo, KelvoTest::SpecialFile::deviceCopy,
          KelvoTest::SpecialFile::deviceLink, KelvoTest::SpecialFile::outsideLink, KelvoTest::SpecialFile::oversized}) {
        SCOPED_TRACE(KelvoTest::nameOf(kind));
        TestHome t;
        KelvoStore store(t.path() + "/KelvoAI/kelvo.sqlite");
        fillEveryTable(store.path(), "a");
        const QString profiles = t.writeFile("Dunlith/profiles.json", "[]");
        // Only this path is made unreadable; profiles.json stays an ordinary file, which shows
        // that one bad file does not keep the others out.
        const QString layouts = t.path() + "/KelvoAI/layouts.json";
        if (!KelvoTest::makeSpecialFile(kind, layouts, t.path() + "/elsewhere"))
            continue; // a device node needs the right to make one

        const KelvoBackup::Written written =
            KelvoBackup::exportBackup(store, {profiles, layouts}, t.path() + "/Backups", "Partial", exportTime);

        // Has to stop the test on failure, as first() below needs an entry.
        ASSERT_EQ(written.leftOut.size(), 1);
        EXPECT_EQ(written.leftOut.first().path, layouts);
        EXPECT_FALSE(written.leftOut.first().reason.isEmpty());
        // The text for the user names the file without its folder, followed by the reason in
        // parentheses.
        EXPECT_TRUE(KelvoBackup::leftOutText(written.leftOut).startsWith("layouts.json ("));
        EXPECT_EQ(entriesOf(written.folder), (QStringList {"manifest.json", "memory.sqlite", "profiles.json"}));
        EXPECT_EQ(KelvoBackup::manifest(written.folder).files, (QStringList {"memory.sqlite", "profiles.json"}));
        EXPECT_EQ(contentOf(written.folder + "/memory.sqlite"), contentOf(store.path()));
        // Leaving a file out also means not changing it, nor what a link leads to.
        EXPECT_TRUE(KelvoTest::isUntouched(kind, layouts, t.path() + "/elsewhere"));
    }
}

TEST(KelvoBackup, ExportIntoAnExistingBackupChangesNothing)
{
    TestHome t;
    KelvoStore store(t.path() + "/kelvo.sqlite");
    const QString first = KelvoBackup::exportBackup(store, {}, t.path(), "Same", exportTime).folder;
    const QByteArray manifest = bytesOf(first + "/manifest.json");
    const QByteArray database = bytesOf(first + "/memory.sqlite");

    // The later time would give a different manifest, so equal bytes afterwards show that the
    // first backup was not written again.
    EXPECT_EQ(shownError([&] { KelvoBackup::exportBackup(store, {}, t.path(), "Same", exportTime.addSecs(60)); }),
              "“Same.kelvobackup” already exists.");
    EXPECT_EQ(bytesOf(first + "/manifest.json"), manifest);
    EXPECT_EQ(bytesOf(first + "/memory.sqlite"), database);

    // An ordinary file bearing the name blocks the export just as a folder does, and must keep its
    // content.
    t.writeFile("Taken.kelvobackup", "a file");
    EXPECT_EQ(shownError([&] { KelvoBackup::exportBackup(store, {}, t.path(), "Taken", exportTime); }),
              "“Taken.kelvobackup” already exists.");
    EXPECT_EQ(bytesOf(t.path() + "/Taken.kelvobackup"), "a file");
}

TEST(KelvoBackup, AFailedExportLeavesNoFolderBehind)
{
    TestHome t;
    KelvoStore store(t.path() + "/kelvo.sqlite");
    // Two sources with the same file name would land on the same path in the backup, which is what
    // makes the copy of the second one fail.
    const QString one = t.writeFile("one/profiles.json", "1");
    const QString two = t.writeFile("two/profiles.json", "2");

    const struct
    {
        const char *what;
        // Held as a function so that it runs inside shownError(), which catches what it throws.
        std::function<void()> exportIt;
    } cases[] {
        // SQLite copies nothing while a transaction of the store is open.
        {"database copy", [&] { store.transaction([&] { KelvoBackup::exportBackup(store, {}, t.path(), "B", exportTime); }); }},
        {"extra file copy", [&] { KelvoBackup::exportBackup(store, {one, two}, t.path(), "B", exportTime); }},
        // The partial folder is made, but cannot be opened to be locked.
        {"folder lock", [&] {
             // Lives only until the lambda is left, by an exception too, so the checks below can
             // open folders again.
             const KelvoTest::NoMoreDescriptors none;
             KelvoBackup::exportBackup(store, {}, t.path(), "B", exportTime);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(shownError(c.exportIt), "<no error>");
        EXPECT_FALSE(QFileInfo::exists(t.path() + "/B.kelvobackup"));
        // The home also holds the store and the two source folders, so the listing is filtered for
        // the partial name rather than compared as a whole.
        EXPECT_EQ(entriesOf(t.path()).filter(".B.kelvobackup-partial-"), QStringList()) << "no partial folder either";
    }
}

TEST(KelvoBackup, ExportThenRestoreGivesBackEveryTable)
{
    TestHome t;
    KelvoStore original(t.path() + "/a/kelvo.sqlite");
    fillEveryTable(original.path(), "a");
    const QString folder = KelvoBackup::exportBackup(original, {}, t.path(), "Round trip", exportTime).folder;

    KelvoStore other(t.path() + "/b/kelvo.sqlite");
    // Filled with another tag so that its rows differ from the backup's. Equal content after the
    // restore then shows that the old rows were replaced and not merged with the new ones.
    fillEveryTable(other.path(), "b");
    ASSERT_EQ(KelvoBackup::manifest(folder).app, "Kelvo AI");
    other.restore(folder + "/memory.sqlite");
    EXPECT_EQ(contentOf(other.path()), contentOf(original.path()));
}

TEST(KelvoBackup, ManifestRoundTripsAndIgnoresUnknownKeys)
{
    KelvoBackup::Manifest manifest = sampleManifest();
    EXPECT_EQ(KelvoBackup::Manifest::fromJson(manifest.toJson()), manifest);
    // The sample leaves the marker at its default, so a marker lost in writing or reading would
    // show only with this second round trip.
    manifest.automatic = true;
    EXPECT_EQ(KelvoBackup::Manifest::fromJson(manifest.toJson()), manifest);

    QJsonObject json = QJsonDocument::fromJson(sampleManifest().toJson()).object();
    json.insert("comment", "from a later version");
    EXPECT_EQ(KelvoBackup::Manifest::fromJson(QJsonDocument(json).toJson()), sampleManifest());
}

TEST(KelvoBackup, ManifestNeedsEveryKeyWithItsType)
{
    // The starting point is a manifest with every key in order, so each refusal below comes from
    // the one key that was changed.
    const QJsonObject good = QJsonDocument::fromJson(sampleManifest().toJson()).object();
    const struct
    {
        const char *key;
        // Types are strict: 1.5 is no whole number, 4294967296 is 2^32 and does not fit 32 bits,
        // and a date given as a number is refused. One entry that is not a string spoils the whole
        // files list.
        QJsonValue value; // undefined: the key is removed
    } cases[] {
        {"app", QJsonValue::Undefined},           {"app", 3},
        {"format", QJsonValue::Undefined},        {"format", "1"},
        {"format", 1.5},                          {"createdAt", QJsonValue::Undefined},
        {"createdAt", "yesterday"},               {"createdAt", 1765858227},
        {"schemaVersion", QJsonValue::Undefined}, {"schemaVersion", 4294967296.0},
        {"projects", QJsonValue::Undefined},      {"memories", QJsonValue::Null},
        {"sessions", true},                       {"files", QJsonValue::Undefined},
        {"files", "memory.sqlite"},               {"files", QJsonArray {"memory.sqlite", 2}},
    };
    for (const auto &c : cases) {
        // A fresh copy for each case, so the changes do not add up.
        QJsonObject json = good;
        if (c.value.isUndefined())
            json.remove(c.key);
        else
            json.insert(c.key, c.value);
        EXPECT_EQ(KelvoBackup::Manifest::fromJson(QJsonDocument(json).toJson()), std::nullopt)
            << c.key << " = " << QJsonDocument(QJsonArray {c.value}).toJson(QJsonDocument::Compact).toStdString();
    }
    // Valid JSON that is not an object, then text that is not valid JSON: both give no manifest
    // instead of an exception.
    EXPECT_EQ(KelvoBackup::Manifest::fromJson("[]"), std::nullopt);
    EXPECT_EQ(KelvoBackup::Manifest::fromJson("{"), std::nullopt);
}

TEST(KelvoBackup, FoldersThatAreNoBackupOfOursAreRefused)
{
    TestHome t;
    KelvoBackup::Manifest foreign = sampleManifest();
    foreign.app = "Other App";
    QJsonObject withoutFiles = QJsonDocument::fromJson(sampleManifest().toJson()).object();
    // Everything else stays valid, so the missing key alone has to be enough for the refusal.
    withoutFiles.remove("files");

    const struct
    {
        const char *what;
        // path() takes the folder from the path of the file just written. In the last case that
        // folder is manifest.json itself, and "/.." leads back up to odd.kelvobackup.
        QString folder;
    } cases[] {
        {"no manifest", QFileInfo(t.writeFile("none.kelvobackup/profiles.json", "[]")).path()},
        {"no folder", t.path() + "/missing.kelvobackup"},
        {"another app", QFileInfo(t.writeFile("foreign.kelvobackup/manifest.json", foreign.toJson())).path()},
        {"no files key",
         QFileInfo(t.writeFile("partial.kelvobackup/manifest.json", QJsonDocument(withoutFiles).toJson())).path()},
        {"not JSON", QFileInfo(t.writeFile("text.kelvobackup/manifest.json", "app: Kelvo AI")).path()},
        {"manifest is a folder", QFileInfo(t.writeFile("odd.kelvobackup/manifest.json/x", "")).path() + "/.."},
    };
    // All of these get the same message, whatever the reason. The folder without a manifest holds
    // no memory.sqlite either; with one it would be reported as an incomplete backup.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shownError([&] { KelvoBackup::manifest(c.folder); }), notABackup);
    }
}

// A backup that was stopped while it was made says why it cannot be restored, whether it
// still has its partial name or was written under its final name by an earlier version.
TEST(KelvoBackup, ABackupThatWasNeverFinishedSaysSo)
{
    TestHome t;
    const QString neverFinished = "This backup was never finished: Kelvo AI stopped while it was being made, so it "
                                  "can't be restored. Choose a backup whose name ends in .kelvobackup.";
    const QString incomplete = "This backup is incomplete: it has no manifest.json, which is written last, so it was "
                               "stopped while it was being made and can't be restored.";
    const struct
    {
        const char *what;
        // The name is judged before the content: the first folder has a good manifest and is still
        // refused for its partial name. The final slash matters because QFileInfo sees an empty
        // file name in such a path.
        QString folder;
        QString error;
    } cases[] {
        {"partial, whole",
         QFileInfo(t.writeFile(".Mine.kelvobackup-partial-Ab12Cd/manifest.json", sampleManifest().toJson())).path(),
         neverFinished},
        {"partial, chosen with a final slash",
         QFileInfo(t.writeFile(".Other.kelvobackup-partial-Xy98Zw/memory.sqlite", "x")).path() + "/", neverFinished},
        {"under its final name, without its manifest",
         QFileInfo(t.writeFile("Old.kelvobackup/memory.sqlite", "x")).path(), incomplete},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shownError([&] { KelvoBackup::manifest(c.folder); }), c.error);
    }
}

// kill -9 or a power cut at any step of a backup: nothing bears a backup's name, the rotation
// passes over what is left, and the next backup into that folder takes it away.
TEST(KelvoBackup, ABackupStoppedForGoodLeavesNothingUnderABackupsName)
{
    const KelvoBackup::Step steps[] = {KelvoBackup::Step::databaseCopied, KelvoBackup::Step::extraFilesCopied,
                                       KelvoBackup::Step::manifestWritten};
    // The manifest is complete after the last of these steps, yet the folder must still bear its
    // partial name: renaming has to come after everything else.
    for (const KelvoBackup::Step step : steps) {
        SCOPED_TRACE(int(step));
        TestHome t;
        KelvoStore store(t.path() + "/kelvo.sqlite");
        fillEveryTable(store.path(), "a");
        const QString destination = t.path() + "/Backups";

        // Runs as a process of its own because it has to die without any clean-up, which would
        // also end the test program.
        QProcess stopped;
        // The step is passed as its number, so the helper program has to be built with the same
        // enumeration.
        stopped.start(KelvoTest::programsDir() + "/stopped-backup",
                      {store.path(), destination, "Stopped", QString::number(int(step))});
        ASSERT_TRUE(stopped.waitForFinished(60000));
        // A normal exit would mean that the backup ran past the chosen step. The line of output
        // then shows that the stop was the intended one and not some other crash.
        ASSERT_EQ(stopped.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(stopped.readAllStandardOutput(), "stopping\n");

        EXPECT_FALSE(QFileInfo::exists(destination + "/Stopped.kelvobackup"));
        const QStringList left = entriesOf(destination);
        // first() below needs an entry, and a second one would mean that more than the partial
        // folder was left.
        ASSERT_EQ(left.size(), 1);
        EXPECT_TRUE(left.first().startsWith(".Stopped.kelvobackup-partial-")) << left.first().toStdString();
        EXPECT_TRUE(KelvoBackup::isPartial(left.first()));
        EXPECT_TRUE(shownError([&] { KelvoBackup::manifest(destination + "/" + left.first()); })
                        .startsWith("This backup was never finished"));
        // Both the returned list and the folder are checked: the rotation must report nothing and
        // remove nothing.
        EXPECT_EQ(AutoBackup::prune(destination, 0), QStringList());
        EXPECT_EQ(entriesOf(destination), left);

        // Uses a different name, since the leftover has to go whatever backup it belonged to. No
        // process holds a lock on it any more: the kernel released it when the helper died.
        KelvoBackup::exportBackup(store, {}, destination, "Next", exportTime);
        EXPECT_EQ(entriesOf(destination), QStringList {"Next.kelvobackup"});
    }
}

// Another program's backup into the same folder, under way, is not taken for abandoned.
TEST(KelvoBackup, APartialBackupThatIsBeingMadeIsLeftAlone)
{
    TestHome t;
    KelvoStore store(t.path() + "/kelvo.sqlite");
    const QString destination = t.path() + "/Backups";
    // Made by hand in the form of a partial folder, so only the lock tells it from an abandoned
    // one.
    const QString partial = destination + "/.Busy.kelvobackup-partial-Qw12Er";
    ASSERT_TRUE(QDir().mkpath(partial));
    const int held = ::open(QFile::encodeName(partial).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // flock() belongs to the open file description, so a lock taken here also conflicts with one
    // the export tries on a descriptor of its own. That lets one process play both programs. The
    // descriptor has to stay open until the listing is checked, as closing it releases the lock.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    KelvoBackup::exportBackup(store, {}, destination, "Mine", exportTime);
    EXPECT_EQ(entriesOf(destination), (QStringList {".Busy.kelvobackup-partial-Qw12Er", "Mine.kelvobackup"}));
    ::close(held);
}

TEST(KelvoBackup, DefaultNameTakesDateAndTimeFromTheLocalClock)
{
    const struct
    {
        // POSIX zones count west as positive, so KLV+5 is five hours behind UTC: 02:07:59 on the
        // 15th becomes 21:07 on the 14th, with the seconds cut off and not rounded.
        const char *zone;
        const char *utc;
        const char *name;
    } cases[] {
        // Half past midnight two hours east of UTC: still the previous day in UTC.
        {"KLV-2", "2026-03-14T22:30:00Z", "Kelvo AI Backup 2026-03-15 00.30"},
        {"KLV+5", "2026-03-15T02:07:59Z", "Kelvo AI Backup 2026-03-14 21.07"},
        {"UTC0", "2026-12-31T23:59:00Z", "Kelvo AI Backup 2026-12-31 23.59"},
    };
    for (const auto &c : cases) {
        qputenv("TZ", c.zone);
        // Makes the C library read the changed variable again; setting it alone need not affect
        // later conversions. The zone stays set for the rest of the process, UTC0 being the last.
        tzset();
        EXPECT_EQ(KelvoBackup::defaultName(QDateTime::fromString(c.utc, Qt::ISODate)), c.name) << c.zone;
    }
}
