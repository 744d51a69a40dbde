/*
 * Checks how ActivityTimeline::build() joins code sessions, memory sessions and projects into one
 * list of items, and how ActivityFilter picks from that list. The cases pass in small lists made
 * by TimelineFixtures and look at the ids, the attached sessions, the folders and the order that
 * come out. The filter cases hand matches() the current time as an argument. Times are plain
 * seconds turned into dates by at(), so nothing here waits or depends on the real clock.
 */
#include "Activity/ActivityFilter.h"
#include "Activity/ActivityTimeline.h"
#include "TimelineFixtures.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace TimelineFixtures;

namespace {

// Keeps the order of the items, so comparing the result checks the sorting as well as the content.
QStringList idsOf(const QList<TimelineItem> &items)
{
    QStringList ids;
    for (const TimelineItem &item : items)
        ids.append(item.id);
    return ids;
}

// A missing id is recorded as a failure and answered with an empty item, so the test can go on.
// That item is static because a reference is returned. A found item lies inside the list, which
// has to outlive the reference.
const TimelineItem &itemWithId(const QList<TimelineItem> &items, const QString &id)
{
    for (const TimelineItem &item : items) {
        if (item.id == id)
            return item;
    }
    static const TimelineItem none;
    ADD_FAILURE() << "no item " << id.toStdString();
    return none;
}

// The Claude Code session runs from 1000 s to 2000 s in /code/app.
struct AttachCase
{
    // Becomes part of the test's name, where gtest allows letters, digits and underscores but no
    // spaces.
    const char *name;
    // In seconds, with a fraction so that a case can lie one millisecond outside a bound.
    double memoryStart;
    bool attached;
};

class AttachWindow : public testing::TestWithParam<AttachCase>
{
};

// The window reaches 600 s beyond the session on both sides. For 1000 to 2000 that is 400 to 2600,
// and the start of the memory session has to lie in it: 400 attaches and 399.999 does not.
TEST_P(AttachWindow, IncludesBothBoundsAndNothingOutside)
{
    const AttachCase &c = GetParam();
    const QList<TimelineItem> items =
        ActivityTimeline::build({codeSession("abc", "/code/app", 1000, 2000)},
                                {memorySession("m1", "p1", c.memoryStart)},
                                {project("p1", "/code/app")});
    const TimelineItem &code = itemWithId(items, "code-Work|abc");
    EXPECT_EQ(code.synced(), c.attached);
    // An attached memory session is no longer an item of its own, so one item is left instead of
    // two.
    EXPECT_EQ(items.size(), c.attached ? 1 : 2);
    if (c.attached) {
        EXPECT_EQ(code.kelvo->id, "m1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timeline, AttachWindow,
    testing::Values(AttachCase{"exactly600sBeforeTheStart", 400, true},
                    AttachCase{"aMillisecondEarlier", 399.999, false},
                    AttachCase{"exactly600sAfterTheEnd", 2600, true},
                    AttachCase{"aMillisecondLater", 2600.001, false},
                    AttachCase{"duringTheSession", 1500, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ActivityTimeline, AMemorySessionOfAnotherProjectNeverAttaches)
{
    // 1500 lies within the time window of the code session, so the different project is the one
    // thing that keeps them apart.
    const QList<TimelineItem> items = ActivityTimeline::build(
        {codeSession("abc", "/code/app", 1000, 2000)}, {memorySession("m1", "p2", 1500)},
        {project("p1", "/code/app"), project("p2", "/code/other")});
    EXPECT_EQ(idsOf(items), QStringList({"code-Work|abc", "kelvo-m1"}));
    EXPECT_FALSE(items.at(0).synced());
    EXPECT_EQ(items.at(1).project->id, "p2");
    // The memory session brings no folder here, so the item shows the root of its project.
    EXPECT_EQ(items.at(1).folder, "/code/other");
}

struct PlacementCase
{
    const char *name;
    QList<KelvoProject> projects;
    QString folder;
    // No value means that the session belongs to no project.
    std::optional<QString> expected;
};

class Placement : public testing::TestWithParam<PlacementCase>
{
};

// There is no memory session, so the project of the single item can come only from its folder.
TEST_P(Placement, FindsTheProjectWhoseRootHoldsTheFolder)
{
    const PlacementCase &c = GetParam();
    const QList<TimelineItem> items =
        ActivityTimeline::build({codeSession("abc", c.folder, 1000, 2000)}, {}, c.projects);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].project ? std::optional<QString>(items[0].project->id) : std::nullopt, c.expected);
    // The item keeps the session's own folder, even when the project's root lies further up.
    EXPECT_EQ(items[0].folder, c.folder);
}

// A root holds itself and what lies below it, and the match must end at a slash, so /code/app does
// not hold /code/application. The longest root wins, here the second in the list, and of two equal
// roots the first one wins. A root written as /code/app/ holds /code/app/web but not /code/app.
INSTANTIATE_TEST_SUITE_P(
    Timeline, Placement,
    testing::Values(
        PlacementCase{"longestRootWins", {project("outer", "/code"), project("inner", "/code/app")},
                      "/code/app/web", "inner"},
        PlacementCase{"trailingSlashHoldsBelow", {project("p", "/code/app/")}, "/code/app/web", "p"},
        PlacementCase{"trailingSlashNotItself", {project("p", "/code/app/")}, "/code/app", std::nullopt},
        PlacementCase{"sameRootFirstWins", {project("first", "/code/app"), project("second", "/code/app")},
                      "/code/app", "first"},
        PlacementCase{"siblingWithLongerName", {project("p", "/code/app")}, "/code/application", std::nullopt},
        PlacementCase{"noRootNeverMatches", {project("p", std::nullopt)}, "/code/app", std::nullopt},
        PlacementCase{"outsideEveryProject", {project("p", "/code/app")}, "/elsewhere", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ActivityTimeline, ASessionOutsideEveryProjectPassesOnlyOtherFolders)
{
    // The memory session fits in time, but the code session's folder lies under no root. Both stay
    // separate, one without a project and one in p1.
    const QList<TimelineItem> items = ActivityTimeline::build(
        {codeSession("abc", "/elsewhere", 1000, 2000)}, {memorySession("m1", "p1", 1500)},
        {project("p1", "/code/app")});
    const TimelineItem &code = itemWithId(items, "code-Work|abc");
    EXPECT_FALSE(code.synced());
    ActivityFilter other;
    // With no limit on days, only the project part of the filter decides below.
    other.days.reset();
    // This value asks for items without a project, while a project id asks for the items of that
    // project.
    other.project = ActivityFilter::otherFolders();
    EXPECT_TRUE(other.matches(code, at(3000)));
    EXPECT_FALSE(other.matches(itemWithId(items, "kelvo-m1"), at(3000)));
    ActivityFilter p1 = other;
    p1.project = "p1";
    EXPECT_FALSE(p1.matches(code, at(3000)));
    EXPECT_TRUE(p1.matches(itemWithId(items, "kelvo-m1"), at(3000)));
}

TEST(ActivityTimeline, CompetingSessionsAttachToTheFirstInInputOrderOnlyOnce)
{
    // Both windows hold m1 and m2; the later-ending session comes first, as the hub lists them.
    const QList<TimelineItem> items = ActivityTimeline::build(
        {codeSession("late", "/code/app", 1100, 2100), codeSession("early", "/code/app", 1000, 2000)},
        {memorySession("m2", "p1", 1600), memorySession("m1", "p1", 1500)},
        {project("p1", "/code/app")});
    EXPECT_EQ(idsOf(items), QStringList({"code-Work|late", "code-Work|early"}));
    // The code sessions choose in input order, and each takes the first memory session still free,
    // also in input order. The first one takes m2, although m1 is nearer to its start at 1100, and
    // m1 is left for the second.
    EXPECT_EQ(items[0].kelvo->id, "m2");
    EXPECT_EQ(items[1].kelvo->id, "m1");

    // With a single memory session the first code session gets it. The second stays unsynced,
    // since one memory session is not shared.
    const QList<TimelineItem> one = ActivityTimeline::build(
        {codeSession("late", "/code/app", 1100, 2100), codeSession("early", "/code/app", 1000, 2000)},
        {memorySession("m1", "p1", 1500)}, {project("p1", "/code/app")});
    EXPECT_TRUE(one[0].synced());
    EXPECT_FALSE(one[1].synced());
}

TEST(ActivityTimeline, AMemorySessionOfAnUnknownProjectHasNoPlace)
{
    KelvoSession session = memorySession("m1", "gone", 1000, 2000);
    session.summary.clear();
    // The project "gone" is not in the list, so there is no root to use as the folder. Without a
    // summary either, the title falls back to a fixed text.
    const QList<TimelineItem> items = ActivityTimeline::build({}, {session}, {project("p1", "/code/app")});
    ASSERT_EQ(items.size(), 1);
    EXPECT_FALSE(items[0].project);
    EXPECT_EQ(items[0].folder, "");
    EXPECT_EQ(items[0].title(), "Session in an unknown folder");
    // A memory session that has an end is dated by it, not by its start at 1000.
    EXPECT_EQ(items[0].date, at(2000));
}

TEST(ActivityTimeline, AMemorySessionWithoutEndOrAccount)
{
    KelvoSession session = memorySession("m1", "p1", 1000, std::nullopt, "Cursor");
    session.account.reset();
    const QList<TimelineItem> items = ActivityTimeline::build({}, {session}, {project("p1", "/code/app")});
    ASSERT_EQ(items.size(), 1);
    // Without an end, the start is the date.
    EXPECT_EQ(items[0].date, at(1000));
    EXPECT_EQ(items[0].account, "Not recorded");
    EXPECT_EQ(items[0].provider, "Cursor");
    EXPECT_EQ(items[0].folder, "/code/app");
    ActivityFilter filter;
    // The filter asks for sessions without an account by the same text that the item shows.
    filter.account = "Not recorded";
    EXPECT_TRUE(filter.matches(items[0], at(2000)));
}

TEST(ActivityTimeline, EqualDatesKeepCodeItemsFirstThenInputOrder)
{
    const QList<TimelineItem> items = ActivityTimeline::build(
        {codeSession("a", "/x", 500, 2000), codeSession("b", "/x", 600, 2000)},
        {memorySession("m1", "p1", 100, 2000), memorySession("m2", "p1", 50, 3000),
         memorySession("m3", "p1", 40, 2000)},
        {project("p1", "/code/app")});
    // The newest date comes first, so m2 with its end at 3000 leads. The other four all end at
    // 2000: code sessions go before memory sessions, and within each kind the input order stays,
    // whatever the starts are. The folder /x lies under no root, so nothing attaches and all five
    // remain.
    EXPECT_EQ(idsOf(items), QStringList({"kelvo-m2", "code-Work|a", "code-Work|b", "kelvo-m1", "kelvo-m3"}));
}

TEST(ActivityTimeline, FilesOfBothSessionsAreListedOnceInFirstPlace)
{
    CodeSession code = codeSession("abc", "/code/app", 1000, 2000);
    code.files = {"/code/app/a.cpp", "/code/app/b.cpp", "/code/app/a.cpp"};
    KelvoSession memory = memorySession("m1", "p1", 1000);
    memory.filesChanged = {"/code/app/c.cpp", "/code/app/b.cpp"};
    const QList<TimelineItem> items = ActivityTimeline::build({code}, {memory}, {project("p1", "/code/app")});
    ASSERT_EQ(items.size(), 1);
    // a.cpp occurs twice in the code session and b.cpp in both sessions. Each stays where it first
    // occurred, with the files of the code session ahead of those of the memory session.
    EXPECT_EQ(items[0].files(), QStringList({"/code/app/a.cpp", "/code/app/b.cpp", "/code/app/c.cpp"}));
}

TEST(ActivityTimeline, TitleIsTheSummaryElseTheFolderName)
{
    // The slash at the end must not leave the name empty: /code/app/ still gives "app".
    CodeSession code = codeSession("abc", "/code/app/", 1000, 2000);
    KelvoSession memory = memorySession("m1", "p1", 1000);
    memory.summary.clear();
    // The project's root is /code, so the "app" in the title can come only from the session's own
    // folder.
    const QList<TimelineItem> items = ActivityTimeline::build({code}, {memory}, {project("p1", "/code")});
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].synced());
    EXPECT_EQ(items[0].title(), "Session in app");

    memory.summary = "Fixed the login";
    EXPECT_EQ(ActivityTimeline::build({code}, {memory}, {project("p1", "/code")})[0].title(), "Fixed the login");
}

TEST(ActivityTimeline, CanonicallyEquivalentProjectIdsAreOneProject)
{
    const QString composed = QString::fromUtf8("caf\u00e9");
    const QString decomposed = QString::fromUtf8("cafe\u0301");
    // Both ids read as the same word, but a plain QString comparison finds them different. Without
    // a comparison of the composed forms the memory session would have no project and would not
    // attach.
    const QList<TimelineItem> items = ActivityTimeline::build(
        {codeSession("abc", "/code/app", 1000, 2000)}, {memorySession("m1", decomposed, 1000)},
        {project(composed, "/code/app")});
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].synced());
}

TEST(ActivityTimeline, ProviderOfAClientName)
{
    // Upper-case letters do not prevent a match, as "VS CODE" shows, and "Desktop Agent" counts as
    // Claude Desktop without naming Claude. The names mcp-client and Cursor come back unchanged.
    const QList<std::pair<QString, QString>> table{
        {"mcp-client", "mcp-client"},       {"Claude-Code", "Claude Code"}, {"claude-ai", "Claude Desktop"},
        {"Desktop Agent", "Claude Desktop"}, {"Cursor", "Cursor"},           {"VS CODE", "Claude Code"},
    };
    for (const auto &[client, provider] : table)
        EXPECT_EQ(ActivityTimeline::provider(client), provider) << client.toStdString();
}

TEST(ActivityFilter, DaysCountBackFromNowWithTheBoundIncluded)
{
    TimelineItem item;
    item.date = at(0);
    // The item is dated 0, so now is also its age in seconds. With a limit of one day it passes at
    // 86400 and fails a millisecond later; without a limit even 1e9 passes.
    const struct
    {
        std::optional<int> days;
        double now;
        bool passes;
    } table[] = {
        {1, 86400, true},       {1, 86400.001, false}, {7, 7 * 86400, true},
        {30, 30 * 86400 + 1, false}, {std::nullopt, 1e9, true},
    };
    for (const auto &row : table) {
        ActivityFilter filter;
        filter.days = row.days;
        EXPECT_EQ(filter.matches(item, at(row.now)), row.passes) << row.now;
    }
}

TEST(ActivityFilter, StatusProviderAndAccount)
{
    // Three items come out. Session abc attaches m1, which starts with it. The window of def is
    // 4400 to 6600 and holds no memory session. m2 at 9000 stands alone, with claude-ai read as
    // Claude Desktop.
    const QList<TimelineItem> items = ActivityTimeline::build(
        {codeSession("abc", "/code/app", 1000, 2000), codeSession("def", "/code/app", 5000, 6000, "Home")},
        {memorySession("m1", "p1", 1000), memorySession("m2", "p1", 9000, 9100, "claude-ai")},
        {project("p1", "/code/app")});
    // Gives the ids that pass, in timeline order. At 10000 the items are all less than three hours
    // old, so their age hides none of them.
    const auto passing = [&](const ActivityFilter &filter) {
        QStringList ids;
        for (const TimelineItem &item : items) {
            if (filter.matches(item, at(10000)))
                ids.append(item.id);
        }
        return ids;
    };
    ActivityFilter filter;
    // A memory session on its own is synced too: it is in the memory.
    filter.status = ActivityFilter::Status::synced;
    EXPECT_EQ(passing(filter), QStringList({"kelvo-m2", "code-Work|abc"}));
    filter.status = ActivityFilter::Status::notSynced;
    EXPECT_EQ(passing(filter), QStringList({"code-Home|def"}));
    filter.status = ActivityFilter::Status::all;
    filter.provider = "Claude Desktop";
    EXPECT_EQ(passing(filter), QStringList({"kelvo-m2"}));
    // The same filter is used throughout, so the provider is cleared before the account is tried;
    // otherwise it would go on narrowing the result.
    filter.provider.reset();
    filter.account = "Home";
    EXPECT_EQ(passing(filter), QStringList({"code-Home|def"}));
}

TEST(ActivityFilter, StatusRawTexts)
{
    for (const auto status :
         {ActivityFilter::Status::all, ActivityFilter::Status::synced, ActivityFilter::Status::notSynced})
        EXPECT_EQ(fromRaw<ActivityFilter::Status>(toRaw(status)), status);
    // The round trip above would still pass if the text were renamed, so one text is checked
    // literally.
    EXPECT_EQ(toRaw(ActivityFilter::Status::notSynced), "notSynced");
    // The match is exact: a capital letter is enough to make the text unknown, and an unknown text
    // gives no value instead of a default.
    EXPECT_FALSE(fromRaw<ActivityFilter::Status>(u"Synced"));
}

} // namespace
