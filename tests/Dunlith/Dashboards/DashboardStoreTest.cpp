// The layouts file as the store reads and writes it.
#include "Dashboards/DashboardStore.h"
#include "DashboardTesting.h"
#include "KelvoCore/KelvoStoreError.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace DashboardTesting;
using KelvoTest::readAll;
using KelvoTest::TestHome;

namespace {

// The tests put raw bytes of a layouts file on disk, open a DashboardStore on that path, change it
// through its methods and compare the state in memory, the bytes on disk and the signals sent. The
// JSON is built from the inside out, widgets into layouts and layouts into the file, so a test can
// spoil one piece and leave the rest valid. The starting file has to be in place before its store
// is constructed. A second store opened on the same path shows what was really saved.
const QString layoutA = "11111111-1111-4111-8111-111111111111";
const QString layoutB = "22222222-2222-4222-8222-222222222222";
const QString widgetA = "AAAAAAAA-0000-4000-8000-000000000001";
const QString widgetB = "AAAAAAAA-0000-4000-8000-000000000002";

// The arguments go in without JSON escaping. That lets a test pass an unknown kind or an id in
// braces, but a quote or backslash in one of them would break the JSON itself.
QByteArray widgetJson(const QString &id, const char *kind = "tokenUsage", const char *size = "small")
{
    return QStringLiteral(R"({"id":"%1","kind":"%2","size":"%3"})").arg(id, kind, size).toUtf8();
}

// The widgets are the finished objects joined by commas, without the brackets; empty bytes give an
// empty array. All three values are filled in by one call, so a "%2" inside a name would stay as
// text.
QByteArray layoutJson(const QString &id, const QString &name, const QByteArray &widgets)
{
    return QStringLiteral(R"({"id":"%1","name":"%2","widgets":[%3]})").arg(id, name, widgets).toUtf8();
}

// The active id is plain text and is not checked against the layouts, so a test can name a layout
// that isn't there or pass something that is no UUID.
QByteArray fileJson(const QByteArray &layouts, const QString &activeID)
{
    return QStringLiteral(R"({"layouts":[%1],"activeID":"%2"})").arg(layouts, activeID).toUtf8();
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file or a dangling link
    // can't go unnoticed when a test expects exactly one file.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

class DashboardStoreTest : public ::testing::Test
{
protected:
    // The order of these three matters: members are initialised as declared, and the folder is
    // made from the home, the path from the folder.
    TestHome home;
    QString folder = home.path() + "/data/KelvoAI";
    QString path = folder + "/layouts.json";

    // The path here is relative to the test home and must name the same file as the member above,
    // or the store would open a path nobody wrote to.
    void write(const QByteArray &bytes) { home.writeFile("data/KelvoAI/layouts.json", bytes); }
};

} // namespace

TEST_F(DashboardStoreTest, AMissingFileGivesTheStandardLayoutAndIsCreatedOnlyByAChange)
{
    DashboardStore store(path);
    ASSERT_EQ(store.layouts().size(), 1);
    EXPECT_EQ(store.active().name, "Default");
    EXPECT_EQ(store.activeID(), store.layouts().first().id);
    EXPECT_EQ(kindsAndSizes(store.active()), standardKindsAndSizes);
    const QList<QUuid> ids = widgetIds(store.active());
    // The standard layout has nine widgets, so a set of nine means that no two share an id.
    EXPECT_EQ(QSet<QUuid>(ids.begin(), ids.end()).size(), 9);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing written, not even the folder";

    store.add(WidgetKind::activeProjects);
    EXPECT_TRUE(QFileInfo::exists(path)) << "the folder is made on save";
    EXPECT_EQ(store.saveError(), std::nullopt);
    EXPECT_EQ(entries(folder), QStringList {"layouts.json"}) << "a missing file is not set aside";
    // This store reads the file just written. Equal ids show that the ones made for the standard
    // layout were saved and not made anew.
    const DashboardStore again(path);
    EXPECT_EQ(again.layouts(), store.layouts());
    EXPECT_EQ(again.activeID(), store.activeID());
}

TEST_F(DashboardStoreTest, AnUnknownActiveIdGivesTheFirstLayoutAndIsCorrectedAtTheNextSave)
{
    // The active id is a well-formed UUID that neither layout has. The file is therefore accepted,
    // unlike one whose active id is no UUID at all.
    write(fileJson(layoutJson(layoutA, "One", widgetJson(widgetA)) + "," + layoutJson(layoutB, "Two", ""),
                   "99999999-9999-4999-8999-999999999999"));
    DashboardStore store(path);
    EXPECT_EQ(UuidText::write(store.activeID()), layoutA);
    EXPECT_EQ(store.active().name, "One");

    // The layout renamed is not the active one, so the id found in the file afterwards is the
    // corrected one and not a side effect of touching the first layout.
    store.rename(QUuid::fromString(layoutB), "Second");
    const QJsonObject saved = QJsonDocument::fromJson(readAll(path)).object();
    EXPECT_EQ(saved.value("activeID").toString(), layoutA);
}

TEST_F(DashboardStoreTest, WrittenBytesAreCompactJsonWithUpperCaseUuidsReadBackEqual)
{
    write(fileJson(layoutJson(layoutA.toLower(), "  Spaced ", widgetJson(widgetA.toLower(), "claudeLimits", "extraLarge")),
                   layoutA.toLower()));
    DashboardStore store(path);
    ASSERT_EQ(store.layouts().size(), 1) << "lower-case UUIDs are read";
    store.select(QUuid::fromString(layoutA));
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
    // The file said extraLarge, so medium is a real change and the bytes read below are the
    // store's own, not those the test wrote.
    store.resize(QUuid::fromString(widgetA), BentoSize::Medium);

    const QByteArray bytes = readAll(path);
    EXPECT_FALSE(bytes.contains('\n'));
    // Indented JSON puts a space after each colon. The check holds only as long as no name in the
    // file contains a colon followed by a space.
    EXPECT_FALSE(bytes.contains(": ")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(layoutA.toUtf8())) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(widgetA.toUtf8()));
    const QRegularExpression uuid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    // The loop would pass with no match at all; the two checks for known ids above make sure there
    // is something to look at.
    for (const QRegularExpressionMatch &match : uuid.globalMatch(QString::fromUtf8(bytes)))
        EXPECT_EQ(match.captured(), match.captured().toUpper());
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // QJsonObject gives its keys sorted, so the expected lists are alphabetical and say nothing
    // about the order of the keys in the bytes.
    EXPECT_EQ(object.keys(), (QStringList {"activeID", "layouts"}));
    const QJsonObject layout = object.value("layouts").toArray().at(0).toObject();
    EXPECT_EQ(layout.keys(), (QStringList {"id", "name", "widgets"}));
    EXPECT_EQ(layout.value("name").toString(), "  Spaced ");
    // The whole object is compared, so an extra key fails as surely as a wrong value.
    EXPECT_EQ(layout.value("widgets").toArray().at(0).toObject(),
              (QJsonObject {{"id", widgetA}, {"kind", "claudeLimits"}, {"size", "medium"}}));

    const DashboardStore again(path);
    EXPECT_EQ(again.layouts(), store.layouts());
    EXPECT_EQ(again.activeID(), store.activeID());
}

TEST_F(DashboardStoreTest, ReadingIsStrictAboutEveryKeyAndIgnoresUnknownOnes)
{
    const QByteArray widget = widgetJson(widgetA);
    const struct
    {
        const char *name;
        QByteArray bytes;
        // True means the layout in the bytes is shown; false means the whole file is given up for
        // the standard layout, even if only one widget is at fault.
        bool readable;
    } cases[] = {
        {"valid", fileJson(layoutJson(layoutA, "L", widget), layoutA), true},
        {"unknown keys", QStringLiteral(R"({"v":2,"layouts":[{"id":"%1","name":"L","x":[],"widgets":[{"id":"%2","kind":"tokenUsage","size":"small","pinned":true}]}],"activeID":"%1"})").arg(layoutA, widgetA).toUtf8(), true},
        {"unknown kind", fileJson(layoutJson(layoutA, "L", widgetJson(widgetA, "weather")), layoutA), false},
        {"kind in another case", fileJson(layoutJson(layoutA, "L", widgetJson(widgetA, "TokenUsage")), layoutA), false},
        {"unknown size", fileJson(layoutJson(layoutA, "L", widgetJson(widgetA, "tokenUsage", "huge")), layoutA), false},
        {"widget id with braces", fileJson(layoutJson(layoutA, "L", widgetJson("{" + widgetA + "}")), layoutA), false},
        {"widget id without hyphens", fileJson(layoutJson(layoutA, "L", widgetJson(QString(widgetA).remove('-'))), layoutA), false},
        {"activeID not a UUID", fileJson(layoutJson(layoutA, "L", widget), "default"), false},
        {"missing activeID", QStringLiteral(R"({"layouts":[%1]})").arg(layoutJson(layoutA, "L", widget)).toUtf8(), false},
        {"missing name", QStringLiteral(R"({"layouts":[{"id":"%1","widgets":[]}],"activeID":"%1"})").arg(layoutA).toUtf8(), false},
        {"missing widgets", QStringLiteral(R"({"layouts":[{"id":"%1","name":"L"}],"activeID":"%1"})").arg(layoutA).toUtf8(), false},
        {"missing size", QStringLiteral(R"({"layouts":[{"id":"%1","name":"L","widgets":[{"id":"%2","kind":"tokenUsage"}]}],"activeID":"%1"})").arg(layoutA, widgetA).toUtf8(), false},
        {"name a number", QStringLiteral(R"({"layouts":[{"id":"%1","name":5,"widgets":[]}],"activeID":"%1"})").arg(layoutA).toUtf8(), false},
        {"layouts an object", QStringLiteral(R"({"layouts":{},"activeID":"%1"})").arg(layoutA).toUtf8(), false},
        {"widget a text", fileJson(layoutJson(layoutA, "L", "\"w\""), layoutA), false},
        {"top level an array", "[]", false},
        {"not JSON", "{\"layouts\":", false},
        {"empty file", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        const DashboardStore store(path);
        // The name tells the two outcomes apart: a readable row calls its layout "L", while the
        // store's own is "Default".
        if (c.readable) {
            EXPECT_EQ(UuidText::write(store.activeID()), layoutA);
            EXPECT_EQ(store.active().name, "L");
        } else {
            EXPECT_EQ(store.active().name, "Default");
            EXPECT_EQ(kindsAndSizes(store.active()), standardKindsAndSizes);
        }
        EXPECT_EQ(readAll(path), c.bytes) << "starting never writes";
        QFile::remove(path);
    }
}

TEST_F(DashboardStoreTest, ARejectedFileIsSetAsideByTheFirstChangeAndNeverOverwritten)
{
    // Only the widget's kind is unknown here; the rest is valid. One such widget is enough to have
    // the file rejected.
    const QByteArray original = fileJson(layoutJson(layoutA, "Mine", widgetJson(widgetA, "weather")), layoutA);
    write(original);
    DashboardStore store(path);
    // Opening alone leaves the rejected file under its own name; it is moved only when there is
    // something to save.
    EXPECT_EQ(entries(folder), QStringList {"layouts.json"});

    store.add(WidgetKind::activeProjects);
    const QStringList aside = QDir(folder).entryList({"layouts.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The stamp is eight digits, a T, six digits and a Z. The anchors keep a longer name from
    // passing.
    EXPECT_TRUE(QRegularExpression("^layouts\\.json\\.unreadable-\\d{8}T\\d{6}Z$").match(aside.first()).hasMatch());
    EXPECT_EQ(readAll(folder + "/" + aside.first()), original);
    EXPECT_EQ(DashboardStore(path).layouts(), store.layouts());

    // The file at the path is now the store's own. Comparing with the earlier list catches both a
    // second copy and a renamed first one.
    store.add(WidgetKind::activeProjects);
    EXPECT_EQ(QDir(folder).entryList({"layouts.json.unreadable-*"}, QDir::Files), aside) << "set aside once";
}

TEST_F(DashboardStoreTest, WhenTheRejectedFileCannotBeSetAsideNothingIsOverwritten)
{
    // A name so long that the stamped one passes the file system's limit on one name.
    const QString longPath = folder + "/" + QString(240, u'l');
    const QByteArray original = "not json";
    // The suffix adds 28 characters, 12 for ".unreadable-" and 16 for the stamp, so 240 becomes
    // 268, past the usual limit of 255.
    home.writeFile("data/KelvoAI/" + QString(240, u'l'), original);
    DashboardStore store(longPath);
    QSignalSpy errors(&store, &DashboardStore::saveErrorChanged);

    store.add(WidgetKind::activeProjects);
    EXPECT_EQ(readAll(longPath), original);
    ASSERT_TRUE(store.saveError().has_value());
    EXPECT_TRUE(store.saveError()->startsWith("The unreadable layouts file couldn't be set aside: "));
    EXPECT_EQ(errors.count(), 1);
    // Nine standard widgets and the one added: a failed save does not undo the change.
    EXPECT_EQ(store.active().widgets.size(), 10) << "the change stays in memory";
}

TEST_F(DashboardStoreTest, AnEmptyLayoutListStartsStandardAndIsRefusedByRestore)
{
    write(fileJson("", layoutA));
    DashboardStore store(path);
    EXPECT_EQ(kindsAndSizes(store.active()), standardKindsAndSizes);

    const QString backup = home.writeFile("backup/layouts.json", fileJson("", layoutA));
    const QList<DashboardLayout> before = store.layouts();
    try {
        store.restore(backup);
        // Reached only if restore returns. An exception of another type would pass the catch below
        // and fail the test as well.
        ADD_FAILURE() << "restored an empty list";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error, KelvoStoreError::invalid("The backup has no dashboard layout."));
    }
    EXPECT_EQ(store.layouts(), before);
}

TEST_F(DashboardStoreTest, RestoreReplacesEverythingOrThrowsAndChangesNothing)
{
    DashboardStore store(path);
    // The rename makes the store write its file, so the failures below have saved bytes to be
    // compared with. The spy is made afterwards and starts from zero.
    store.rename(store.activeID(), "Mine");
    const QByteArray saved = readAll(path);
    const QList<DashboardLayout> before = store.layouts();
    QSignalSpy layoutsChanged(&store, &DashboardStore::layoutsChanged);

    const struct
    {
        const char *name;
        QString file;
        // Every text starts with an empty one, so the first two rows ask only for a message that
        // isn't empty; the last two also fix its opening words.
        const char *reasonStart;
    } failures[] = {
        {"missing", home.path() + "/backup/none.json", ""},
        {"folder", home.path(), ""},
        {"undecodable", home.writeFile("backup/bad.json", "{"), "The dashboard layouts file is invalid: "},
        {"unknown kind", home.writeFile("backup/kind.json", fileJson(layoutJson(layoutA, "L", widgetJson(widgetA, "x")), layoutA)),
         "The dashboard layouts file is invalid: "},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        try {
            store.restore(f.file);
            ADD_FAILURE() << "no error";
        } catch (const KelvoStoreError &error) {
            EXPECT_EQ(error.kind(), KelvoStoreError::Kind::Invalid);
            EXPECT_FALSE(error.text().isEmpty());
            EXPECT_TRUE(error.text().startsWith(f.reasonStart)) << error.text().toStdString();
        }
        EXPECT_EQ(store.layouts(), before);
        EXPECT_EQ(readAll(path), saved);
    }
    EXPECT_EQ(layoutsChanged.count(), 0);

    // The second layout is the active one, so a restore that fell back to the first would be
    // noticed.
    const QString backup = home.writeFile(
        "backup/good.json", fileJson(layoutJson(layoutA, "One", "") + "," + layoutJson(layoutB, "Two", widgetJson(widgetA)), layoutB));
    store.restore(backup);
    EXPECT_EQ(names(store.layouts()), (QStringList {"One", "Two"}));
    EXPECT_EQ(UuidText::write(store.activeID()), layoutB);
    EXPECT_EQ(DashboardStore(path).layouts(), store.layouts()) << "saved at once";
}

TEST_F(DashboardStoreTest, DuplicateIdsGetFreshOnesAndDeletingNeverEmptiesTheList)
{
    // Three layouts share one id, and the first of them also holds the same widget id twice. The
    // second layout repeats that widget id, which is allowed across layouts.
    write(fileJson(layoutJson(layoutA, "First", widgetJson(widgetA) + "," + widgetJson(widgetA, "claudeLimits", "large"))
                       + "," + layoutJson(layoutA, "Second", widgetJson(widgetA)) + ","
                       + layoutJson(layoutA, "Third", ""),
                   layoutA));
    DashboardStore store(path);
    ASSERT_EQ(names(store.layouts()), (QStringList {"First", "Second", "Third"})) << "nothing dropped";
    EXPECT_EQ(UuidText::write(store.layouts().at(0).id), layoutA) << "the first keeps its id";
    EXPECT_EQ(store.active().name, "First");
    const QSet<QUuid> layoutIds {store.layouts().at(0).id, store.layouts().at(1).id, store.layouts().at(2).id};
    EXPECT_EQ(layoutIds.size(), 3);
    const QList<QUuid> firstWidgets = widgetIds(store.layouts().at(0));
    EXPECT_EQ(UuidText::write(firstWidgets.at(0)), widgetA);
    EXPECT_NE(firstWidgets.at(1), firstWidgets.at(0));
    EXPECT_EQ(kindsAndSizes(store.layouts().at(0)), (QStringList {"tokenUsage:small", "claudeLimits:large"}));
    EXPECT_EQ(UuidText::write(widgetIds(store.layouts().at(1)).at(0)), widgetA) << "unique within its own layout";

    // Five deletions meet three layouts: two take effect and the other three must leave the last
    // one alone. The active id is read anew each time, since the layout it named is gone.
    for (int i = 0; i < 5; ++i)
        store.deleteLayout(store.activeID());
    ASSERT_EQ(store.layouts().size(), 1);
    EXPECT_EQ(store.active().name, "Third");
}

TEST_F(DashboardStoreTest, AFailedSaveIsReportedKeepsTheStateAndAGoodSaveClearsIt)
{
    // A file where the folder should be: neither the folder nor the file can be made.
    const QString blocker = home.writeFile("data/KelvoAI", "in the way");
    DashboardStore store(path);
    QSignalSpy errors(&store, &DashboardStore::saveErrorChanged);

    store.add(WidgetKind::activeProjects);
    ASSERT_TRUE(store.saveError().has_value());
    EXPECT_FALSE(store.saveError()->isEmpty());
    EXPECT_EQ(store.active().widgets.size(), 10);
    store.add(WidgetKind::activeTasks);
    // The second save fails with an equal message, so the error has not changed and no signal
    // follows.
    EXPECT_EQ(errors.count(), 1) << "the same failure again is no change";
    EXPECT_EQ(store.active().widgets.size(), 11);

    ASSERT_TRUE(QFile::remove(blocker));
    // A save writes the whole state, not just the rename, so the two widgets added while saving
    // failed reach the disk now: 9 + 2 = 11.
    store.rename(store.activeID(), "Saved");
    EXPECT_EQ(store.saveError(), std::nullopt);
    // One signal for the error appearing and one for it being cleared.
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(DashboardStore(path).active().widgets.size(), 11);
}

TEST_F(DashboardStoreTest, SignalsOnlyOnARealChange)
{
    DashboardStore store(path);
    QSignalSpy layoutsChanged(&store, &DashboardStore::layoutsChanged);
    QSignalSpy activeChanged(&store, &DashboardStore::activeIDChanged);

    // These five calls ask for what is already so: the first standard widget is large, and the
    // move names the first two widgets in the order they already have.
    store.setActive(store.active());
    store.select(store.activeID());
    store.rename(store.activeID(), "Default");
    store.resize(store.active().widgets.first().id, BentoSize::Large);
    store.move(store.active().widgets.first().id, store.active().widgets.at(1).id);
    EXPECT_EQ(layoutsChanged.count(), 0);
    EXPECT_EQ(activeChanged.count(), 0);

    // A new layout is added and becomes active, so both signals come once; the resize after it
    // touches only the layouts.
    store.newLayout("Other");
    EXPECT_EQ(layoutsChanged.count(), 1);
    EXPECT_EQ(activeChanged.count(), 1);
    store.resize(store.active().widgets.first().id, BentoSize::Small);
    EXPECT_EQ(layoutsChanged.count(), 2);
    EXPECT_EQ(activeChanged.count(), 1);
}
