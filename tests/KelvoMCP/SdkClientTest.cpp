// kelvo-mcp with the official MCP TypeScript client (the pinned SDK of tools/, run by
// node) over standard input and output: what a real client sees, and what it leaves in
// the database.
#include "KelvoCore/KelvoStore.h"
#include "Common/QtPrinters.h"
#include "ServerSession.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// An item without a name adds an empty string instead of being skipped, so it shows up in the
// comparison and the positions stay right.
QStringList namesOf(const QJsonArray &items)
{
    QStringList names;
    for (const QJsonValue &item : items)
        names.append(item["name"].toString());
    return names;
}

// Takes a QJsonValue so that a missing field can be passed straight in: it becomes an empty list,
// as for the tool that has no "required".
QStringList stringsOf(const QJsonValue &array)
{
    QStringList strings;
    for (const QJsonValue &item : array.toArray())
        strings.append(item.toString());
    return strings;
}

// Runs the client script; the transcript it prints, or an empty object after a failure.
QJsonObject runClient(const QString &database, const QString &projectFolder)
{
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty()) {
        // FAIL() would not compile here, since it returns without a value. ADD_FAILURE records the
        // failure, and the empty object tells the caller to stop.
        ADD_FAILURE() << "node is not installed";
        return {};
    }
    QProcess client;
    // The script gets its arguments by position: the SDK folder, the server program, the database
    // and the project folder. The order must stay in step with sdk-client.mjs.
    client.start(node, {KelvoTest::sourceDir() + "/tests/KelvoMCP/sdk-client.mjs",
                        KelvoTest::nodeModulesDir() + "/@modelcontextprotocol/sdk", serverProgram(), database,
                        projectFolder});
    // Waits up to 60 seconds. The result is false as well when node couldn't be started, so that
    // case ends here too. Killing the process keeps a hung client from outliving the test.
    if (!client.waitForFinished(60000)) {
        client.kill();
        ADD_FAILURE() << "the client did not finish";
        return {};
    }
    // Read before the checks, so that the client's own error text appears in their failure
    // messages.
    const QByteArray errors = client.readAllStandardError();
    EXPECT_EQ(client.exitCode(), 0) << errors.toStdString();
    QJsonParseError error;
    const QJsonDocument transcript = QJsonDocument::fromJson(client.readAllStandardOutput(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << errors.toStdString();
    // Output that isn't a JSON object gives an empty object here. A non-zero exit status alone
    // doesn't: the failure is recorded, but the transcript is still returned and checked.
    return transcript.object();
}

} // namespace

TEST(SdkClient, ConnectsListsAndWorksOnAProject)
{
    KelvoTest::TestHome t;
    const QString database = t.path() + "/memory/kelvo.sqlite";
    const QString folder = KelvoTest::fixturePath("shop");
    const QJsonObject out = runClient(database, folder);
    // Without a transcript every check below would fail as well and bury the real cause.
    ASSERT_FALSE(out.isEmpty());

    EXPECT_EQ(out["serverVersion"].toObject(),
              (QJsonObject {{"name", "kelvo-ai"}, {"title", "Kelvo AI"}, {"version", "0.1.0"}}));
    EXPECT_TRUE(out["instructions"].toString().startsWith("Kelvo AI is the project's persistent memory."));
    EXPECT_EQ(out["log"].toString(), "[kelvo-mcp] ready (memory: " + database + ")\n");

    // The tools in order, each with its schema as the client validated it.
    const QJsonArray tools = out["tools"].toArray();
    // The order is part of the check, and the code below depends on it: the two tables and the
    // fixed indexes 2, 3 and 6 find a tool by its position.
    EXPECT_EQ(namesOf(tools), QStringList({"kelvo_list_projects", "kelvo_setup_project", "kelvo_get_context",
                                           "kelvo_remember", "kelvo_search", "kelvo_update_task", "kelvo_log_session"}));
    // One row per tool, in the order of the schema's own array, so "name" comes before
    // "root_path".
    const QList<QStringList> required {{},
                                       {"name", "root_path"},
                                       {"project"},
                                       {"kind", "title", "body"},
                                       {"query"},
                                       {"id", "status"},
                                       {"project", "summary"}};
    // These names are alphabetical because keys() sorts them. A new parameter has to be inserted
    // in its sorted place.
    const QList<QStringList> properties {{},
                                         {"description", "name", "root_path"},
                                         {"focus", "max_tokens", "project"},
                                         {"body", "id", "kind", "project", "reliability", "task_status", "title"},
                                         {"project", "query"},
                                         {"id", "status"},
                                         {"decisions", "files_changed", "project", "summary"}};
    // The comparison of names above doesn't stop the test, so the loop is also bounded by the
    // table. An extra tool is then reported there and can't index past the rows.
    for (qsizetype i = 0; i < tools.size() && i < required.size(); ++i) {
        const QJsonObject schema = tools[i]["inputSchema"].toObject();
        EXPECT_EQ(schema["type"], QJsonValue("object"));
        EXPECT_EQ(schema["properties"].toObject().keys(), properties[i]) << i;
        EXPECT_EQ(stringsOf(schema["required"]), required[i]) << i;
        // The first tool must leave "required" out altogether. The comparison above can't tell a
        // missing array from an empty one, as stringsOf gives an empty list for both.
        EXPECT_EQ(schema.contains("required"), i > 0);
        EXPECT_FALSE(tools[i]["description"].toString().isEmpty());
    }
    const QJsonObject remember = tools[3]["inputSchema"]["properties"].toObject();
    EXPECT_EQ(stringsOf(remember["kind"]["enum"]),
              QStringList({"architecture", "decision", "feature", "module", "issue", "task", "note", "file"}));
    EXPECT_EQ(stringsOf(remember["reliability"]["enum"]),
              QStringList({"verified", "inferred", "outdated", "needs_review"}));
    EXPECT_EQ(stringsOf(remember["task_status"]["enum"]), QStringList({"open", "in_progress", "done"}));
    EXPECT_EQ(tools[2]["inputSchema"]["properties"]["max_tokens"]["type"], QJsonValue("integer"));
    EXPECT_EQ(tools[6]["inputSchema"]["properties"]["files_changed"].toObject(),
              (QJsonObject {{"type", "array"}, {"items", QJsonObject {{"type", "string"}}}}));

    EXPECT_EQ(namesOf(out["prompts"].toArray()), QStringList({"setup", "set"}));
    EXPECT_TRUE(out["setupPrompt"]["messages"][0]["content"]["text"].toString().contains("Name the project “Shop”."));
    EXPECT_EQ(out["setPrompt"]["description"], QJsonValue("Attach this conversation to a Kelvo AI project and load its context."));

    // The work sequence: every call succeeded with its text.
    const QJsonArray calls = out["calls"].toArray();
    // Must stop the test on a mismatch, since texts is indexed up to 7 below.
    ASSERT_EQ(calls.size(), 8);
    QStringList texts;
    for (const QJsonValue &call : calls) {
        // Compares with the value false, so an answer that leaves "isError" out fails too.
        EXPECT_EQ(call["result"]["isError"], QJsonValue(false)) << call["name"].toString().toStdString();
        texts.append(call["result"]["content"][0]["text"].toString());
    }
    // The stack and the counts come from scanning the shop fixture, so adding files or folders
    // there can change this text.
    EXPECT_TRUE(texts[0].startsWith("Created project “Shop” (`shop`).\n"
                                    "Scan: stack Node.js, Docker; 2 top-level folder(s); 3 memory item(s) recorded as "
                                    "inferred.\nNext: "));
    // The id isn't known in advance, so it is captured from the answer and used to build the later
    // expected texts. The anchors make the pattern cover the whole answer.
    const QRegularExpression saved("^Saved technical decision “Use SQLite for orders” \\[Verified\\] `id:([0-9a-f]{8})`\\.$");
    const QString decisionId = saved.match(texts[1]).captured(1);
    ASSERT_FALSE(decisionId.isEmpty()) << texts[1].toStdString();
    // Saving under an existing id keeps that id and replaces the title. The search result further
    // down must show the new title with the same id.
    EXPECT_EQ(texts[2], "Updated technical decision “Use SQLite for all orders” [Verified] `id:" + decisionId + "`.");
    EXPECT_TRUE(QRegularExpression("^Saved task “Add checkout tests” \\[Inferred\\] `id:[0-9a-f]{8}`\\.$").match(texts[3]).hasMatch())
        << texts[3].toStdString();
    EXPECT_EQ(texts[4], "- **Use SQLite for all orders** `id:" + decisionId + "`\n  Orders live in one SQLite file.");
    EXPECT_EQ(texts[5], "Task “Add checkout tests” is now in progress.");
    EXPECT_EQ(texts[6], "Session recorded for “Shop” (2 file(s), 1 decision(s)).");
    EXPECT_TRUE(texts[7].startsWith("# Shop\n")) << texts[7].toStdString();
    EXPECT_TRUE(texts[7].contains("Use SQLite for all orders"));
    EXPECT_TRUE(texts[7].contains("Recorded the storage decision."));

    // What the database holds afterwards.
    KelvoStore store(database);
    const QList<KelvoProject> projects = store.projects(Archived::included);
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0].rootPath, folder);
    EXPECT_EQ(projects[0].summary, "A small web shop.");
    const QList<KelvoNode> memories = store.nodes(projects[0].id, {.archived = Archived::included});
    // Three from the scan, plus the decision and the task. Updating the decision must not add a
    // sixth.
    EXPECT_EQ(memories.size(), 5);
    for (const KelvoNode &memory : memories)
        EXPECT_EQ(memory.source, "kelvo-sdk-test") << memory.title.toStdString();
    // Looks the memory up by the short id a client is shown. The id of the node found is then used
    // for the version query.
    const KelvoNode decision = store.resolveNode(decisionId);
    EXPECT_EQ(decision.title, "Use SQLite for all orders");
    EXPECT_EQ(decision.body, "Orders live in one SQLite file.");
    EXPECT_EQ(decision.reliability, Reliability::Verified);
    // Holds only what was replaced: after one save and one update there is a single version, with
    // the old title, while the node has the new one.
    ASSERT_EQ(store.versions(decision.id).size(), 1);
    EXPECT_EQ(store.versions(decision.id)[0].title, "Use SQLite for orders");
    const QList<KelvoNode> tasks =
        store.nodes(projects[0].id, {.kind = NodeKind::Task, .archived = Archived::included});
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].taskStatus, TaskStatus::InProgress);

    const QList<KelvoSession> sessions = store.sessions(projects[0].id, -1);
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions[0].client, "kelvo-sdk-test");
    EXPECT_EQ(sessions[0].filesChanged, QStringList({"src/db.ts", "README.md"}));
    // The session keeps the wording the client sent, which differs from the decision's title and
    // isn't replaced by it.
    EXPECT_EQ(sessions[0].decisions, QStringList({"SQLite for orders"}));

    const QList<KelvoActivity> activity = store.activity(projects[0].id, -1);
    ASSERT_FALSE(activity.isEmpty());
    // Index 0 must be the entry for the last call, the one that returned the project's context.
    EXPECT_EQ(activity[0].kind, "context_served");
    // The token count follows the length of the context, so the pattern accepts any number but
    // fixes the words around it.
    EXPECT_TRUE(QRegularExpression("^Context sent to kelvo-sdk-test \\(~\\d+ tokens, estimate\\)$")
                    .match(activity[0].message)
                    .hasMatch())
        << activity[0].message.toStdString();
}
