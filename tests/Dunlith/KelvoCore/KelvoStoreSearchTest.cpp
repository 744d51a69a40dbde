// Full-text search and the other memory queries.
#include "GeneratedMemories.h"
#include "StoreFixture.h"
#include "Sqlite/SqlStatement.h"

using SearchTest = StoreFixture;
using QueriesTest = StoreFixture;

TEST_F(SearchTest, HostileQueriesMatchOrFindNothingNeverFail)
{
    // The texts contain NOT, OR, AND and NEAR as plain words, so a query for one of these
    // operators of the full-text syntax has something to match.
    remember(std::nullopt, "Parser handles NOT operators", "The OR-gate and AND logic near the tokenizer");
    remember(std::nullopt, "Database migrations", "user_version pragma and WAL");
    remember(std::nullopt, "Café crème", "naïve résumé");
    // Each query is read as plain words, all required and each matching as a prefix. "migrations
    // OR parser" finds nothing because no single memory has all three words, and "title:database"
    // fails because "title" is a word to find, not a column. "AND" finds two memories, one by "AND
    // logic" and one by "and WAL". Case and accents do not count.
    const std::pair<QString, QStringList> cases[] = {
        {"NOT", {"Parser handles NOT operators"}},
        {"AND", {"Parser handles NOT operators", "Database migrations"}},
        {"OR", {"Parser handles NOT operators"}},
        {"NEAR", {"Parser handles NOT operators"}},
        {"NEAR(parser handles)", {"Parser handles NOT operators"}},
        {"\"parser", {"Parser handles NOT operators"}},
        {"parser\"", {"Parser handles NOT operators"}},
        {"pars hand", {"Parser handles NOT operators"}},
        {"Parser-handles", {"Parser handles NOT operators"}},
        {"parser-migrations", {}},
        {"-migrations", {"Database migrations"}},
        {"data*", {"Database migrations"}},
        {"^data", {"Database migrations"}},
        {"+wal", {"Database migrations"}},
        {"(wal)", {"Database migrations"}},
        {"{title}: database", {}},
        {"title:database", {}},
        {"body : wal", {}},
        {"user_version", {"Database migrations"}},
        {"migrations AND NOT database", {}},
        {"migrations OR parser", {}},
        {"'; DROP TABLE nodes; --", {}},
        {"cafe", {"Café crème"}},
        {"CRÈME naive", {"Café crème"}},
        {"*", {}},
        {"\"\"", {}},
        {":", {}},
        {"()", {}},
        {"   ", {}},
        {"", {}},
        {"\\", {}},
    };
    for (const auto &[query, titles] : cases) {
        SCOPED_TRACE(query.toStdString());
        QStringList found;
        // Caught inside the loop, so a query that fails is reported under its own trace and the
        // rest still run.
        try {
            found = titlesOf(store.search(query, std::nullopt, 10));
        } catch (const KelvoStoreError &error) {
            ADD_FAILURE() << error.description().toStdString();
        }
        // Only the set of matches is checked here; ranking has its own test.
        found.sort();
        QStringList expected = titles;
        expected.sort();
        EXPECT_EQ(found, expected);
    }
    EXPECT_EQ(store.counts().nodes, 3) << "the table survived";
}

// "don't" is asked for as "don" and "t". "Donuts" matches the first but has no word starting with
// "t". In the same way "d'p" needs a word in "d" and one in "p", which only "Don't panic" has.
TEST_F(SearchTest, ApostropheSplitsAWordIntoPrefixes)
{
    remember(std::nullopt, "Don't panic", "");
    remember(std::nullopt, "Donuts", "");
    EXPECT_EQ(titlesOf(store.search("don't", std::nullopt, 10)), QStringList {"Don't panic"});
    EXPECT_EQ(titlesOf(store.search("d'p", std::nullopt, 10)), QStringList {"Don't panic"});
}

TEST_F(SearchTest, QueryWithoutWordsRunsNoSql)
{
    // A database without the search table: only a query that reaches SQLite can fail.
    const QString bare = home.path() + "/bare.sqlite";
    // The version number is set but no table is made. The second check below proves that the
    // search table is really missing, without which the first would show nothing.
    RawDatabase(bare).exec("PRAGMA user_version = 3");
    KelvoStore empty(bare);
    EXPECT_TRUE(empty.search("?! -- **", std::nullopt, 10).isEmpty());
    EXPECT_THROW(empty.search("word", std::nullopt, 10), KelvoStoreError);
}

// The archived memory holds the word most often and would lead the list if it were not left out.
// Of the others, the short one with the word in its title comes before the long body that has it
// once.
TEST_F(SearchTest, RanksByBm25AndLeavesArchivedOut)
{
    const QString shop = project("Shop");
    remember(shop, "notes", "a long body about many things where sqlite appears once among other words");
    remember(shop, "sqlite", "sqlite sqlite");
    const KelvoNode archived = remember(shop, "sqlite sqlite sqlite", "sqlite sqlite sqlite");
    store.setArchived(archived.id, true);
    remember(shop, "unrelated", "nothing here");

    EXPECT_EQ(titlesOf(store.search("sqlite", shop, 10)), (QStringList {"sqlite", "notes"}));
    // The limit applies after ranking, so one row means the best one.
    EXPECT_EQ(titlesOf(store.search("SQLite", shop, 1)), QStringList {"sqlite"});
}

TEST_F(SearchTest, RepeatedAndExcessWordsCountOnce)
{
    const QString shop = project("Shop");
    remember(shop, "cache layer", "c code");
    QStringList many;
    // Padded to two digits, w00 to w39, so no word is a prefix of another: an unpadded "w1" would
    // also match "w10".
    for (int i = 0; i < 40; ++i)
        many.append(QString("w%1").arg(i, 2, 10, QChar('0')));
    // These two memories test the cap from both sides. The first has only w00 and w01, so it fails
    // when more words are asked for. The second has w00 to w31, exactly the first 32, and would
    // fail if w32 were required as well.
    remember(shop, "cold storage", "w00 w01");
    remember(shop, "first words", many.mid(0, 32).join(' '));
    // The expected titles must be written in sorted order, since only the found ones are sorted
    // below.
    const struct
    {
        const char *what;
        QString query;
        QStringList titles;
    } cases[] {
        {"one word many times", QStringList(5000, "c").join(' '), {"cache layer", "cold storage"}},
        {"case variants are one word", "C c CACHE cache Cache", {"cache layer"}},
        // Only the first 32 distinct words are asked for: the eight later ones are not required.
        {"words past the cap", many.join(' '), {"first words"}},
        {"within the cap", many.mid(0, 2).join(' '), {"cold storage", "first words"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList found = titlesOf(store.search(c.query, shop, 10));
        found.sort();
        EXPECT_EQ(found, c.titles);
    }
}

// A null project searches everything, global memories and those of all projects. This differs from
// nodes(), where null alone means only the global ones. A limit of -1 means no limit.
TEST_F(SearchTest, ProjectRestriction)
{
    const QString shop = project("Shop");
    const QString other = project("Other");
    remember(shop, "cache in shop");
    remember(other, "cache in other");
    remember(std::nullopt, "cache global");
    EXPECT_EQ(titlesOf(store.search("cache", shop, 10)), QStringList {"cache in shop"});
    EXPECT_EQ(store.search("cache", std::nullopt, 10).size(), 3);
    EXPECT_EQ(store.search("cache", std::nullopt, -1).size(), 3);
}

// The memories are made at 1, 2, 3 and 4, and the listing is newest first, so each expected list
// runs backwards through them. The archiving happens at 2 as well and does not shift the order.
TEST_F(QueriesTest, NodesFilters)
{
    const QString shop = project("Shop");
    const QString other = project("Other");
    clockSeconds = 1;
    remember(shop, "shop note");
    clockSeconds = 2;
    const KelvoNode archived = remember(shop, "shop task", "", NodeKind::Task);
    store.setArchived(archived.id, true);
    clockSeconds = 3;
    remember(other, "other note");
    clockSeconds = 4;
    remember(std::nullopt, "global note");

    constexpr auto included = Archived::included;
    constexpr auto everyProject = WithoutProject::allMemories;
    struct Case
    {
        std::optional<QString> projectId;
        NodeQuery query;
        QStringList titles;
    };
    // withoutProject matters only when the project id is null. With a project given, even
    // allMemories brings in neither global memories nor those of other projects.
    const Case cases[] = {
        {shop, {.withoutProject = everyProject}, {"shop note"}},
        {shop, {.archived = included}, {"shop task", "shop note"}},
        {shop, {.kind = NodeKind::Task, .archived = included, .withoutProject = everyProject}, {"shop task"}},
        {std::nullopt, {.withoutProject = everyProject}, {"global note", "other note", "shop note"}},
        {std::nullopt, {.archived = included, .withoutProject = everyProject},
         {"global note", "other note", "shop task", "shop note"}},
        {std::nullopt, {.archived = included}, {"global note"}},
        {std::nullopt, {.kind = NodeKind::Note}, {"global note"}},
        {std::nullopt, {.withoutProject = everyProject, .limit = 2}, {"global note", "other note"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(titlesOf(store.nodes(c.projectId, c.query)), c.titles);
}

// A project's links are those with one of its memories at either end, so the outgoing "relates"
// and the incoming "blocks" both count. The link between the other project's two memories does
// not, nor does that project's own contains link.
TEST_F(QueriesTest, EdgesOfAProject)
{
    const QString shop = project("Shop");
    const QString other = project("Other");
    const KelvoNode mine = remember(shop, "mine");
    const KelvoNode theirs = remember(other, "theirs");
    const KelvoNode theirs2 = remember(other, "theirs 2");
    store.addEdge(mine.id, theirs.id, "relates");
    store.addEdge(theirs.id, theirs2.id, "relates");
    store.addEdge(theirs2.id, mine.id, "blocks");
    QStringList edges;
    for (const KelvoEdge &e : store.edges(shop))
        edges << e.from + ">" + e.to + ":" + e.kind;
    edges.sort();
    QStringList expected {shop + ">" + mine.id + ":contains", mine.id + ">" + theirs.id + ":relates",
                          theirs2.id + ">" + mine.id + ":blocks"};
    expected.sort();
    EXPECT_EQ(edges, expected);
    // Three contains links, one for each memory, and the three added here.
    EXPECT_EQ(store.edges(std::nullopt).size(), 6);
}

TEST_F(QueriesTest, OpenTasksInProgressFirst)
{
    const QString shop = project("Shop");
    const auto task = [&](const QString &title, std::optional<QString> projectId, TaskStatus status) {
        return store.remember(std::nullopt, projectId, NodeKind::Task, title, "", Reliability::Verified,
                              status, "kelvo-ai");
    };
    // The clock jumps from 1 to 9 and back to 5, so the order of creation cannot pass for the
    // expected one. The task in progress comes first although it is the oldest; the open ones
    // follow newest first, 9 before 5. Done and archived tasks are left out.
    clockSeconds = 1;
    task("old in progress", shop, TaskStatus::InProgress);
    clockSeconds = 9;
    task("fresh open", std::nullopt, TaskStatus::Open);
    task("done", shop, TaskStatus::Done);
    store.setArchived(task("archived", shop, TaskStatus::Open).id, true);
    clockSeconds = 5;
    task("older open", shop, TaskStatus::Open);

    QStringList rows;
    // A global task has no project name, shown here as "-".
    for (const KelvoStore::OpenTask &t : store.openTasks(10))
        rows << t.task.title + "@" + t.projectName.value_or("-");
    EXPECT_EQ(rows, (QStringList {"old in progress@Shop", "fresh open@-", "older open@Shop"}));
    EXPECT_EQ(store.openTasks(1).size(), 1);
}

TEST_F(QueriesTest, ReliabilityCountsSkipArchivedAndUnknown)
{
    // Without memories the map is empty; it does not list each level with zero.
    EXPECT_TRUE(store.reliabilityCounts().isEmpty());
    remember(std::nullopt, "a", "", NodeKind::Note, Reliability::Verified);
    remember(std::nullopt, "b", "", NodeKind::Note, Reliability::Verified);
    remember(std::nullopt, "c", "", NodeKind::Note, Reliability::NeedsReview);
    store.setArchived(remember(std::nullopt, "d", "", NodeKind::Note, Reliability::Outdated).id, true);
    // Written past the store, as its own methods take only known levels. A row with an unknown
    // text is skipped, so Verified counts 1 and not 2. The archived memory leaves no entry for
    // Outdated.
    RawDatabase(path).exec("UPDATE nodes SET reliability = 'Sure' WHERE title = 'b'");
    const QMap<Reliability, qint64> expected {{Reliability::Verified, 1}, {Reliability::NeedsReview, 1}};
    EXPECT_EQ(store.reliabilityCounts(), expected);
}

TEST_F(QueriesTest, KnownFilesTakeTheLatestTouch)
{
    const QString shop = project("Shop");
    // File touches come from two places, the JSON list of a session and the memories of kind File.
    // The absolute path in the last session is text of its own and is not merged with the relative
    // "src/a.cpp".
    RawDatabase(path).exec(QStringLiteral(
        "INSERT INTO sessions (id, project_id, client, started_at, files_changed) VALUES "
        "('s1', '%1', 'claude-code', 10, '[\"src/a.cpp\", \"src/b.cpp\"]'),"
        "('s2', '%1', 'claude-desktop', 10, '[\"src/b.cpp\"]'),"
        "('s3', '%1', 'cursor', 30, '[\"/abs/src/a.cpp\"]')").arg(shop));
    const auto file = [&](const QString &title, double when) {
        clockSeconds = when;
        store.remember(std::nullopt, shop, NodeKind::File, title, "", Reliability::Verified,
                       std::nullopt, "scanner");
    };
    // The memory for "src/a.cpp" is newer than its session, 20 against 10, so the scanner is
    // named. For "src/b.cpp" it is older, 5 against 10, so a session wins.
    file("src/a.cpp", 20);
    file("src/b.cpp", 5);
    file("src/c.cpp", 1);
    // An archived file memory is no known file, so "src/c.cpp" must be missing and three rows
    // remain.
    store.setArchived(store.search("c.cpp", shop, 1).first().id, true);

    QStringList rows;
    for (const KelvoStore::KnownFile &f : store.knownFiles(shop))
        rows << f.path + "@" + QString::number(f.lastTouched.toSecsSinceEpoch()) + ":" + f.source;
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], "/abs/src/a.cpp@30:cursor");
    EXPECT_EQ(rows[1], "src/a.cpp@20:scanner");
    // Two sessions touched this file at the same time, and neither has a prior claim, so either
    // name is accepted.
    EXPECT_TRUE(rows[2] == "src/b.cpp@10:claude-code" || rows[2] == "src/b.cpp@10:claude-desktop") << rows[2].toStdString();
}

// The latest memory is archived and still counts. An empty store gives null rather than a zero
// time.
TEST_F(QueriesTest, LastMemoryUpdateCountsArchived)
{
    EXPECT_EQ(store.lastMemoryUpdate(), std::nullopt);
    clockSeconds = 10;
    remember(std::nullopt, "a");
    clockSeconds = 20;
    store.setArchived(remember(std::nullopt, "b").id, true);
    EXPECT_EQ(store.lastMemoryUpdate(), at(20));
}

// Searches over generated memories, compared with the rows and order the search gave before
// its statement was reshaped: many matches, some with equal ranks, a project filter that keeps
// most or few of them, archived and global memories among them.
class ManyMemoriesSearchTest : public StoreFixture
{
protected:
    // Created by a member initialiser, which runs after the base fixture is built and before
    // SetUp() hands the ids to the generator. The cases below refer to the projects by their
    // place: 0, 1 and 2.
    QStringList projects {project("Main"), project("Small"), project("Tiny")};

    void SetUp() override { GeneratedMemories {.count = 6'000, .projects = projects}.write(path); }
};

TEST_F(ManyMemoriesSearchTest, SameRowsInTheSameOrder)
{
    const struct
    {
        // The project is an index into the fixture's list, because the ids are not known when the
        // table is written. The same query runs on project 1 with limit 20 and without a limit: 20
        // of 46 rows shows that the limit counts only rows of that project.
        QString query;
        std::optional<int> project;
        int limit;
        const char *digest;
        qsizetype count;
    } cases[] {
        {"ca", std::nullopt, 20, "ece6fe4da095c23337c7c86368602af9cba56b8e5397154aed15c0d4fe0628bc", 20},
        {"ca", 0, -1, "a0ae7cbb64d89958aeb9930bcb43f6a78e424c901b21b4a87dce2ff8df285194", 5552},
        {"ca", 1, 20, "91736f0d12ff865f4397ddff6d70bbcec6f9be03f0b2b164c90e1ef646089777", 20},
        {"ca", 1, -1, "e09ce25784eeb7253b49cae3fcedf225f8a7c277046357ed709940e37c788a7c", 46},
        {"checkout cache", std::nullopt, -1, "aba73db544d3569fdd0fabd7e38a7feff045b355d05322416ae3698786659504", 3500},
        {"checkout cache", 2, 20, "9928c443b42ed1e286d31e1e909f7d115ffb11ca3d32ca3ab6e298bf529bb791", 20},
        {QStringList(5000, "c").join(' '), std::nullopt, 20, "5af280eb71fa537f9939710a38b172da3dd34d7468eea631affdc2ded212f35f", 20},
        {QStringList(5000, "c").join(' '), 1, 20, "95e7e8682f6981e91087289291f543be7566c398c6715c447244aa4adc61daaf", 20},
        {"\u65e5\u672c", 0, 1, "4e71e3c96296770a9018286e9201fd21e6523f0b9033da72abc3f427c9dfce6d", 1},
        {"naive line", std::nullopt, 20, "29460ed0f2d0e89001e6688bfd9019b6775fafb0550a666bd96fe6b4314adc0d", 20},
        {"nothing", std::nullopt, 20, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", 0},
    };
    for (const auto &c : cases) {
        // The query is cut to 20 characters, as some are thousands of words long, and -1 stands
        // for no project.
        SCOPED_TRACE(c.query.left(20).toStdString() + " in " + std::to_string(c.project.value_or(-1)));
        const QList<KelvoNode> found =
            store.search(c.query, c.project ? std::optional(projects.at(*c.project)) : std::nullopt, c.limit);
        QStringList ids;
        for (const KelvoNode &node : found) {
            ids.append(node.id);
            // Search builds its memories from its own statement, so each is compared with the one
            // read by id; a column left out or swapped there would show.
            EXPECT_EQ(node, store.node(node.id)) << "every field read";
        }
        // The ids are joined in the order found, so the digest changes with a different order as
        // well as with a different row. This needs the generator to give the same ids in every
        // run.
        EXPECT_EQ(digest(ids.join(',')), c.digest);
        EXPECT_EQ(found.size(), c.count);
    }
}

TEST_F(ManyMemoriesSearchTest, ContextRowsAreTheShownMemoriesAsTheListingReadsThem)
{
    QList<KelvoNode> shown = store.nodes(projects.first());
    // The context leaves out outdated memories and finished tasks. The ordinary listing filtered
    // the same way says which rows to expect, and in which order.
    shown.removeIf([](const KelvoNode &node) {
        return node.reliability == Reliability::Outdated || (node.kind == NodeKind::Task && node.taskStatus == TaskStatus::Done);
    });
    QList<KelvoNode> read;
    QList<qint64> rowIds;
    store.readContextNodes(projects.first(), [&](const NodeRowView &row) {
        // The row gives its texts as UTF-8, and they are turned into strings of their own before
        // the callback returns.
        read.append(KelvoNode {.id = QString::fromUtf8(row.id),
                               .kind = row.kind,
                               .title = QString::fromUtf8(row.title),
                               .body = QString::fromUtf8(row.body),
                               .reliability = row.reliability,
                               .taskStatus = row.taskStatus,
                               .updatedAt = fromSeconds(row.updatedAt)});
        rowIds.append(row.rowId);
    });
    // Stops the test on a difference in size, as the loop indexes both lists by the same number.
    ASSERT_EQ(read.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].id.toStdString());
        const KelvoNode &s = shown[i];
        // Only the fields the row view carries are compared. The others, such as source and
        // project, stay at their defaults on both sides.
        EXPECT_EQ(read[i], (KelvoNode {.id = s.id, .kind = s.kind, .title = s.title, .body = s.body,
                                       .reliability = s.reliability, .taskStatus = s.taskStatus, .updatedAt = s.updatedAt}));
    }

    // The texts again by row: every one asked for, a row that is gone not.
    QHash<qint64, QString> titles;
    // -5 is no stored row, and it is passed over without an error. The row numbers belong to the
    // memories at the same places in the shown list, as the loop above has just established.
    store.readNodeTexts({rowIds[0], rowIds[7], -5}, [&](const NodeRowView &row) {
        titles.insert(row.rowId, QString::fromUtf8(row.title));
    });
    EXPECT_EQ(titles, (QHash<qint64, QString> {{rowIds[0], shown[0].title}, {rowIds[7], shown[7].title}}));
}

TEST_F(QueriesTest, AReadingSeesOneStateOfTheDatabase)
{
    const QString shop = project("Shop");
    remember(shop, "first");
    // A second store on the same file, with writes of its own, plays another program working at
    // the same time.
    KelvoStore other(path);
    const auto titles = [&] { return titlesOf(store.nodes(shop)); };
    const QStringList seen = store.reading([&] {
        // This read has to come before the other store writes: it fixes the state that the rest of
        // the reading must keep seeing. The write still goes through while the reading is open.
        const QStringList before = titles();
        other.remember(std::nullopt, shop, NodeKind::Note, "written meanwhile", {}, Reliability::Verified,
                       std::nullopt, "claude-code");
        // A reading inside joins the outer one.
        EXPECT_EQ(store.reading(titles), before);
        return titles();
    });
    EXPECT_EQ(seen, QStringList {"first"});
    EXPECT_EQ(titles().size(), 2) << "seen once the reading ended";
    // The return type is spelled out because the body only throws, and would otherwise be deduced
    // as void.
    EXPECT_THROW(store.reading([&]() -> QStringList {
        titles();
        throw KelvoStoreError::invalid("stop");
    }),
                 KelvoStoreError);
    // A reading left open by the error would still be in force here. The write succeeds and all
    // three memories are visible, so it was closed on the way out.
    store.remember(std::nullopt, shop, NodeKind::Note, "after a failed reading", {}, Reliability::Verified,
                   std::nullopt, "kelvo-ai");
    EXPECT_EQ(titles().size(), 3) << "a reading that threw ended too";
}
