/*
 * Checks where videos are stored and which folders a brief needs to read. Folder names are built
 * from free text, so the table covers separators, dots, control characters and length limits, each
 * compared below the root folder. Shortening has its own test because the kind goes through a
 * length limit. The readable folders are worked out from the project root, the assets and the
 * music settings.
 */
#include "Motion/MotionBrief.h"
#include "Motion/MotionWorkspace.h"
#include "Platform/AppPaths.h"

#include "Common/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Late in the day and in UTC: turned into local time anywhere east of UTC by half an hour or more,
// it would give 6 March and a different folder name.
const QDateTime march5 = QDateTime(QDate(2026, 3, 5), QTime(23, 30), Qt::UTC);

QString folderName(const std::optional<QString> &project, const QString &kind)
{
    const QString path = MotionWorkspace::folder(project, kind, march5);
    // Drops the root and the slash after it, so the table holds only the two parts that are built
    // from the names.
    return path.mid(MotionWorkspace::root().size() + 1);
}

} // namespace

TEST(MotionWorkspace, RootIsTheVideosFolder)
{
    EXPECT_EQ(MotionWorkspace::root(), AppPaths::videosFolder() + "/Kelvo AI");
}

TEST(MotionWorkspace, FolderNames)
{
    // Exactly 80 characters, with a comma as the 60th. The expected name ends in "lists", so
    // punctuation left at the cut is removed as well.
    const QString eighty = "Launch video for our weekly meal planner: recipes and lists, plus shared plans!!";
    const QString sixty(60, QLatin1Char('x'));
    const QString e = QString::fromUtf8("\u00E9");
    struct Case
    {
        const char *label;
        std::optional<QString> project;
        QString kind;
        QString expected;
    };
    // Two limits apply. The kind keeps 60 visible characters, counting a letter with its accent as
    // one. A folder name also stays within 255 bytes of UTF-8: the date and space take 11, each
    // family emoji 18, so 13 give 245 and a 14th would give 263. For the project, 127 two-byte
    // letters make 254. A project called "." or ".." falls back to "Videos", as it would otherwise
    // point at a folder on the path.
    const Case cases[] = {
        {"no project, blank kind", std::nullopt, "   \n", "Videos/2026-03-05 Video"},
        {"separators", "A/B:C", "Ad/Teaser: v2", "A-B-C/2026-03-05 Ad-Teaser- v2"},
        {"dot dot", "..", "Ad", "Videos/2026-03-05 Ad"},
        {"dot", ".", "Ad", "Videos/2026-03-05 Ad"},
        {"empty", "", "Ad", "Videos/2026-03-05 Ad"},
        {"control characters", QString::fromUtf16(u"Shop\nNew\u0001"), "Ad", "Shop-New-/2026-03-05 Ad"},
        {"80 characters with spaces", "Shop", eighty,
         "Shop/2026-03-05 Launch video for our weekly meal planner- recipes and lists"},
        {"80 characters without spaces", "Shop", QString(80, QLatin1Char('y')), "Shop/2026-03-05 " + QString(60, QLatin1Char('y'))},
        {"exactly 60", "Shop", sixty, "Shop/2026-03-05 " + sixty},
        {"combining marks count once", "Shop", QString::fromUtf16(u"e\u0301").repeated(61),
         "Shop/2026-03-05 " + QString::fromUtf16(u"e\u0301").repeated(60)},
        {"long emoji kind cut at 255 bytes between characters", "Shop",
         QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467").repeated(61),
         "Shop/2026-03-05 " + QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467").repeated(13)},
        {"long project name", e.repeated(200), "Ad", e.repeated(127) + "/2026-03-05 Ad"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(folderName(c.project, c.kind), c.expected) << c.label;
}

TEST(MotionWorkspace, Shortened)
{
    EXPECT_EQ(MotionWorkspace::shortened("Plan your week, fast", 15), "Plan your week");
    // Twelve characters end right after "share", but a semicolon follows without a space, so the
    // cut goes back to the space before it. The dash then left at the end goes too.
    EXPECT_EQ(MotionWorkspace::shortened(QString::fromUtf16(u"Plan \u2013 share; go"), 12), "Plan");
    EXPECT_EQ(MotionWorkspace::shortened("short", 60), "short");
    // Without a space to go back to, the text is cut at the limit itself.
    EXPECT_EQ(MotionWorkspace::shortened("abcdef", 3), "abc");
}

TEST(MotionWorkspace, Readable)
{
    const QString home = AppPaths::home();
    const QString cwd = QDir::currentPath();
    struct Case
    {
        const char *label;
        std::optional<QString> root;
        QStringList assets;
        QString assetsFolder;
        MusicSource music;
        QString musicFile;
        QStringList expected;
    };
    // An asset adds the folder it lies in, once, unless the project root already covers it; "/pq"
    // is not inside "/p" although the text starts the same. A loose file in the home folder or at
    // the top of the disk adds nothing, since that would open far too much. Home is still accepted
    // when it is the project root itself.
    const Case cases[] = {
        {"asset under the root adds nothing", "/p", {"/p/shots/a.png", "/q/b.png"}, {}, MusicSource::claude, {}, {"/p", "/q"}},
        {"one folder once", std::nullopt, {"/q/a.png", "/q/b.png"}, {}, MusicSource::claude, {}, {"/q"}},
        {"prefix that is not a folder", "/p", {"/pq/c.png"}, {}, MusicSource::claude, {}, {"/p", "/pq"}},
        {"asset at the top of the disk", std::nullopt, {"/x.png"}, {}, MusicSource::claude, {}, {}},
        {"asset at the top of the home folder", std::nullopt, {home + "/y.png"}, {}, MusicSource::claude, {}, {}},
        {"home as the project root", home, {home + "/y.png"}, {}, MusicSource::claude, {}, {home}},
        {"assets folder and music file", std::nullopt, {}, "/shots", MusicSource::file, "/music/a.mp3", {"/shots", "/music"}},
        {"music file only for the file source", std::nullopt, {}, {}, MusicSource::elevenLabs, "/music/a.mp3", {}},
        {"relative paths from the working folder", std::nullopt, {"shots/a.png"}, {}, MusicSource::claude, {}, {cwd + "/shots"}},
    };
    for (const Case &c : cases) {
        MotionBrief brief;
        brief.assets = c.assets;
        brief.assetsFolder = c.assetsFolder;
        brief.musicSource = c.music;
        brief.musicFile = c.musicFile;
        EXPECT_EQ(MotionWorkspace::readable(c.root, brief), c.expected) << c.label;
    }
}
