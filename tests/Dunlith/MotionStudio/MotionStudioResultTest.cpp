/*
 * Follows a finished plan through the studio: answering its questions, editing its prompt,
 * building it in a terminal, and reopening or removing it in the history. Plans come either from a
 * run, with an answer pushed to the harness queue before generate(), or directly through record()
 * and open(). Build tests replace both outside programs, with a fake claude tool under the home
 * folder and a FakeTerminal that notes which script it was given. Both act beyond a single model,
 * through files and an environment variable, so the tests take them away again at the end.
 */
#include "MotionStudio/MotionStudioModel.h"
#include "MemoryWrites/AwaitWrites.h"

#include "FakeClaudeTool/FakeClaudeTool.h"
#include "MemoryHub/StoreReader.h"
#include "Motion/MotionWorkspace.h"
#include "MotionStudio/MotionHistoryRecord.h"
#include "Platform/AppPaths.h"
#include "Platform/QueuedResult.h"

#include "Common/QtPrinters.h"
#include "StudioHarness.h"

#include <gtest/gtest.h>

namespace {

MotionResult plan(const QString &title, const QStringList &questions = {})
{
    MotionResult result;
    result.title = title;
    result.prompt = QStringLiteral("Build ") + title;
    result.engine = QStringLiteral("Local");
    result.questions = questions;
    return result;
}

// Keeps the event loop turning until the run is over, so the model can receive its answer
// meanwhile. Gives false after 20 seconds, which callers turn into a failed assertion.
bool runEnds(MotionStudioModel &model)
{
    return QTest::qWaitFor([&] { return !model.working(); }, 20000);
}

// A terminal stand-in that keeps the script it was asked to run.
struct FakeTerminal
{
    QString record = QDir::homePath() + QStringLiteral("/terminal.txt");
    QString program = QDir::homePath() + QStringLiteral("/terminal");

    // Writes a shell script that stores its second argument in the record file, without a newline,
    // so script() can be compared exactly. It has to be made executable before it can be started.
    // The environment variable points the build at it, so the object must exist before build() is
    // called.
    FakeTerminal()
    {
        QFile file(program);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\nprintf '%s' \"$2\" > '" + record + "'\n").toUtf8());
        file.close();
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        // A record left from an earlier terminal would end the wait in script() at once and give
        // the wrong path.
        QFile::remove(record);
        qputenv("KELVO_TERMINAL", program.toUtf8());
    }
    // The variable belongs to the whole process, so it is taken back when the scope of the test
    // ends.
    ~FakeTerminal() { qunsetenv("KELVO_TERMINAL"); }

    // The terminal is a process of its own, so its record appears some time after build(). The
    // wait is for content and not just for the file, because the shell creates the file before
    // printf fills it. An empty string means that nothing came within 20 seconds.
    QString script() const
    {
        if (!QTest::qWaitFor([&] { return QFile(record).size() > 0; }, 20000))
            return {};
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// Picks the hand-offs out of the latest activity, so rows of other kinds don't disturb the count.
QList<KelvoActivity> sent(KelvoStore &store)
{
    QList<KelvoActivity> rows;
    for (const KelvoActivity &row : store.activity(std::nullopt, 50)) {
        if (row.kind == QLatin1String("prompt_sent"))
            rows.append(row);
    }
    return rows;
}

// A fixed time for the model's clock, so a test can work out the same workspace folder as build().
const QDateTime march5 = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);

} // namespace

TEST(MotionStudioResult, AnswersReachTheBriefOnlyWhenFilledAndKeepEarlierOnes)
{
    StudioHarness h;
    auto model = h.model();
    loadAndWait(*model);
    MotionBrief brief = model->brief();
    brief.answers = {{"Which price?", "Free"}, {"Which colour?", "Green"}};
    model->setBrief(brief);
    h.queue.push(planAnswer("First"));
    model->generate();
    ASSERT_TRUE(runEnds(*model));
    // The answers already in the brief don't count here; hasAnswers() is about those typed for the
    // plan on screen.
    EXPECT_FALSE(model->hasAnswers());
    // An empty text is no answer, but the single space below already counts as one.
    model->setAnswer("Which colour?", "");
    EXPECT_FALSE(model->hasAnswers());
    model->setAnswer("Which price?", " ");
    EXPECT_TRUE(model->hasAnswers());
    model->setAnswer("Which price?", "Paid");
    h.queue.push(planAnswer("Second"));
    model->regenerateWithAnswers();
    // The typed answers are taken over as soon as the new run starts, not when it ends.
    EXPECT_TRUE(model->answers().isEmpty());
    ASSERT_TRUE(runEnds(*model));
    // "Paid" replaces the earlier "Free", while the empty text given for the colour leaves "Green"
    // in place.
    EXPECT_EQ(model->brief().answers, (QMap<QString, QString> {{"Which price?", "Paid"}, {"Which colour?", "Green"}}));
}

TEST(MotionStudioResult, AnEditedPromptIsShownAndTheHistoryKeepsTheGeneratedOne)
{
    StudioHarness h;
    auto model = h.model();
    loadAndWait(*model);
    h.queue.push(planAnswer("Launch"));
    model->generate();
    ASSERT_TRUE(runEnds(*model));
    model->setEditing(true);
    model->editPrompt("Build it my way");
    KelvoTest::awaitWrites(h.hub);
    EXPECT_EQ(model->result()->prompt, QStringLiteral("Build it my way"));
    // The generated prompt goes on after its first line, so only its start is compared. The line
    // below makes sure that the edit didn't reach the saved row.
    EXPECT_TRUE(model->history().first().prompt.startsWith(QStringLiteral("Build Launch\n")));
    EXPECT_NE(model->history().first().prompt, model->result()->prompt);
}

TEST(MotionStudioResult, BuildOpensATerminalOnTheScriptAndLogsTheHandOff)
{
    StudioHarness h;
    ASSERT_FALSE(installFakeClaudeToolAtHome().isEmpty());
    MotionStudioServices services = h.services();
    services.clock = [] { return march5; };
    auto model = h.model(services);
    loadAndWait(*model);
    // The entry holds a bare plan without a brief, which puts a result on screen without a run.
    model->open({.id = "x", .result = QString::fromUtf8(QJsonDocument(plan("Launch").toJson()).toJson())});
    MotionBrief brief = model->brief();
    brief.kind = "Ad";
    model->setBrief(brief);
    {
        FakeTerminal terminal;
        model->build();
        // The same three inputs as the model has: no project, the kind "Ad" and the fixed clock. A
        // change to any of them would give another folder here.
        const QString folder = MotionWorkspace::folder(std::nullopt, "Ad", march5);
        EXPECT_EQ(terminal.script(), folder + "/start-claude.command");
        EXPECT_TRUE(folder.contains("/Videos/"));
        EXPECT_EQ(model->notice(), (MotionNotice {"Starting Claude Code (Opus)",
                                                  "A terminal opens in " + AppPaths::abbreviatingHome(folder)
                                                      + ". The video renders there.",
                                                  KelvoTone::success}));
        KelvoTest::awaitWrites(h.hub);
        const QList<KelvoActivity> rows = sent(h.store());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().projectId, std::nullopt);
        EXPECT_EQ(rows.first().message, QStringLiteral("Motion video sent to Claude Code: Launch"));
    }
    // The next test has a case that needs claude to be absent, so the fake must not stay under the
    // home folder.
    QFile::remove(QDir::homePath() + "/.local/bin/claude");
}

TEST(MotionStudioResult, BuildReportsWhatKeptClaudeCodeFromStartingAndLogsNothing)
{
    struct Case
    {
        const char *name;
        bool claudeInstalled;
        QString terminal;
        // The start of the expected message. Every text starts with an empty one, so the first
        // case only asks that there is a message.
        QString message;
    };
    // Each case takes away one thing: the first has a terminal that starts but no claude, the
    // second has claude but a terminal path that doesn't exist.
    const QList<Case> cases {
        {"no claude", false, "/bin/true", ""},
        {"no terminal", true, "/nonexistent/terminal", "No terminal could be started. Run "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StudioHarness h;
        if (c.claudeInstalled) {
            ASSERT_FALSE(installFakeClaudeToolAtHome().isEmpty());
        }
        qputenv("KELVO_TERMINAL", c.terminal.toUtf8());
        auto model = h.model();
        loadAndWait(*model);
        model->open({.id = "x", .result = QString::fromUtf8(QJsonDocument(plan("Launch").toJson()).toJson())});
        model->build();
        ASSERT_TRUE(model->notice().has_value());
        EXPECT_EQ(model->notice()->title, QStringLiteral("Could not start Claude Code"));
        EXPECT_EQ(model->notice()->tone, KelvoTone::error);
        EXPECT_TRUE(model->notice()->message->startsWith(c.message)) << *model->notice()->message;
        EXPECT_TRUE(sent(h.store()).isEmpty());
        qunsetenv("KELVO_TERMINAL");
        QFile::remove(QDir::homePath() + "/.local/bin/claude");
    }
}

TEST(MotionStudioResult, ReopeningAnEntryRestoresItsBriefAndResultAndClosesTheCard)
{
    StudioHarness h;
    const QString shop = h.project("shop");
    auto model = h.model();
    loadAndWait(*model);
    MotionBrief stored;
    stored.projectId = shop;
    stored.request = "Old request";
    stored.answers = {{"q", "a"}};
    stored.voice = MotionVoice {.provider = VoiceProvider::openAI, .id = "nova", .name = "Nova"};
    model->record(plan("Old"), stored);
    KelvoTest::awaitWrites(h.hub);
    // History, notice and editing are all switched on first, so the test can see that open()
    // closes each of them.
    model->setShowHistory(true);
    model->setNotice(MotionNotice {"Something", std::nullopt, KelvoTone::info});
    model->setEditing(true);

    model->open(model->history().first());
    MotionBrief expected = stored;
    // The entry was recorded with an answer, but reopening brings the brief back without its
    // answers.
    expected.answers.clear();
    EXPECT_EQ(model->brief(), expected);
    // The service follows the voice of the reopened brief.
    EXPECT_EQ(model->provider(), VoiceProvider::openAI);
    EXPECT_EQ(model->result(), plan("Old"));
    EXPECT_FALSE(model->showHistory());
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(model->notice(), std::nullopt);

    // A bare plan brings its result and leaves the brief.
    model->open({.id = "bare", .result = QString::fromUtf8(QJsonDocument(plan("Bare").toJson()).toJson())});
    EXPECT_EQ(model->result()->title, QStringLiteral("Bare"));
    EXPECT_EQ(model->brief(), expected);
    // An unreadable entry changes nothing.
    model->open({.id = "bad", .result = "not json"});
    EXPECT_EQ(model->result()->title, QStringLiteral("Bare"));
}

TEST(MotionStudioResult, DeletingAnEntryKeepsTheShownResult)
{
    StudioHarness h;
    auto model = h.model();
    loadAndWait(*model);
    model->record(plan("One"), model->brief());
    KelvoTest::awaitWrites(h.hub);
    model->open(model->history().first());
    model->remove(model->history().first());
    // The entry leaves the list at once, without waiting for the writes.
    EXPECT_TRUE(model->history().isEmpty());
    EXPECT_EQ(model->result()->title, QStringLiteral("One"));
}

TEST(MotionStudioResult, AReadOfTheHistoryFromBeforeARemovalDoesNotListTheEntryAgain)
{
    StudioHarness h;
    auto model = h.model();
    loadAndWait(*model);
    model->record(plan("One"), model->brief());
    KelvoTest::awaitWrites(h.hub);
    ASSERT_EQ(model->history().size(), 1);
    // The reader reads one request after the other: once a later one has run, the history
    // read the record asked for has read the entry, and its answer is on its way.
    h.hub.reader()->read([](const KelvoStore &) {}).waitForFinished();
    QList<qsizetype> listed;
    QObject::connect(model.get(), &MotionStudioModel::historyChanged, [&] { listed.append(model->history().size()); });
    // The removal comes while the answer of the older read is still under way. That answer
    // contains the entry and must not be taken as the new list.
    model->remove(model->history().first());
    // Handed over after every answer to the reads asked for so far.
    ASSERT_TRUE(finishes(handedTo(model.get(), h.hub.reader()->read([](const KelvoStore &) {}))));
    // One change, to an empty list. If the older read were still applied, a size of 1 would follow
    // the 0.
    EXPECT_EQ(listed, QList<qsizetype> {0});
}

TEST(MotionStudioResult, WithoutAMemoryDatabaseBuildStillOpensTheTerminalAndTheHistoryIsEmpty)
{
    StudioHarness h;
    ASSERT_FALSE(installFakeClaudeToolAtHome().isEmpty());
    // A folder where the database file should be: the store cannot open.
    KelvoHub closed(h.dir.path());
    ASSERT_EQ(closed.store(), nullptr);
    // Built by hand so that it gets the closed hub in place of the harness's own.
    MotionStudioModel model(&closed, h.manager.get(), &h.claude, *h.preferences, h.services());
    loadAndWait(model);
    // Without a store, record() and the remove() below have nowhere to write; they must simply
    // pass and leave the history empty.
    model.record(plan("Kept nowhere"), model.brief());
    EXPECT_TRUE(model.history().isEmpty());
    model.open({.id = "x", .result = QString::fromUtf8(QJsonDocument(plan("Launch").toJson()).toJson())});
    model.remove({.id = "x"});
    {
        FakeTerminal terminal;
        model.build();
        EXPECT_TRUE(terminal.script().endsWith("/start-claude.command"));
        EXPECT_EQ(model.notice()->title, QStringLiteral("Starting Claude Code (Opus)"));
    }
    QFile::remove(QDir::homePath() + "/.local/bin/claude");
}
