// The memory tools that write through the store alone, through the running program: their
// texts, their argument checks and what they write into the database.
#include "ToolsFixture.h"

#include <QJsonArray>

// Sends calls to the memory tools of a running server and checks the exact answer or refusal, then
// the rows they left in the store. New memories get ids the tests can't know beforehand, so
// shortIdIn takes the id out of the answer and the store looks the memory up by it. Calls with
// more than one bad argument show which check runs first. Tests that look at a memory's source or
// a session's client call initialize before the tool, since the name given there is what gets
// written.
TEST_F(Tools, UnknownToolNamesFailAsResults)
{
    expectRefused("kelvo_forget", {}, "Tool kelvo_forget not found.");
    expectRefused("", {}, "Tool  not found.");
    const QJsonObject result = server.request("tools/call", {{"arguments", QJsonObject()}});
    EXPECT_EQ(result.value("isError"), QJsonValue(true));
    EXPECT_EQ(result.value("content")[0]["text"], QJsonValue("Tool  not found."));
}

TEST_F(Tools, ListProjectsShowsEveryProjectMostRecentlyActiveFirst)
{
    EXPECT_EQ(server.call("kelvo_list_projects").text, "No projects yet. Run /setup in a project folder to create one.");

    // Each project is made at its own second, so the order is certain: 300, 200, 100 gives Paused,
    // Shop, Old Tool. Being archived or inactive doesn't move a project down.
    clockSeconds = 100;
    const QString old = project("Old Tool");
    store.updateProject(old, std::nullopt, std::nullopt, QStringLiteral("archived"));
    clockSeconds = 200;
    project("Shop", "/home/me/shop");
    clockSeconds = 300;
    const QString paused = project("Paused", "/srv/paused");
    store.updateProject(paused, std::nullopt, std::nullopt, QStringLiteral("inactive"));

    // An argument the tool doesn't know is ignored and not refused.
    const ToolAnswer answer = server.call("kelvo_list_projects", {{"ignored", 1}});
    EXPECT_FALSE(answer.isError);
    // The path is left out for a project that has none, and the status is shown only where it
    // isn't the active one.
    EXPECT_EQ(answer.text, "- Paused (`paused`) — /srv/paused [inactive]\n"
                           "- Shop (`shop`) — /home/me/shop\n"
                           "- Old Tool (`old-tool`) [archived]");
}

TEST_F(Tools, RememberChecksItsArgumentsInOrderBeforeWriting)
{
    const QString kinds = "Unknown kind. Use one of: architecture, decision, feature, module, issue, task, note, file.";
    const QString shop = project("Shop");
    remember(shop, NodeKind::Note, "One");
    remember(shop, NodeKind::Note, "Two");
    // Most rows are wrong in two places, and the text tells which check came first: kind,
    // reliability, project, id, title. Row two has an unknown kind and an empty title and is
    // refused for the kind; “Decision” with a capital is unknown, so case matters. In “id:ab” the
    // prefix doesn't count, which leaves two characters of the four needed.
    const struct
    {
        QJsonObject arguments;
        QString text;
    } rows[] = {
        {{{"title", "T"}, {"body", "B"}}, "Missing argument “kind”."},
        {{{"kind", "Decision"}, {"title", ""}}, kinds},
        {{{"kind", "decisions"}, {"reliability", "sure"}}, kinds},
        {{{"kind", "note"}, {"reliability", "Verified"}, {"project", "nope"}}, "Unknown reliability."},
        {{{"kind", "note"}, {"project", "nope"}, {"id", "ab"}}, "Project “nope” not found."},
        {{{"kind", "note"}, {"id", "id:ab"}, {"title", "T"}}, "Use at least 4 characters of the id."},
        {{{"kind", "note"}, {"id", "0000ffff"}, {"title", "T"}}, "Memory 0000ffff not found."},
        {{{"kind", "note"}, {"project", "shop"}, {"title", "  "}, {"body", "B"}}, "Missing argument “title”."},
    };
    for (const auto &row : rows)
        expectRefused("kelvo_remember", row.arguments, row.text);
}

TEST_F(Tools, RememberSavesANewMemoryAsTheClient)
{
    const QString shop = project("Shop");
    server.initialize("claude-code");
    const ToolAnswer answer = server.call("kelvo_remember", {{"project", "shop"}, {"kind", "decision"},
                                                             {"title", "Use SQLite"}, {"body", "  One file.\n"},
                                                             {"reliability", "verified"}});
    // The id in the expected text comes from the answer itself, so the comparison only checks the
    // words around it. That the id is real is shown by resolving it in the store.
    const QString id = shortIdIn(answer.text);
    EXPECT_EQ(answer.text, "Saved technical decision “Use SQLite” [Verified] `id:" + id + "`.");
    const KelvoNode saved = store.resolveNode(id);
    EXPECT_EQ(saved.projectId, shop);
    // The body is kept as sent, with its leading spaces and its final newline.
    EXPECT_EQ(saved.body, "  One file.\n");
    EXPECT_EQ(saved.source, "claude-code");

    struct Row
    {
        QJsonObject arguments;
        QString text;
        std::optional<TaskStatus> status;
    };
    // None of these calls names a project, so the memories belong to none.
    const QList<Row> rows {
        // A blank reliability is no reliability; a status outside the three is no status.
        {{{"kind", "task"}, {"title", "Add tests"}, {"reliability", " "}, {"task_status", "in_progress"}},
         "Saved task “Add tests” [Inferred] `id:%1`.", TaskStatus::InProgress},
        {{{"kind", "issue"}, {"title", "Slow"}, {"reliability", "needs_review"}, {"task_status", "blocked"}},
         "Saved known issue “Slow” [Needs Review] `id:%1`.", std::nullopt},
        {{{"kind", "file"}, {"title", "main.cpp"}, {"body", 5}, {"reliability", "outdated"}},
         "Saved file “main.cpp” [Outdated] `id:%1`.", std::nullopt},
    };
    for (const Row &row : rows) {
        const QString text = server.call("kelvo_remember", row.arguments).text;
        const QString shortId = shortIdIn(text);
        EXPECT_EQ(text, row.text.arg(shortId));
        const KelvoNode node = store.resolveNode(shortId);
        EXPECT_EQ(node.projectId, std::nullopt) << "without a project a memory is global";
        // “blocked” is dropped without a refusal and the memory is saved all the same.
        EXPECT_EQ(node.taskStatus, row.status);
        // A body that is a number counts as no body, like one left out.
        EXPECT_EQ(node.body, "");
    }
}

TEST_F(Tools, RememberWithAnIdUpdatesAndKeepsWhatTheCallLeavesOut)
{
    const QString shop = project("Shop");
    // Body, reliability and status are all set, so that a value lost in the update would show.
    const KelvoNode task = remember(shop, NodeKind::Task, "Add tests", "Cover checkout.", Reliability::Verified,
                                    TaskStatus::InProgress);
    // Archived beforehand, because an update through the tool must also bring the memory back.
    store.setArchived(task.id, true);
    const QString shortId = task.id.left(8);

    // A rename through the short id as shown, without project, body, reliability or status.
    EXPECT_EQ(server.call("kelvo_remember", {{"id", "id:" + shortId}, {"kind", "task"}, {"title", "Add checkout tests"}}).text,
              "Updated task “Add checkout tests” [Verified] `id:" + shortId + "`.");
    KelvoNode updated = *store.node(task.id);
    EXPECT_EQ(updated.projectId, shop);
    EXPECT_EQ(updated.body, "Cover checkout.");
    EXPECT_EQ(updated.reliability, Reliability::Verified);
    EXPECT_EQ(updated.taskStatus, TaskStatus::InProgress);
    EXPECT_FALSE(updated.archived);
    // A version holds the state before a change: after one update there is one, with the old title
    // “Add tests”.
    ASSERT_EQ(store.versions(task.id).size(), 1);
    EXPECT_EQ(store.versions(task.id)[0].title, "Add tests");

    // What the call gives replaces the value, an empty body too.
    EXPECT_EQ(server.call("kelvo_remember", {{"id", shortId.toUpper()}, {"kind", "task"}, {"title", "Add checkout tests"},
                                             {"body", ""}, {"reliability", "outdated"}, {"task_status", "done"}})
                  .text,
              "Updated task “Add checkout tests” [Outdated] `id:" + shortId + "`.");
    // Read again, since the earlier copy doesn't follow the database. The id was sent in upper
    // case and still has to reach the same memory.
    updated = *store.node(task.id);
    EXPECT_EQ(updated.body, "");
    EXPECT_EQ(updated.reliability, Reliability::Outdated);
    EXPECT_EQ(updated.taskStatus, TaskStatus::Done);
    EXPECT_EQ(store.versions(task.id).size(), 2);
    // Neither call added a memory beside the updated one.
    EXPECT_EQ(store.nodes(shop, {.archived = Archived::included}).size(), 1);
}

TEST_F(Tools, UpdateTaskSetsTheStatusOfATaskOnly)
{
    const QString shop = project("Shop");
    const KelvoNode task = remember(shop, NodeKind::Task, "Add tests", {}, Reliability::Verified, TaskStatus::Open);
    const KelvoNode note = remember(shop, NodeKind::Note, "Not a task");

    // “zz” is too short for an id, but the status is checked first.
    expectRefused("kelvo_update_task", {{"id", "zz"}, {"status", "blocked"}}, "Unknown status.");
    expectRefused("kelvo_update_task", {{"status", "done"}}, "Missing argument “id”.");
    // The short id does find the note, but a note is no task. The refusal names the full id
    // although the call sent six characters.
    expectRefused("kelvo_update_task", {{"id", note.id.left(6)}, {"status", "done"}}, "Task " + note.id + " not found.");

    server.initialize("claude-code");
    EXPECT_EQ(server.call("kelvo_update_task", {{"id", "id:" + task.id.left(8)}, {"status", "in_progress"}}).text,
              "Task “Add tests” is now in progress.");
    const KelvoNode updated = *store.node(task.id);
    EXPECT_EQ(updated.taskStatus, TaskStatus::InProgress);
    // The memory's source becomes the client that made the last change.
    EXPECT_EQ(updated.source, "claude-code");
    // The kind of the row contains the new status. The refused calls above wrote no such row, so
    // there is exactly one.
    EXPECT_EQ(activityOf("task_in_progress").size(), 1);
}

TEST_F(Tools, LogSessionRecordsTheSessionOfTheClient)
{
    const QString shop = project("Shop");
    server.initialize("claude-code");
    expectRefused("kelvo_log_session", {{"summary", "Did things."}}, "Missing argument “project”.");
    expectRefused("kelvo_log_session", {{"project", "shop"}}, "Missing argument “summary”.");

    EXPECT_EQ(server.call("kelvo_log_session", {{"project", "shop"}, {"summary", "Added checkout."},
                                                {"files_changed", QJsonArray {"src/a.ts", "src/b.ts"}},
                                                {"decisions", QJsonArray {"Stripe"}}})
                  .text,
              "Session recorded for “Shop” (2 file(s), 1 decision(s)).");
    // A list holding anything but strings counts as empty.
    EXPECT_EQ(server.call("kelvo_log_session", {{"project", "Shop"}, {"summary", "Tidied."},
                                                {"files_changed", QJsonArray {"src/a.ts", 3}}, {"decisions", "Stripe"}})
                  .text,
              "Session recorded for “Shop” (0 file(s), 0 decision(s)).");

    const QList<KelvoSession> sessions = store.sessions(shop, -1);
    ASSERT_EQ(sessions.size(), 2);
    // Collected and sorted, so the check doesn't depend on which session the store returns first.
    QStringList summaries;
    for (const KelvoSession &session : sessions) {
        summaries.append(session.summary);
        EXPECT_EQ(session.client, "claude-code");
        EXPECT_EQ(session.account, std::nullopt);
        // A session is recorded by one call after the work, so its start and its end are the same
        // instant.
        EXPECT_EQ(session.endedAt, session.startedAt);
    }
    summaries.sort();
    EXPECT_EQ(summaries, QStringList({"Added checkout.", "Tidied."}));
    // Chosen by its summary and not by its position, for the same reason.
    const KelvoSession first = sessions[0].summary == "Added checkout." ? sessions[0] : sessions[1];
    EXPECT_EQ(first.filesChanged, QStringList({"src/a.ts", "src/b.ts"}));
    EXPECT_EQ(first.decisions, QStringList({"Stripe"}));
    RawDatabase raw(path);
    // Joining both columns checks them at once: each holds an empty JSON array. In SQL a NULL in
    // either would make the whole result NULL. The mixed list is dropped entirely, “src/a.ts”
    // included.
    EXPECT_EQ(raw.column("SELECT files_changed || decisions FROM sessions WHERE summary = 'Tidied.'"),
              QStringList({"[][]"}));
    const QList<KelvoActivity> logged = activityOf("session");
    EXPECT_EQ(logged.size(), 2);
    for (const KelvoActivity &row : logged) {
        EXPECT_EQ(row.projectId, shop);
        // Each activity row has to point to one of the stored sessions and repeat its summary as
        // the message.
        const auto session = std::find_if(sessions.cbegin(), sessions.cend(),
                                          [&](const KelvoSession &s) { return s.id == row.sessionId; });
        // Ends the test before an iterator past the last session is dereferenced.
        ASSERT_NE(session, sessions.cend());
        EXPECT_EQ(row.message, session->summary);
    }
}
