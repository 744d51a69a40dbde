/*
 * Checks how ProfileStore turns a list of accounts into the JSON text of profiles.json under its
 * root, and back again. Each case puts a store on a path inside a TestHome of its own, so no case
 * sees what another left on disk. The cases compare saved bytes exactly or feed hand-written JSON
 * to load(), then look at the disk again to see what the call left behind. A load or save that
 * cannot be done has to throw ProfileStoreError.
 */
#include "Accounts/ProfileStore.h"
#include "Accounts/ProfileStoreError.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::readAll;

using KelvoTest::TestHome;

namespace {

// Takes texts with or without a fraction of a second. An offset in the text stays part of the
// value, so converting it to UTC is left to the store.
QDateTime utc(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs); }

} // namespace

TEST(ProfileStore, SavesSortedKeysAndLoadsTheSameAccounts)
{
    TestHome t;
    const ProfileStore store(t.path() + "/data/Dunlith");
    Profile work;
    work.id = QUuid::fromString(QStringLiteral("8f14e45f-ceea-467f-a0e6-3b2c1d0e9a77"));
    work.name = "Work";
    work.provider = AIProvider::claudeCode;
    work.color = ProfileColor::graphite;
    work.symbol = "cpu.fill";
    work.createdAt = utc("2025-03-01T10:15:00.750Z");
    // 08:00 at +02:00 is 06:00 UTC, the time expected in the file. QDateTime compares moments and
    // not spellings, so this value still equals the one loaded later.
    work.lastUsedAt = utc("2025-03-02T08:00:00+02:00");
    // Provider, colour, symbol and last use are left unset, so the expected text shows the
    // defaults claudeDesktop, orange and person.fill, and no lastUsedAt key at all.
    Profile home;
    home.id = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000a"));
    home.name = "Home";
    home.createdAt = utc("2025-01-01T00:00:00Z");

    ASSERT_NO_THROW(store.save({work, home}));

    // The whole text is compared, so the four-space indent, the upper-case ids, the UTC times and
    // the final newline are all part of the format. Keys are sorted within an account, but the
    // accounts stay in the order given to save().
    EXPECT_EQ(readAll(store.profilesFile()),
              "[\n"
              "    {\n"
              "        \"color\": \"graphite\",\n"
              "        \"createdAt\": \"2025-03-01T10:15:00Z\",\n"
              "        \"id\": \"8F14E45F-CEEA-467F-A0E6-3B2C1D0E9A77\",\n"
              "        \"lastUsedAt\": \"2025-03-02T06:00:00Z\",\n"
              "        \"name\": \"Work\",\n"
              "        \"provider\": \"claudeCode\",\n"
              "        \"symbol\": \"cpu.fill\"\n"
              "    },\n"
              "    {\n"
              "        \"color\": \"orange\",\n"
              "        \"createdAt\": \"2025-01-01T00:00:00Z\",\n"
              "        \"id\": \"00000000-0000-4000-8000-00000000000A\",\n"
              "        \"name\": \"Home\",\n"
              "        \"provider\": \"claudeDesktop\",\n"
              "        \"symbol\": \"person.fill\"\n"
              "    }\n"
              "]\n");

    work.createdAt = utc("2025-03-01T10:15:00Z"); // the fraction of a second is not kept
    EXPECT_EQ(store.load(), (QList<Profile>{work, home}));
    // The folder name uses the same upper-case spelling as the file, although the id was parsed
    // from lower-case text. On a case-sensitive file system another spelling would be another
    // folder.
    EXPECT_EQ(store.claudeCodeFolder(work.id),
              t.path() + "/data/Dunlith/profiles/8F14E45F-CEEA-467F-A0E6-3B2C1D0E9A77/claude-code");
    EXPECT_EQ(store.userDataFolder(work.id),
              t.path() + "/data/Dunlith/profiles/8F14E45F-CEEA-467F-A0E6-3B2C1D0E9A77/user-data");
    EXPECT_FALSE(QFileInfo::exists(store.root() + "/profiles")) << "saving creates no account folder";
}

TEST(ProfileStore, NoFileLoadsAsNoAccountsAndCreatesNothing)
{
    TestHome t;
    const ProfileStore store(t.path() + "/Dunlith");
    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(store.root()));
    // An empty array gives the same result as a missing file. A file of zero bytes does not: it is
    // an error, as a later case shows.
    t.writeFile("Dunlith/profiles.json", "[]");
    EXPECT_TRUE(store.load().isEmpty());
}

TEST(ProfileStore, FillsDefaultsAndLeavesAnAbsentLastUseOut)
{
    TestHome t;
    const ProfileStore store(t.path() + "/Dunlith");
    // The first account leaves the optional keys out and carries an unknown key, which must not
    // fail the load. The second gives three of them as null, which has to count as absent.
    t.writeFile("Dunlith/profiles.json",
                R"([{"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a77","name":"A","createdAt":"2025-03-01T10:15:00Z","extra":1},
                    {"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78","name":"B","createdAt":"2025-03-01T10:15:00Z",
                     "provider":"claudeCode","lastUsedAt":null,"color":null,"symbol":null}])");
    const QList<Profile> loaded = store.load();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].provider, AIProvider::claudeDesktop);
    EXPECT_EQ(loaded[0].color, ProfileColor::orange);
    EXPECT_EQ(loaded[0].symbol, "person.fill");
    EXPECT_EQ(loaded[1].provider, AIProvider::claudeCode);
    EXPECT_EQ(loaded[1].color, ProfileColor::orange);
    EXPECT_FALSE(loaded[1].lastUsedAt.has_value());

    // Saving what was loaded must not turn a missing or null last use into a key.
    store.save(loaded);
    EXPECT_FALSE(readAll(store.profilesFile()).contains("lastUsedAt"));
}

TEST(ProfileStore, OneBadAccountFailsTheWholeLoadAndTheFileStays)
{
    // This valid account comes first in each file below, so a load that returned just the accounts
    // it could read would be noticed.
    const QByteArray good = R"({"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a77","name":"A","createdAt":"2025-03-01T10:15:00Z"})";
    // Some of these values would pass a plain Qt conversion: QUuid::fromString accepts an id in
    // braces, and QDateTime::fromString accepts a date without a time. The store has to be
    // stricter than both.
    const struct
    {
        const char *what;
        QByteArray bad;
    } cases[] = {
        {"unknown colour", R"({"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78","name":"B","createdAt":"2025-03-01T10:15:00Z","color":"magenta"})"},
        {"unknown provider", R"({"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78","name":"B","createdAt":"2025-03-01T10:15:00Z","provider":"chatgpt"})"},
        {"no createdAt", R"({"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78","name":"B"})"},
        {"date without time", R"({"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78","name":"B","createdAt":"2025-03-01"})"},
        {"date as number", R"({"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78","name":"B","createdAt":1740824100})"},
        {"id not a UUID", R"({"id":"not-a-uuid","name":"B","createdAt":"2025-03-01T10:15:00Z"})"},
        {"id in braces", R"({"id":"{8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78}","name":"B","createdAt":"2025-03-01T10:15:00Z"})"},
        {"name null", R"({"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78","name":null,"createdAt":"2025-03-01T10:15:00Z"})"},
        {"symbol a number", R"({"id":"8f14e45f-ceea-467f-a0e6-3b2c1d0e9a78","name":"B","createdAt":"2025-03-01T10:15:00Z","symbol":3})"},
        {"element not an object", R"("B")"},
    };
    for (const auto &c : cases) {
        TestHome t;
        const ProfileStore store(t.path() + "/Dunlith");
        const QByteArray file = "[" + good + ",\n" + c.bad + "]";
        t.writeFile("Dunlith/profiles.json", file);
        EXPECT_THROW(store.load(), ProfileStoreError) << c.what;
        // The bytes must be unchanged. A failed load that wrote back the good account alone would
        // lose the other one.
        EXPECT_EQ(readAll(store.profilesFile()), file) << c.what;
    }
    // An object at the top level, JSON that breaks off and a file of zero bytes are errors of the
    // whole file, not of one account.
    for (const QByteArray &notAList : {QByteArray("{\"id\":1}"), QByteArray("[{"), QByteArray("")}) {
        TestHome t;
        t.writeFile("Dunlith/profiles.json", notAList);
        EXPECT_THROW(ProfileStore(t.path() + "/Dunlith").load(), ProfileStoreError) << notAList.constData();
    }
}

TEST(ProfileStore, AFailedSaveWritesNothingAndSaysWhy)
{
    TestHome t;
    // The root would have to lie below a plain file, so its folder cannot be created, whatever
    // rights the test runs with.
    const QString blocker = t.writeFile("blocker", "a file where the root's parent should be");
    const ProfileStore store(blocker + "/Dunlith");
    try {
        // An empty list is enough to fail, because the folder and the file are needed even when
        // there is no account to write.
        store.save({});
        // FAIL() returns from the test body, so the check of the blocker at the end is reached
        // only after an exception.
        FAIL() << "saving under a file succeeded";
    } catch (const ProfileStoreError &error) {
        EXPECT_TRUE(error.description().contains(blocker)) << error.description().toStdString();
    }
    EXPECT_EQ(readAll(blocker), "a file where the root's parent should be");
}
