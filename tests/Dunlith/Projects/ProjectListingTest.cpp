/*
 * Checks the project list's search, filter and sort, the wording of statuses and titles, and the
 * task percentage, on small stores built in memory. The helpers build projects from a few values
 * and reduce a result to its ids, so that one comparison covers both which projects are kept and
 * their order. The translation test installs a translator for the whole application and takes it
 * out again, so later tests read English.
 */
#include "Projects/ProjectListing.h"
#include "Projects/ProjectStatusText.h"
#include "Projects/TaskProgress.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Created at `created`, updated at `updated`, last active at `active` (none when 0).
KelvoProject project(const QString &name, const QString &status = QStringLiteral("active"), qint64 created = 0,
                     qint64 updated = 0, qint64 active = 0, const QString &summary = {},
                     const std::optional<QString> &rootPath = std::nullopt)
{
    // The id and slug derive from the name: "Shop" gives "Shop-id" and "slug-shop". Expected lists
    // use these ids, and the search test relies on the slug and id holding text that the other
    // fields lack.
    KelvoProject p;
    p.id = name + QStringLiteral("-id");
    p.name = name;
    p.slug = QStringLiteral("slug-") + name.toLower();
    p.status = status;
    p.summary = summary;
    p.rootPath = rootPath;
    p.createdAt = at(created);
    p.updatedAt = at(updated);
    // Zero leaves the activity date unset rather than setting it to the epoch, which is what makes
    // the recent sort fall back to the update date.
    if (active)
        p.lastActivityAt = at(active);
    return p;
}

// Keeps the order of the projects, so comparing two lists also checks the sort.
QStringList ids(const QList<KelvoProject> &projects)
{
    QStringList result;
    for (const KelvoProject &p : projects)
        result.append(p.id);
    return result;
}

// A fixed locale keeps the name order independent of the machine's settings.
const QLocale english(QLocale::English, QLocale::UnitedKingdom);

} // namespace

TEST(ProjectListing, QueryMatchesNameSummaryAndRootPathOnly)
{
    // "foo" occurs in a different field of each of the first three projects, in differing case:
    // the name, the root path, the summary. All dates are equal, so the recent sort leaves the
    // store's order as it is.
    const QList<KelvoProject> store {
        project(QStringLiteral("foo app")),
        project(QStringLiteral("Shop"), QStringLiteral("active"), 0, 0, 0, {}, QStringLiteral("/home/me/FOO/shop")),
        project(QStringLiteral("Blog"), QStringLiteral("active"), 0, 0, 0, QStringLiteral("A FOOd blog")),
        project(QStringLiteral("Other")),
    };
    const struct
    {
        const char *query;
        QStringList expected;
    } cases[] = {
        {"", {"foo app-id", "Shop-id", "Blog-id", "Other-id"}},
        {"   \t ", {"foo app-id", "Shop-id", "Blog-id", "Other-id"}},
        {" Foo ", {"foo app-id", "Shop-id", "Blog-id"}},
        {"\tfood", {"Blog-id"}},
        // Only the slug and the id hold these.
        {"slug-", {}},
        {"-id", {}},
        // Line breaks are not trimmed.
        {"foo\n", {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ids(ProjectListing::apply(store, QString::fromUtf8(c.query), ProjectFilter::all, ProjectSort::recent,
                                            english)),
                  c.expected)
            << c.query;
    }
}

TEST(ProjectListing, StatusFilterKeepsExactStatusesAndAllKeepsEveryProject)
{
    // "Archived" with a capital and "paused" match no single filter, so only `all` shows them.
    // "inactive" contains "active", which would expose a match on part of the word.
    const QList<KelvoProject> store {
        project(QStringLiteral("A"), QStringLiteral("active")),
        project(QStringLiteral("B"), QStringLiteral("archived")),
        project(QStringLiteral("C"), QStringLiteral("Archived")),
        project(QStringLiteral("D"), QStringLiteral("paused")),
        project(QStringLiteral("E"), QStringLiteral("inactive")),
    };
    const struct
    {
        ProjectFilter filter;
        QStringList expected;
    } cases[] = {
        {ProjectFilter::all, {"A-id", "B-id", "C-id", "D-id", "E-id"}},
        {ProjectFilter::active, {"A-id"}},
        {ProjectFilter::inactive, {"E-id"}},
        {ProjectFilter::archived, {"B-id"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ids(ProjectListing::apply(store, {}, c.filter, ProjectSort::recent, english)), c.expected)
            << toRaw(c.filter).toStdString();
}

TEST(ProjectListing, SortsAreStableAndUseTheActivityDateElseTheUpdate)
{
    // In the store's order: activity date, newest first.
    const QList<KelvoProject> store {
        project(QStringLiteral("beta"), QStringLiteral("active"), 10, 50, 90),
        project(QStringLiteral("alpha"), QStringLiteral("active"), 30, 80, 0),
        project(QStringLiteral("Alpha"), QStringLiteral("active"), 20, 10, 80),
        project(QStringLiteral("Éclair"), QStringLiteral("active"), 30, 10, 20),
        project(QStringLiteral("zeta"), QStringLiteral("active"), 5, 10, 20),
    };
    // Ties keep the store's order: by creation, alpha and Éclair share 30 and alpha comes first
    // there. By name, case does not separate alpha from Alpha, and Éclair sorts as an E, where
    // plain code point order would put it after zeta.
    const struct
    {
        ProjectSort sort;
        QStringList expected;
    } cases[] = {
        // alpha has no last activity: its update (80) ties with Alpha's activity (80).
        {ProjectSort::recent, {"beta-id", "alpha-id", "Alpha-id", "Éclair-id", "zeta-id"}},
        {ProjectSort::name, {"alpha-id", "Alpha-id", "beta-id", "Éclair-id", "zeta-id"}},
        {ProjectSort::created, {"alpha-id", "Éclair-id", "Alpha-id", "beta-id", "zeta-id"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ids(ProjectListing::apply(store, {}, ProjectFilter::all, c.sort, english)), c.expected)
            << toRaw(c.sort).toStdString();

    // With the store reversed, Alpha now comes before alpha. The two therefore compare equal by
    // name, and their order comes from the input alone.
    QList<KelvoProject> reversed(store.crbegin(), store.crend());
    EXPECT_EQ(ids(ProjectListing::apply(reversed, {}, ProjectFilter::all, ProjectSort::name, english)),
              (QStringList {"Alpha-id", "alpha-id", "beta-id", "Éclair-id", "zeta-id"}));
}

TEST(ProjectListing, FilterAndSortTitles)
{
    EXPECT_EQ(title(ProjectFilter::all), QStringLiteral("All"));
    EXPECT_EQ(title(ProjectFilter::archived), QStringLiteral("Archived"));
    EXPECT_EQ(title(ProjectSort::created), QStringLiteral("Date created"));
    EXPECT_EQ(fromRaw<ProjectSort>(u"name"), ProjectSort::name);
    // Raw values match by exact case; an unknown one gives no value instead of a default filter.
    EXPECT_EQ(fromRaw<ProjectFilter>(u"Active"), std::nullopt);
}

// The statuses the program writes read in the interface language, wherever they show (the
// status menu, the badges); a status written by something else keeps its own words.
TEST(ProjectStatus, TitlesOfTheProgramsStatusesAreTranslated)
{
    // Only the exact lowercase statuses are translated: "Active" stays as it is in French. Other
    // text is put in title case, so "on HOLD" reads "On Hold" in both languages.
    const struct {
        const char *status;
        const char *english;
        const char *french;
    } cases[] = {
        {"active", "Active", "Actif"},
        {"inactive", "Inactive", "Inactif"},
        {"archived", "Archived", "Archivé"},
        {"on HOLD", "On Hold", "On Hold"},
        {"Active", "Active", "Active"},
    };
    // The English titles are checked first, while no French translator is installed.
    for (const auto &c : cases)
        EXPECT_EQ(statusTitle(QString::fromUtf8(c.status)), QString::fromUtf8(c.english)) << c.status;
    EXPECT_EQ(title(ProjectFilter::all), QStringLiteral("All"));

    QTranslator french;
    // A failed load ends the test here, before anything is installed that would need removing.
    ASSERT_TRUE(french.load(QStringLiteral(":/i18n/kelvo_projects_fr.qm")));
    QCoreApplication::installTranslator(&french);
    for (const auto &c : cases)
        EXPECT_EQ(statusTitle(QString::fromUtf8(c.status)), QString::fromUtf8(c.french)) << c.status;
    EXPECT_EQ(title(ProjectFilter::all), QStringLiteral("Tous"));
    EXPECT_EQ(title(ProjectFilter::archived), QStringLiteral("Archivé"));
    // The expectations above do not stop the test when they fail, so this line is still reached
    // and French does not leak into other tests.
    QCoreApplication::removeTranslator(&french);
}

TEST(TaskProgress, PercentRoundsHalvesAwayFromZero)
{
    // 1 of 8 is 12.5 and gives 13; 1 of 200 is 0.5 and gives 1, where truncation or rounding
    // halves to even would give 0. With no tasks there is no percentage, rather than 0 or a
    // division by zero.
    const struct
    {
        qint64 done;
        qint64 total;
        std::optional<qint64> percent;
    } cases[] = {
        {1, 8, 13}, {2, 3, 67}, {1, 200, 1}, {0, 3, 0}, {3, 3, 100}, {0, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        KelvoStore::ProjectStats stats;
        stats.tasksDone = c.done;
        stats.tasksTotal = c.total;
        EXPECT_EQ(TaskProgress::percent(stats), c.percent) << c.done << " of " << c.total;
    }
}
