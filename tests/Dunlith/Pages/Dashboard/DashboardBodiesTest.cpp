// What each widget body shows for a snapshot and a size.
#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "DashboardFixture.h"

#include "Pages/Dashboard/DashboardBodies.h"
#include "Pages/Dashboard/MiniGraph.h"
#include "Pages/Dashboard/DashboardProjectRow.h"
#include "Pages/Dashboard/FittingColumn.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

namespace {

// The id is the name in lower case, so projects in one snapshot need names that differ by more
// than case. The update time lies an hour back, which gives the row a plausible age.
KelvoProject project(const QString &name, const QString &status = "active", const QString &summary = "Its summary")
{
    KelvoProject p;
    p.id = name.toLower();
    p.name = name;
    p.status = status;
    p.summary = summary;
    p.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
    return p;
}

// The title doubles as the id, so two nodes of one snapshot must not share a title.
KelvoNode node(const QString &title, Reliability reliability = Reliability::Verified)
{
    KelvoNode n;
    n.id = title;
    n.title = title;
    n.reliability = reliability;
    return n;
}

// Both helpers build a body, read it and destroy it again without putting it on screen. A test
// that needs the body itself afterwards has to build its own.
class DashboardBodiesTest : public DashboardFixture
{
protected:
    QStringList texts(WidgetKind kind, BentoSize size, const DashboardSnapshot &snapshot)
    {
        const DashboardWidgetContent content(kind, size, snapshot, environment());
        return shownTexts(&content);
    }
    int rows(WidgetKind kind, BentoSize size, const DashboardSnapshot &snapshot)
    {
        const DashboardWidgetContent content(kind, size, snapshot, environment());
        return int(content.findChildren<DashboardProjectRow *>().size());
    }
};

} // namespace

TEST(DashboardBodyRules, SizeTiers)
{
    using List = DashboardWidgetContent::List;
    // The two lists differ at Medium, with two projects against three rows, and at Large, with six
    // against seven. ExtraLarge has the limits of Large.
    const struct
    {
        BentoSize size;
        int projects;
        int rows;
    } tiers[] = {{BentoSize::Small, 2, 2}, {BentoSize::Medium, 2, 3}, {BentoSize::Large, 6, 7}, {BentoSize::ExtraLarge, 6, 7}};
    for (const auto &t : tiers) {
        EXPECT_EQ(DashboardWidgetContent::rowLimit(List::projects, t.size), t.projects);
        EXPECT_EQ(DashboardWidgetContent::rowLimit(List::rows, t.size), t.rows);
    }
}

// A cell's height is fixed: its list shows the rows that fit whole, from the first, and the
// others once the cell is taller.
TEST(FittingColumn, ShowsOnlyTheRowsItsHeightHoldsWhole)
{
    QWidget cell;
    // The 4 is the gap between rows, as the heights below show: six rows of 40 with five gaps need
    // 6 * 40 + 5 * 4 = 260. The cell is the parent and deletes the column and its rows.
    auto *column = new FittingColumn(4, &cell);
    for (int i = 0; i < 6; ++i) {
        auto *row = new QWidget;
        row->setFixedHeight(40);
        column->addRow(row);
    }
    cell.resize(300, 400);
    // Shown before the resizes, because Qt holds back the resize event of a hidden widget until it
    // is shown. On a visible one it arrives within resize(), so the rows can be counted straight
    // after.
    cell.show();
    const auto shownFirst = [](const QWidget *row) { return !row->isHidden(); };
    const struct
    {
        int height;
        int shown;
    } cases[] = {{300, 6}, {260, 6}, {259, 5}, {130, 3}, {39, 0}, {200, 4}};
    // One pixel short of 260 costs the sixth row. At 130 three rows fit in 128 and a fourth would
    // need 172; at 39 not even one fits. The step from 39 to 200 shows that hidden rows come back:
    // four need 172 and five would need 216.
    for (const auto &c : cases) {
        column->resize(200, c.height);
        const QList<QWidget *> &rows = column->rows();
        EXPECT_EQ(std::count_if(rows.cbegin(), rows.cend(), shownFirst), c.shown) << "height " << c.height;
        // The count alone would allow a gap in the middle. Partitioned means that no shown row
        // follows a hidden one; with none shown or all shown this holds by itself.
        EXPECT_TRUE(std::is_partitioned(rows.cbegin(), rows.cend(), shownFirst)) << "the first rows are the ones shown";
    }
}

TEST_F(DashboardBodiesTest, RecentProjectsRowsSummariesAndBadges)
{
    DashboardSnapshot snapshot;
    // Eight projects are more than the largest limit of six, so the limit decides each count and
    // not the data. The archived one comes first, so that it is among the two rows of the smaller
    // sizes.
    for (int i = 0; i < 8; ++i)
        snapshot.projects.append(project(QStringLiteral("P%1").arg(i), i == 0 ? "archived" : "active"));
    EXPECT_EQ(rows(WidgetKind::recentProjects, BentoSize::Small, snapshot), 2);
    EXPECT_EQ(rows(WidgetKind::recentProjects, BentoSize::Medium, snapshot), 2);
    EXPECT_EQ(rows(WidgetKind::recentProjects, BentoSize::ExtraLarge, snapshot), 6);

    const QStringList small = texts(WidgetKind::recentProjects, BentoSize::Small, snapshot);
    const QStringList medium = texts(WidgetKind::recentProjects, BentoSize::Medium, snapshot);
    EXPECT_FALSE(small.contains("Its summary"));
    EXPECT_TRUE(medium.contains("Its summary"));
    // The square brackets are added by shownTexts around a badge. An archived project gets a badge
    // and an active one gets none.
    EXPECT_EQ(medium.count("[Archived]"), 1) << medium.join(", ").toStdString();
    EXPECT_FALSE(medium.contains("[Active]"));
}

TEST_F(DashboardBodiesTest, TaskAndActivityRowsFollowTheTiersAndShowDataAsPassed)
{
    DashboardSnapshot snapshot;
    // Nine of each are more than the limit of seven for a large list.
    for (int i = 0; i < 9; ++i) {
        // The tags check that the text is shown as it was stored and not read as rich text. Tasks
        // with an odd number belong to a project and the even ones to none.
        KelvoStore::OpenTask task {node(QStringLiteral("<b>Task %1</b>").arg(i)), i % 2 ? std::optional<QString>("Shop") : std::nullopt};
        snapshot.tasks.append(task);
        KelvoActivity activity;
        activity.kind = "memory_added";
        activity.message = QStringLiteral("<i>Row %1</i>").arg(i);
        activity.createdAt = QDateTime::currentDateTimeUtc();
        snapshot.activity.append(activity);
    }
    const struct
    {
        BentoSize size;
        int rows;
    } tiers[] = {{BentoSize::Small, 2}, {BentoSize::Medium, 3}, {BentoSize::Large, 7}};
    for (const auto &t : tiers) {
        // Counts the titles by their common beginning, since the list also holds project names and
        // other texts of the rows.
        EXPECT_EQ(texts(WidgetKind::activeTasks, t.size, snapshot).filter("<b>Task ").size(), t.rows);
        EXPECT_EQ(texts(WidgetKind::recentActivity, t.size, snapshot).filter("<i>Row ").size(), t.rows);
    }
    const QStringList tasks = texts(WidgetKind::activeTasks, BentoSize::Medium, snapshot);
    // Three rows give tasks 0 to 2. Number 1 is the odd one, so a project name follows it and
    // neither of the others.
    EXPECT_EQ(tasks, (QStringList {"<b>Task 0</b>", "<b>Task 1</b>", "Shop", "<b>Task 2</b>"}));
}

TEST_F(DashboardBodiesTest, EmptyStatesOfferTheirActionOnlyWhenNotSmall)
{
    const DashboardSnapshot empty;
    for (const BentoSize size : {BentoSize::Small, BentoSize::Medium}) {
        const DashboardWidgetContent content(WidgetKind::recentProjects, size, empty, environment());
        EXPECT_TRUE(shownTexts(&content).contains("No projects yet"));
        // findChild gives null where there is no button, which is what a small cell must show. For
        // Medium the button is also clicked, and it has to lead to the MCP servers.
        KelvoButton *button = content.findChild<KelvoButton *>();
        EXPECT_EQ(button != nullptr, size != BentoSize::Small);
        if (button) {
            button->click();
            EXPECT_EQ(shell.destination(), AppDestination::mcpServers);
        }
    }
    EXPECT_TRUE(texts(WidgetKind::memoryStatus, BentoSize::Large, empty).contains("Memory is empty"));
    EXPECT_TRUE(texts(WidgetKind::activeTasks, BentoSize::Large, empty).contains("No open tasks"));
    EXPECT_TRUE(texts(WidgetKind::recentActivity, BentoSize::Large, empty).contains("No activity yet"));
    EXPECT_TRUE(texts(WidgetKind::graphPreview, BentoSize::Large, empty).contains("Nothing to map yet"));
    EXPECT_EQ(texts(WidgetKind::activeProjects, BentoSize::Small, empty), (QStringList {"0", "No projects yet"}));
    // A snapshot without token totals means that the logs are still being read. That is not the
    // same as totals of zero, so the body says so instead of showing a 0.
    EXPECT_EQ(texts(WidgetKind::tokenUsage, BentoSize::Medium, empty),
              (QStringList {"Reading logs…", "Claude Code's local session logs are being read."}));
    EXPECT_EQ(texts(WidgetKind::contextOptimization, BentoSize::Small, empty),
              (QStringList {"—", "No context served yet"}));
}

TEST_F(DashboardBodiesTest, MemoryStatusPluralLegendAndUpdateLine)
{
    DashboardSnapshot snapshot;
    // Given out of grade order and with a zero count, so that the body itself has to sort the
    // legend and leave out the empty grade.
    snapshot.reliability = {{Reliability::Outdated, 2}, {Reliability::Verified, 5}, {Reliability::Inferred, 0}};
    snapshot.totalMemories = 7;
    // Set although the medium body has no line for it, so that the missing line comes from the
    // size and not from missing data.
    snapshot.lastMemoryUpdate = QDateTime::currentDateTimeUtc().addSecs(-120);
    snapshot.projects = {project("One")};
    const QStringList one = texts(WidgetKind::memoryStatus, BentoSize::Medium, snapshot);
    EXPECT_EQ(one.filter(" Verified").size() + one.filter(" Outdated").size(), 2);
    // indexOf gives -1 for a missing text, which would also compare as earlier. The count of two
    // above shows that both entries are there.
    EXPECT_EQ(one.indexOf("5 Verified") < one.indexOf("2 Outdated"), true) << "legend in grade order";
    EXPECT_TRUE(one.filter("Inferred").isEmpty()) << "a zero count has no entry";
    EXPECT_TRUE(one.filter("Updated ").isEmpty()) << "medium has no update line";
    EXPECT_FALSE(texts(WidgetKind::memoryStatus, BentoSize::Large, snapshot).filter("Updated ").isEmpty());

}

// In the narrowest window a medium Memory Status is about 185 wide inside: a key that does not
// fit beside the others goes to the next line, whole, in English and in French.
TEST_F(DashboardBodiesTest, MemoryStatusKeepsEveryKeyOfItsLegendReadableWhenNarrow)
{
    DashboardSnapshot snapshot;
    // The three counts add up to the 42 memories set below, and three keys with two-digit figures
    // are what the narrow width has to hold.
    snapshot.reliability = {{Reliability::Verified, 14}, {Reliability::Inferred, 16}, {Reliability::NeedsReview, 12}};
    snapshot.totalMemories = 42;
    snapshot.projects = {project("One"), project("Two")};
    for (const bool inFrench : {false, true}) {
        SCOPED_TRACE(inFrench ? "French" : "English");
        // Declared before the content, so that the French texts are in place while the body is
        // built and outlive it at the end of each turn.
        std::optional<WidgetTesting::FrenchTexts> french;
        if (inFrench)
            french.emplace();
        DashboardWidgetContent content(WidgetKind::memoryStatus, BentoSize::Medium, snapshot, environment());
        content.resize(185, 118);
        content.show();
        // Elided and overflowing texts can be judged once the layout has settled, so nothing is
        // measured before that.
        ASSERT_TRUE(WidgetTesting::settle(&content));
        EXPECT_THAT(WidgetTesting::elidedTexts(&content), testing::IsEmpty());
        EXPECT_THAT(WidgetTesting::overflowing(&content), testing::IsEmpty());
    }
}

// Each caption agrees with the figure it stands under or beside, in English and in French,
// and the figures are grouped ("1 contexts served" and "10040" were shown).
TEST_F(DashboardBodiesTest, CaptionsAgreeWithTheirFigures)
{
    // Each case fills an empty snapshot and names the first texts of the medium body in both
    // languages. Singular and plural cases stand side by side, and figures above a thousand show
    // the grouping.
    const struct {
        const char *name;
        WidgetKind kind;
        std::function<void(DashboardSnapshot &)> fill;
        QStringList english;
        QStringList french;
    } cases[] = {
        {"one memory in one project", WidgetKind::memoryStatus,
         [&](DashboardSnapshot &s) {
             s.totalMemories = 1;
             s.reliability = {{Reliability::Verified, 1}};
             s.projects = {project("One")};
         },
         {"1", "memory in 1 project", "1 Verified"}, {"1", "mémoire dans 1 projet", "1 Vérifié"}},
        {"many memories in two projects", WidgetKind::memoryStatus,
         [&](DashboardSnapshot &s) {
             // Large enough to need a separator, in the headline figure as well as in the legend
             // entry.
             s.totalMemories = 10040;
             s.reliability = {{Reliability::Verified, 10040}};
             s.projects = {project("One"), project("Two")};
         },
         {"10,040", "memories in 2 projects", "10,040 Verified"}, {"10,040", "mémoires dans 2 projets", "10,040 Vérifiés"}},
        {"memories in no project", WidgetKind::memoryStatus,
         [&](DashboardSnapshot &s) {
             // The projects stay empty on purpose, which gives the caption its "0 projects".
             s.totalMemories = 3;
             s.reliability = {{Reliability::NeedsReview, 3}};
         },
         // The French file alone here: 0 takes the singular only where French sets the grammar.
         {"3", "memories in 0 projects", "3 Needs Review"}, {"3"}},
        {"one context", WidgetKind::contextOptimization, [](DashboardSnapshot &s) { s.contextsServed = 1; },
         {"1", "context served", "~0 tokens · estimate"}, {"1", "contexte servi", "~0 jetons · estimation"}},
        {"many contexts", WidgetKind::contextOptimization,
         [](DashboardSnapshot &s) {
             // The two figures are formatted separately: the count becomes "1,040" and the
             // estimate "~12,000".
             s.contextsServed = 1040;
             s.contextTokensEstimate = 12000;
         },
         {"1,040", "contexts served", "~12,000 tokens · estimate"}, {"1,040", "contextes servis", "~12,000 jetons · estimation"}},
        {"one node, one link", WidgetKind::graphPreview,
         [&](DashboardSnapshot &s) {
             s.graphNodes = {node("a")};
             s.totalMemories = 1;
             s.edgeCount = 1;
         },
         {"1", "node", "1", "link"}, {"1", "nœud", "1", "lien"}},
        {"nodes and links", WidgetKind::graphPreview,
         [&](DashboardSnapshot &s) {
             // Two nodes but a total of 1040: the figure over "nodes" is the total number of
             // memories and not the number of nodes in the preview.
             s.graphNodes = {node("a"), node("b", Reliability::Inferred)};
             s.totalMemories = 1040;
             s.edgeCount = 12;
         },
         {"1,040", "nodes", "12", "links"}, {"1,040", "nœuds", "12", "liens"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DashboardSnapshot snapshot;
        c.fill(snapshot);
        // Compares as many leading texts as the case lists, so a case can leave out what follows,
        // as the French list with the single "3" does.
        EXPECT_EQ(texts(c.kind, BentoSize::Medium, snapshot).mid(0, c.english.size()), c.english);
        // Lasts to the end of this turn of the loop, so the English texts have to be read before
        // it and the next case starts in English again.
        const WidgetTesting::FrenchTexts french;
        EXPECT_EQ(texts(c.kind, BentoSize::Medium, snapshot).mid(0, c.french.size()), c.french);
    }
}

TEST_F(DashboardBodiesTest, GraphPreviewFiguresOnlyWhenNotSmall)
{
    DashboardSnapshot snapshot;
    snapshot.graphNodes = {node("a"), node("b", Reliability::Inferred)};
    snapshot.totalMemories = 40;
    snapshot.edgeCount = 12;
    EXPECT_FALSE(texts(WidgetKind::graphPreview, BentoSize::Medium, snapshot).isEmpty());
    EXPECT_TRUE(texts(WidgetKind::graphPreview, BentoSize::Small, snapshot).isEmpty());
    // The small body has no text to read, so the graph itself is looked for. The content is kept
    // in a variable, because texts() destroys the one it builds.
    const DashboardWidgetContent content(WidgetKind::graphPreview, BentoSize::Small, snapshot, environment());
    ASSERT_TRUE(content.findChild<MiniGraph *>());
    // The accessible name counts the two nodes that are drawn, not the 40 memories of the whole
    // store.
    EXPECT_EQ(content.findChild<MiniGraph *>()->accessibleName(), "2 memories around the most recent project");
}

TEST_F(DashboardBodiesTest, TokenUsageAndContextFiguresInTheInterfaceLocale)
{
    DashboardSnapshot snapshot;
    // The headline is the sum of the first four figures: 1000 + 500 + 20000 + 3000 = 24500, shown
    // as "24.5K". The 42 is the number of requests and is not part of the sum; the 500 is the
    // output repeated in the detail line.
    snapshot.tokenUsage7d = UsageTotals {1000, 500, 20000, 3000, 42};
    EXPECT_EQ(texts(WidgetKind::tokenUsage, BentoSize::Medium, snapshot),
              (QStringList {"24.5K", "tokens · last 7 days · Claude Code", "42 requests · 500 output"}));
    // The small size keeps the figure and its caption and drops the line with requests and output.
    EXPECT_EQ(texts(WidgetKind::tokenUsage, BentoSize::Small, snapshot),
              (QStringList {"24.5K", "tokens · last 7 days · Claude Code"}));

    EXPECT_EQ(DashboardBodies::grouped(1234567), InterfaceLanguage::locale().toString(1234567));
    // French groups digits with the narrow no-break space U+202F, so an ordinary space in an
    // expected text would not match.
    EXPECT_EQ(QLocale(QLocale::French, QLocale::France).toString(qint64(12000)), QString::fromUtf8("12\u202f000"));
}
