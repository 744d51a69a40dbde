// The tools that scan folders and build contexts, through the running program: their texts,
// their argument checks and what they write into the database.
#include "KelvoCore/KelvoContext.h"
#include "Common/TestPaths.h"
#include "ToolsFixture.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <sys/stat.h>

namespace {

// Calls the setup, context and search tools on a running server, compares the text of their
// answers and then looks into the same database through the store. For contexts the expected text
// comes from KelvoContext::build, called here with the project, focus and budget that the tool
// should arrive at. Those tests therefore pin how the arguments are read and not how the markdown
// is laid out. Where the client's name matters, initialize has to come before the call, because
// memories and activity rows carry that name.
const QString nextLine =
    "Next: read the key files (README, manifests, entry points) and record the architecture, main modules, "
    "technical decisions and known issues with kelvo_remember. Mark what you confirmed as verified and the rest "
    "as inferred.";

} // namespace

// The first call lacks a name as well, yet the refusal is about the path, which shows the order of
// the checks.
TEST_F(Tools, SetupProjectChecksTheRootPathFirst)
{
    expectRefused("kelvo_setup_project", {{"root_path", "code/shop"}}, "root_path must be absolute.");
    // The leading space is not trimmed away, so the path doesn't begin with a slash and counts as
    // relative.
    expectRefused("kelvo_setup_project", {{"root_path", " /code/shop"}, {"name", "Shop"}}, "root_path must be absolute.");
    expectRefused("kelvo_setup_project", {{"name", "Shop"}}, "Missing argument “root_path”.");
    // A value of the wrong type is treated like a missing one, and so is the name of nothing but
    // white space below.
    expectRefused("kelvo_setup_project", {{"name", "Shop"}, {"root_path", 3}}, "Missing argument “root_path”.");
    expectRefused("kelvo_setup_project", {{"root_path", "/code/shop"}, {"name", " \n"}}, "Missing argument “name”.");
}

TEST_F(Tools, SetupProjectWithoutFolderCreatesOnceAndKeepsTheFirstSummary)
{
    server.initialize("claude-code");
    const QJsonObject arguments {{"name", "Shop"}, {"root_path", "/nowhere/shop"}, {"description", "Sells tea."}};
    EXPECT_EQ(server.call("kelvo_setup_project", arguments).text,
              "Created project “Shop” (`shop`).\n"
              "The path doesn't exist on this computer, so no scan was done.\n" + nextLine);

    // Only the root path stays the same. The project is still found, so the path identifies it and
    // not the name, and the answer shows the first name.
    QJsonObject again = arguments;
    again.insert("description", "Something else.");
    again.insert("name", "Another name");
    EXPECT_EQ(server.call("kelvo_setup_project", again).text,
              "Found existing project “Shop” (`shop`).\n"
              "The path doesn't exist on this computer, so no scan was done.\n" + nextLine);

    // Archived projects are included, so a second project can't go unnoticed by being archived.
    const QList<KelvoProject> projects = store.projects(Archived::included);
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0].summary, "Sells tea.");
    EXPECT_EQ(projects[0].rootPath, "/nowhere/shop");
    // Without a scan no memory is recorded, not even an overview.
    EXPECT_TRUE(store.nodes(projects[0].id, {.archived = Archived::included}).isEmpty());
}

TEST_F(Tools, SetupProjectScansAnExistingFolderAsTheClient)
{
    server.initialize("claude-code");
    const QString folder = KelvoTest::fixturePath("shop");
    // The three items are the overview and one module for each of the two folders, docs and src.
    EXPECT_EQ(server.call("kelvo_setup_project", {{"name", "Shop"}, {"root_path", folder}}).text,
              "Created project “Shop” (`shop`).\n"
              "Scan: stack Node.js, Docker; 2 top-level folder(s); 3 memory item(s) recorded as inferred.\n"
              + nextLine);
    const KelvoProject shop = store.requireProject(folder);
    QStringList memories;
    for (const KelvoNode &node : store.nodes(shop.id, {.archived = Archived::included})) {
        memories.append(toRaw(node.kind) + ' ' + node.title + ' ' + toRaw(node.reliability) + ' ' + node.source);
    }
    // Sorted, so the check doesn't depend on the order in which the store returns the memories.
    memories.sort();
    EXPECT_EQ(memories, QStringList({"architecture Project overview (scan) inferred claude-code",
                                     "module docs inferred claude-code", "module src inferred claude-code"}));
    // The scan fills the summary the call left empty.
    EXPECT_EQ(shop.summary, "A small web shop that sells tea.");

    // A second scan finds the modules it already recorded and rewrites only the overview.
    EXPECT_TRUE(server.call("kelvo_setup_project", {{"name", "Shop"}, {"root_path", folder}})
                    .text.contains("; 2 top-level folder(s); 1 memory item(s) recorded as inferred."));
}

// Setup has to succeed in each case and leave the README unread.
TEST_F(Tools, SetupProjectSkipsAReadmeThatIsNoRegularFileInsideTheFolder)
{
    server.initialize("claude-code");
    const QString secret = home.writeFile("outside/secret.txt", "Secret text.");
    // Each case puts something else under the name README.md: a pipe without a writer, where a
    // plain open for reading blocks; a device that never ends; a link to a file outside the
    // folder; and a link to the standard input of whichever process opens it, which for the server
    // is the channel its requests come through.
    const struct
    {
        const char *name;
        // A std::function and not a function pointer, because the “Outside” case captures the path
        // of the outer file.
        std::function<bool(const QString &readme)> make;
    } cases[] {
        {"Pipe", [](const QString &readme) { return ::mkfifo(QFile::encodeName(readme), 0600) == 0; }},
        {"Zero", [](const QString &readme) { return QFile::link("/dev/zero", readme); }},
        {"Outside", [&](const QString &readme) { return QFile::link(secret, readme); }},
        {"Input", [](const QString &readme) { return QFile::link("/proc/self/fd/0", readme); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = home.path() + "/code/" + c.name;
        ASSERT_TRUE(QDir().mkpath(folder + "/src"));
        ASSERT_TRUE(c.make(folder + "/README.md"));
        // A hang or a crash leaves the call without an answer, which fails the test.
        const ToolAnswer answer = server.call("kelvo_setup_project", {{"name", c.name}, {"root_path", folder}});
        EXPECT_FALSE(answer.isError) << answer.text.toStdString();
        EXPECT_TRUE(answer.text.startsWith("Created project")) << answer.text.toStdString();
        // A README that was read would show here, as the scan takes an empty summary from it, or
        // in a memory's body below.
        EXPECT_EQ(store.requireProject(folder).summary, "");
        for (const KelvoNode &node : store.nodes(store.requireProject(folder).id, {.archived = Archived::included}))
            EXPECT_FALSE(node.body.contains("README:")) << node.body.toStdString();
        // The server must still read its next request. In the “Input” case a scan that read the
        // link would have taken bytes from the request stream.
        EXPECT_EQ(server.request("ping"), QJsonObject {});
    }
}

TEST_F(Tools, GetContextAnswersWhenItsActivityRowCannotBeWritten)
{
    const QString shop = project("Shop");
    remember(shop, NodeKind::Decision, "Use SQLite", "One file.");
    // Built before the trigger exists, from the same memory and with the same budget of 4000 that
    // the call passes.
    const KelvoContext::Result expected = KelvoContext::build(store, store.requireProject(shop), std::nullopt, 4000);
    // The trigger is stored in the database file, so it also holds for the connection of the
    // server started below. It aborts every insert into activity, whatever its kind.
    RawDatabase(path).exec("CREATE TRIGGER refuse BEFORE INSERT ON activity "
                           "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END");

    ServerSession reader(path);
    reader.initialize("claude-code");
    const ToolAnswer answer = reader.call("kelvo_get_context", {{"project", "shop"}, {"max_tokens", 4000}});
    EXPECT_FALSE(answer.isError) << answer.text.toStdString();
    EXPECT_EQ(answer.text, expected.markdown);
    // Shows that the row really was refused; if it had been written, the answer above would prove
    // nothing.
    EXPECT_EQ(RawDatabase(path).integer("SELECT count(*) FROM activity WHERE kind = 'context_served'"), 0);
}

TEST_F(Tools, GetContextClampsTheBudgetAsANumber)
{
    const QString shop = project("Shop");
    // About 45,000 estimated tokens: more than the largest budget.
    store.transaction([&] {
        // Each body is 28 × 6 = 168 characters long, 168,000 for all notes, so every budget in the
        // table cuts the context and a different budget gives a different text.
        for (int i = 0; i < 1000; ++i)
            remember(shop, NodeKind::Note, QString("Note %1").arg(i), QString("A body line about the shop. ").repeated(6));
    });
    // The stored budget lies between the bounds 500 and 32000 and equals neither, so falling back
    // to it can be told from clamping.
    store.setContextBudget(1000);
    const KelvoProject project = store.requireProject(shop);

    struct Row
    {
        QJsonValue maxTokens;
        qint64 budget;
    };
    // Whole numbers are clamped to 500 to 32000: 100 becomes 500 and 100000 becomes 32000. 1e300
    // fits no 64-bit integer, yet must end at the upper bound like any large number. A fraction, a
    // string, null and a missing value are no budget and give the stored 1000.
    const QList<Row> rows {
        {100, 500},
        {-5, 500},
        {2000, 2000},
        {2000.0, 2000},
        {100000, 32000},
        {1e300, 32000},
        {-1e300, 500},
        {2.5, 1000},
        {"8000", 1000},
        {QJsonValue::Null, 1000},
        {QJsonValue::Undefined, 1000},
    };
    for (const Row &row : rows) {
        QJsonObject arguments {{"project", "shop"}};
        // The undefined row stands for a call that leaves the argument out.
        if (!row.maxTokens.isUndefined())
            arguments.insert("max_tokens", row.maxTokens);
        const KelvoContext::Result expected = KelvoContext::build(store, project, std::nullopt, row.budget);
        const ToolAnswer answer = server.call("kelvo_get_context", arguments);
        EXPECT_FALSE(answer.isError) << answer.text.toStdString();
        EXPECT_EQ(answer.text, expected.markdown) << "max_tokens " << row.maxTokens.toVariant().toString().toStdString();
    }
}

TEST_F(Tools, GetContextLogsWhatItServedAsTheLatestClient)
{
    const QString shop = project("Shop", "/code/shop");
    remember(shop, NodeKind::Decision, "Use SQLite", "One file.");
    remember(shop, NodeKind::Issue, "Slow checkout");
    const KelvoProject project = store.requireProject(shop);

    // The first call comes before any initialize, so its row names the client “mcp-client”. With
    // no max_tokens given, the budget is 4000.
    const KelvoContext::Result focused = KelvoContext::build(store, project, QString("checkout"), 4000);
    EXPECT_EQ(server.call("kelvo_get_context", {{"project", "/code/shop"}, {"focus", "checkout"}}).text,
              focused.markdown);
    server.initialize("claude-code");
    server.call("kelvo_get_context", {{"project", "SHOP"}});
    // This initialize carries no clientInfo. The last served row still says claude-code, so the
    // earlier name is kept.
    server.request("initialize", {{"protocolVersion", "2025-06-18"}});

    const KelvoContext::Result plain = KelvoContext::build(store, project, std::nullopt, 4000);
    // A blank focus counts as none: the row has the token estimate of the plain context. The calls
    // here name the project by path, by “SHOP” and by id.
    server.call("kelvo_get_context", {{"project", shop}, {"focus", " "}});
    expectRefused("kelvo_get_context", {{"project", "nope"}}, "Project “nope” not found.");
    expectRefused("kelvo_get_context", {{"focus", "x"}}, "Missing argument “project”.");

    QStringList served;
    // The rows come newest first; prepending puts them in the order of the calls. The two refused
    // calls add none, so three remain.
    for (const KelvoActivity &row : activityOf("context_served")) {
        EXPECT_EQ(row.projectId, shop);
        EXPECT_EQ(row.sessionId, std::nullopt);
        served.prepend(row.message);
    }
    const QString plainTokens = QString::number(plain.estimatedTokens);
    EXPECT_EQ(served, QStringList({"Context sent to mcp-client (~" + QString::number(focused.estimatedTokens)
                                       + " tokens, estimate)",
                                   "Context sent to claude-code (~" + plainTokens + " tokens, estimate)",
                                   "Context sent to claude-code (~" + plainTokens + " tokens, estimate)"}));
}

TEST_F(Tools, SearchFindsWithinAProjectAndRendersLikeTheContext)
{
    const QString shop = project("Shop");
    const QString blog = project("Blog");
    const KelvoNode inShop = remember(shop, NodeKind::Decision, "Orders in SQLite", "One file.", Reliability::Inferred);
    remember(blog, NodeKind::Note, "Posts in SQLite");

    // The query is missing too, but the project is checked first.
    expectRefused("kelvo_search", {{"project", "nope"}}, "Project “nope” not found.");
    expectRefused("kelvo_search", {{"project", "shop"}, {"query", "  "}}, "Missing argument “query”.");
    EXPECT_EQ(server.call("kelvo_search", {{"query", "teapot"}}).text, "No memory matches.");
    // Part of a word, in lower case, is enough to match. The Blog memory contains SQLite as well
    // and would show up if the project were ignored.
    EXPECT_EQ(server.call("kelvo_search", {{"query", "sqli"}, {"project", "Shop"}}).text, KelvoContext::render(inShop));
    // Without a project both memories are found. The item that opens the text has no line break
    // before it, so two items give one match.
    EXPECT_EQ(server.call("kelvo_search", {{"query", "sqlite"}}).text.count("\n- **"), 1);
}
