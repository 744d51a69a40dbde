// Automatic backups: frequencies, default folder and the rotation.
#include "KelvoCore/AutoBackup.h"
#include "KelvoCore/KelvoBackup.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::TestHome;
using enum KelvoBackup::Origin;

namespace {

// A backup folder holding only its manifest, made `day` days into 2026.
QString backupFolder(const TestHome &t, const QString &name, int day, KelvoBackup::Origin origin)
{
    // A negative day gives a date before 2026: -30 is 2 December 2025. The automatic flag follows
    // from the origin, so the manifest alone tells the two sorts of backup apart.
    const KelvoBackup::Manifest manifest {
        .app = "Kelvo AI",
        .format = 1,
        .createdAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addDays(day),
        .schemaVersion = 3,
        .files = {"memory.sqlite"},
        .automatic = origin == KelvoBackup::Origin::automatic,
    };
    // writeFile gives the manifest's path, and path() cuts it back to the backup folder.
    return QFileInfo(t.writeFile("Backups/" + name + ".kelvobackup/manifest.json", manifest.toJson())).path();
}

// Sorted by name and with hidden entries, so two listings of the same folder can be compared
// directly.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(AutoBackup, FrequenciesInOrderWithTheirTexts)
{
    QStringList raw, titles;
    for (const AutoBackup::Frequency frequency : allCases<AutoBackup::Frequency>()) {
        raw.append(toRaw(frequency));
        titles.append(AutoBackup::title(frequency));
    }
    EXPECT_EQ(raw, (QStringList {"off", "daily", "weekly"}));
    EXPECT_EQ(titles, (QStringList {"Off", "Every day", "Every week"}));
    // The case must match: "Daily" is the title's style of writing, not a stored value.
    EXPECT_EQ(fromRaw<AutoBackup::Frequency>(u"Daily"), std::nullopt);
}

TEST(AutoBackup, DefaultFolderIsInTheDataFolder)
{
    TestHome t;
    EXPECT_EQ(AutoBackup::defaultFolder(), t.dataHome() + "/KelvoAI/Backups/Automatic");
}

TEST(AutoBackup, PruneTrashesTheOldestAutomaticBackupsOnly)
{
    TestHome t;
    // Nine automatic backups whose names do not follow their dates.
    QStringList oldest;
    // (i * 5) % 9 gives the days 0, 5, 1, 6, 2, 7, 3, 8, 4 for A to I, so each day occurs once.
    // The days below 2 belong to A and C; prepending leaves C before A, the order in which prune
    // reports them.
    for (int i = 0; i < 9; ++i) {
        const QString path = backupFolder(t, QString("Auto %1").arg(QChar('A' + i)), (i * 5) % 9, automatic);
        if ((i * 5) % 9 < 2)
            oldest.prepend(path);
    }
    // A user's own backups, older than all of them, and things that are no backup.
    backupFolder(t, "Manual old", -30, user);
    // A hidden backup made by the user has to survive as well, and the listing includes it.
    backupFolder(t, ".Manual hidden", -20, user);
    // A backup name without a manifest, then a manifest in a folder without the backup suffix,
    // then a plain file; none of them may be removed or counted.
    t.writeFile("Backups/Broken.kelvobackup/memory.sqlite", "x");
    t.writeFile("Backups/Other folder/manifest.json", "{}");
    t.writeFile("Backups/notes.txt", "keep");
    const QStringList before = namesIn(t.path() + "/Backups");

    // Nine automatic backups with 7 to keep leave two to remove; counting the user's backups too
    // would give a larger number.
    const QStringList pruned = AutoBackup::prune(t.path() + "/Backups", 7);

    EXPECT_EQ(pruned, oldest) << "oldest last";
    // The expected rest is the earlier listing minus the reported paths, so anything removed
    // without being reported shows up as a difference.
    QStringList expected = before;
    for (const QString &path : pruned)
        expected.removeOne(QFileInfo(path).fileName());
    EXPECT_EQ(namesIn(t.path() + "/Backups"), expected);
    // Pruned backups must be found in the trash under their own names, so they can still be
    // restored.
    for (const QString &path : pruned)
        EXPECT_TRUE(QFileInfo::exists(t.dataHome() + "/Trash/files/" + QFileInfo(path).fileName())) << path.toStdString();
}

TEST(AutoBackup, PruneKeepCounts)
{
    // With three automatic backups, keeping 2 removes 1 and keeping 0 removes all 3. A keep count
    // above the number present removes none.
    const struct
    {
        int keep;
        qsizetype pruned;
    } cases[] {{0, 3}, {2, 1}, {3, 0}, {10, 0}};
    for (const auto &c : cases) {
        TestHome t;
        for (int day = 0; day < 3; ++day)
            backupFolder(t, QString("Auto %1").arg(day), day, automatic);
        backupFolder(t, "Manual", 1, user);
        EXPECT_EQ(AutoBackup::prune(t.path() + "/Backups", c.keep).size(), c.pruned) << "keep " << c.keep;
        // Four folders exist at the start, the manual one included, so even with keep 0 one
        // remains.
        EXPECT_EQ(namesIn(t.path() + "/Backups").size(), 4 - c.pruned);
    }
}

TEST(AutoBackup, PruneOfAFolderThatCannotBeListedDoesNothing)
{
    TestHome t;
    // Keep 0 is the strictest count, so an empty result comes from the folder being absent and not
    // from backups being spared. The next check passes a file where a folder is expected.
    EXPECT_TRUE(AutoBackup::prune(t.path() + "/missing", 0).isEmpty());
    EXPECT_TRUE(AutoBackup::prune(t.writeFile("a-file", "x"), 0).isEmpty());
}
