// Several kelvo-mcp programs writing into one database at once: an answer says what was
// written, and a lock held by another writer is waited for, never reported as a failure.
#include "ServerSession.h"
#include "ToolsFixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <vector>

namespace {

// Runs several server processes on one database file and compares what each of them answered with
// the rows found afterwards. toolCalls turns a list of calls into one block of newline-ended
// requests, and runTogether gives one such block to each process and sorts the answers by request
// id. The ids carry the order: 0 is the initialize request and call i of a list has id i + 1. The
// tests then read the tables with plain SQL, so that the answers are checked against stored rows
// and not against each other.
QByteArray requestLine(int id, const QString &method, const QJsonObject &params)
{
    const QJsonObject request {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
    // Compact output holds no line break, so the one added here is the only one and each request
    // is exactly one line.
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray toolCalls(const QList<QJsonObject> &calls)
{
    // Id 0 marks the answer that runTogether drops, as it is no tool answer.
    QByteArray input = requestLine(0, "initialize",
                                   {{"protocolVersion", "2025-06-18"},
                                    {"capabilities", QJsonObject()},
                                    {"clientInfo", QJsonObject {{"name", "claude-code"}, {"version", "1.0"}}}});
    for (int i = 0; i < calls.size(); ++i)
        input += requestLine(i + 1, "tools/call", calls[i]);
    return input;
}

// Runs one program per input, all at once, and returns each program's tool answers by
// request id (1-based, as sent).
QList<QList<ToolAnswer>> runTogether(const QString &databasePath, const QList<QByteArray> &inputs)
{
    // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QProcess>> processes;
    // All programs are started before any is waited for, so that their writes can overlap. Waiting
    // for the end inside this loop would run them one after another.
    for (const QByteArray &input : inputs) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(serverEnvironment(databasePath));
        process->start(serverProgram(), {});
        // The ASSERT macros return without a value and don't compile in a function that returns a
        // list, so a failure is recorded here and the run goes on.
        EXPECT_TRUE(process->waitForStarted());
        process->write(input);
        process->waitForBytesWritten(30000);
        // The program sees the end of its input after the last request; the wait for its exit
        // below relies on that.
        process->closeWriteChannel();
        processes.push_back(std::move(process));
    }
    QList<QList<ToolAnswer>> answers;
    for (auto &process : processes) {
        EXPECT_TRUE(process->waitForFinished(60000));
        QList<ToolAnswer> byId;
        for (const QByteArray &line : process->readAllStandardOutput().split('\n')) {
            const QJsonObject answer = QJsonDocument::fromJson(line).object();
            // The empty piece after the last newline parses to an empty object, whose id reads as
            // 0, so it is skipped like the initialize answer.
            const int id = answer.value("id").toInt();
            if (id < 1)
                continue;
            const QJsonObject result = answer.value("result").toObject();
            // Answers may come in any order: if id 3 is first, the list grows to three and index 2
            // is filled. An answer missing at the end leaves the list short, which the size checks
            // of the tests catch.
            if (byId.size() < id)
                byId.resize(id);
            byId[id - 1] = {result.value("content").toArray().first()["text"].toString(),
                            result.value("isError").toBool()};
        }
        answers.append(byId);
    }
    return answers;
}

} // namespace

// The 8 × 60 = 480 titles all differ, so each answer can be matched with its own memory row and
// its own activity row.
TEST_F(Tools, ManyWritersEachGetTheAnswerOfWhatWasWritten)
{
    const QString shop = project("Shop");
    constexpr int writers = 8;
    constexpr int callsEach = 60;
    QList<QByteArray> inputs;
    for (int w = 0; w < writers; ++w) {
        QList<QJsonObject> calls;
        for (int i = 0; i < callsEach; ++i) {
            calls.append({{"name", "kelvo_remember"},
                          {"arguments", QJsonObject {{"project", "Shop"},
                                                     {"kind", "decision"},
                                                     {"title", QString("w%1 c%2").arg(w).arg(i)}}}});
        }
        inputs.append(toolCalls(calls));
    }

    const QList<QList<ToolAnswer>> answers = runTogether(path, inputs);

    RawDatabase raw(path);
    const QStringList titles = raw.column("SELECT title FROM nodes");
    // Each activity message ends with the memory's title.
    QStringList logged;
    for (const QString &message : raw.column("SELECT message FROM activity WHERE kind = 'memory_added'"))
        logged.append(message.section(": ", 1));
    ASSERT_EQ(answers.size(), writers);
    for (int w = 0; w < writers; ++w) {
        ASSERT_EQ(answers[w].size(), callsEach) << "writer " << w;
        for (int i = 0; i < callsEach; ++i) {
            const QString title = QString("w%1 c%2").arg(w).arg(i);
            const ToolAnswer &answer = answers[w][i];
            EXPECT_FALSE(answer.isError) << title.toStdString() << ": " << answer.text.toStdString();
            // Any other answer must have left no row at all, so a call that reports no save but
            // wrote something fails too. The count compares whole titles: “w1 c1” doesn't match
            // “w1 c10”.
            const bool saved = answer.text.startsWith("Saved");
            EXPECT_EQ(titles.count(title), saved ? 1 : 0) << title.toStdString();
            EXPECT_EQ(logged.count(title), saved ? 1 : 0) << title.toStdString();
        }
    }
    EXPECT_EQ(titles.size(), writers * callsEach);
    EXPECT_NE(store.requireProject(shop).lastActivityAt, std::nullopt);
}

TEST_F(Tools, ConcurrentSetupOfOneFolderCreatesItOnce)
{
    const QString folder = home.path() + "/code/shop";
    ASSERT_TRUE(QDir().mkpath(folder + "/src"));
    const QJsonObject setup {{"name", "kelvo_setup_project"},
                             {"arguments", QJsonObject {{"name", "Shop"}, {"root_path", folder}}}};
    // Six equal inputs: each process tries to create the same project.
    const QList<QList<ToolAnswer>> answers = runTogether(path, QList<QByteArray>(6, toolCalls({setup})));

    QStringList firstLines;
    for (const QList<ToolAnswer> &answer : answers) {
        ASSERT_EQ(answer.size(), 1);
        EXPECT_FALSE(answer.first().isError) << answer.first().text.toStdString();
        firstLines.append(answer.first().text.section('\n', 0, 0));
    }
    // Which process wins is open. Sorting puts the one “Created” line before the five “Found”
    // lines.
    firstLines.sort();
    EXPECT_EQ(firstLines, QStringList({"Created project “Shop” (`shop`)."})
                              + QStringList(5, "Found existing project “Shop” (`shop`)."));
    RawDatabase raw(path);
    EXPECT_EQ(raw.column("SELECT slug FROM projects"), QStringList {"shop"});
}
