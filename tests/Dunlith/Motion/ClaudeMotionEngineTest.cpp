/*
 * Checks how the engine turns a brief into command-line runs and their answers into a
 * MotionResult. Most tests give it a ClaudeRunQueue in place of the real tool: answers are queued
 * first, the engine generates, and the recorded calls show what was sent. A storyboard with timing
 * problems leads to one repair run, so these tests queue two answers and look at which one
 * survives. The fixture near the end launches a fake executable instead, to cover the real process
 * path.
 */
#include "Motion/ClaudeMotionEngine.h"
#include "Motion/MotionTiming.h"
#include "Prompts/ClaudeAnswerError.h"

#include "ClaudeRunQueue.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"
#include "FakeClaudeTool/FakeClaudeTool.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// One minute before midnight UTC, so a shift to a zone further east would show up as March 6 in
// the expected "Today:" line.
const QDateTime march5 = QDateTime(QDate(2026, 3, 5), QTime(23, 59), Qt::UTC);

MotionScene scene(double start, double end, const QString &voice = "Plan your week.")
{
    return {start, end, "phone", "slide in", "Plan", voice};
}

// An answer whose storyboard has `problems` timing problems (each an overlong scene).
ClaudeMotionEngine::Fields fields(int problems, const QString &title = "Week planner")
{
    ClaudeMotionEngine::Fields f;
    f.title = title;
    f.hook = "Dinner, sorted.";
    double t = 0;
    // The overlong scenes are laid end to end, 9 seconds each. With two problems they cover 0 to 9
    // and 9 to 18, and the acceptable closing scene runs from 18 to 22.
    for (int i = 0; i < problems; ++i, t += 9)
        f.storyboard.append(scene(t, t + 9));
    f.storyboard.append(scene(t, t + 4, "Shop."));
    f.voiceoverScript = "Plan your week.";
    f.musicDirection = "warm";
    f.questions = {"Which price?"};
    f.prompt = "Build it.";
    return f;
}

QByteArray answerOf(const ClaudeMotionEngine::Fields &f)
{
    return ClaudeRunQueue::answer(f.toJson());
}

// The run function shares its state with the queue, so calls made by the engine can be read from
// the queue afterwards. The fixed clock keeps the prompts comparable as exact text.
ClaudeMotionEngine engine(const ClaudeRunQueue &queue, ClaudeModel model = ClaudeModel::opus, QStringList dirs = {})
{
    return ClaudeMotionEngine(model, dirs, std::nullopt, "fr", queue.function(), [] { return march5; });
}

// Blocks until the result is there, so a temporary engine passed in by a test outlives its run. An
// exception from the run is rethrown by result(), which the failure tests rely on.
MotionResult generated(const ClaudeMotionEngine &e, const QString &gates = "## Gates")
{
    QFuture<MotionResult> future = e.generate("<brief>x</brief>", 3, gates, MotionPace::dynamic);
    return future.result();
}

} // namespace

TEST(ClaudeMotionEngine, PassingStoryboardMakesOneRun)
{
    ClaudeRunQueue queue;
    queue.push(answerOf(fields(0)));
    const MotionResult result = generated(engine(queue));

    // A failing repair is swallowed by the engine, so an unwanted second run would leave no trace
    // in the result; only the call count reveals it.
    ASSERT_EQ(queue.calls().size(), 1);
    EXPECT_EQ(result.title, "Week planner");
    EXPECT_EQ(result.hook, "Dinner, sorted.");
    EXPECT_EQ(result.storyboard, fields(0).storyboard);
    EXPECT_EQ(result.questions, QStringList {"Which price?"});
    // The caller's gates are appended to the answer's prompt after a blank line; the model does
    // not have to repeat them.
    EXPECT_EQ(result.prompt, "Build it.\n\n## Gates");
    EXPECT_EQ(result.engine, QString::fromUtf8("Claude Opus 5.5 · Claude Code"));
    EXPECT_EQ(result.memoryUsed, 3);
    EXPECT_EQ(queue.calls()[0].arguments[1],
              "Today: 2026-03-05\n\n<brief>x</brief>\n\n<quality_gates>\n## Gates\n</quality_gates>");
}

// One repair is tried when the first answer has problems, and it wins only with strictly fewer.
// Going from 3 to 1 takes the second answer although one problem remains, while 2 and 2 keeps the
// first.
TEST(ClaudeMotionEngine, RepairIsKeptOnlyWithFewerProblems)
{
    struct Case
    {
        const char *label;
        int first;
        int second;
        QString kept;
    };
    const Case cases[] = {
        {"as many problems", 2, 2, "first"},
        {"more problems", 1, 3, "first"},
        {"fewer but not none", 3, 1, "second"},
        {"none", 1, 0, "second"},
    };
    for (const Case &c : cases) {
        ClaudeRunQueue queue;
        queue.push(answerOf(fields(c.first, "first")));
        queue.push(answerOf(fields(c.second, "second")));
        const MotionResult result = generated(engine(queue));
        // Still two runs when the repaired storyboard has problems left: there is no third
        // attempt.
        EXPECT_EQ(queue.calls().size(), 2) << c.label;
        EXPECT_EQ(result.title, c.kept) << c.label;
    }
}

TEST(ClaudeMotionEngine, RepairPromptCarriesTheFirstAnswerAndTheProblems)
{
    ClaudeRunQueue queue;
    queue.push(answerOf(fields(1)));
    queue.push(answerOf(fields(0)));
    // Without gates the request has no gate block, which leaves just the brief, the answer and the
    // repair text to compare.
    generated(engine(queue), {});

    // Building the same fields again gives the same JSON, so this stands for the answer the engine
    // received in its first run.
    const ClaudeMotionEngine::Fields first = fields(1);
    const QString expected = "Today: 2026-03-05\n\n<brief>x</brief>\n\n<your_answer>\n"
        + QString::fromUtf8(QJsonDocument(first.toJson()).toJson(QJsonDocument::Compact)) + "\n</your_answer>\n\n"
        + MotionTiming::repairRequest(MotionTiming::problems(first.storyboard, MotionPace::dynamic));
    ASSERT_EQ(queue.calls().size(), 2);
    EXPECT_EQ(queue.calls()[1].arguments[1], expected);
    // Everything after the prompt must match the first run, so the repair is made with the same
    // model, schema and tools.
    EXPECT_EQ(queue.calls()[1].arguments.mid(2), queue.calls()[0].arguments.mid(2));
}

// A usable first answer with a timing problem is better than none, so whatever goes wrong in the
// repair, from unreadable output to a tool that no longer starts, must not reach the caller.
TEST(ClaudeMotionEngine, AFailingRepairKeepsTheFirstAnswer)
{
    // Valid JSON that lacks one required field, to fail at decoding rather than at parsing.
    QJsonObject mismatch = fields(0).toJson();
    mismatch.remove("hook");
    struct Case
    {
        const char *label;
        std::function<void(ClaudeRunQueue &)> second;
    };
    const Case cases[] = {
        {"not JSON", [](ClaudeRunQueue &q) { q.push("oops", 1, "boom"); }},
        {"is_error", [](ClaudeRunQueue &q) { q.push(R"({"is_error":true,"result":"limit"})"); }},
        {"schema mismatch", [&](ClaudeRunQueue &q) { q.push(ClaudeRunQueue::answer(mismatch)); }},
        {"not installed any more", [](ClaudeRunQueue &q) { q.pushLaunchFailure(); }},
    };
    for (const Case &c : cases) {
        ClaudeRunQueue queue;
        queue.push(answerOf(fields(1, "first")));
        c.second(queue);
        MotionResult result;
        EXPECT_NO_THROW(result = generated(engine(queue))) << c.label;
        EXPECT_EQ(result.title, "first") << c.label;
        EXPECT_EQ(queue.calls().size(), 2) << c.label;
    }
}

// Unlike a failed repair, a failed first run leaves nothing to fall back on, so its error has to
// come out of the future.
TEST(ClaudeMotionEngine, FirstRunFailuresReachTheCaller)
{
    struct Case
    {
        const char *label;
        QByteArray out;
        int status;
        QByteArray err;
        ClaudeAnswerError::Kind kind;
        QString description;
    };
    // The cases show where the message comes from: the tool's own result text if it reported an
    // error, otherwise its trimmed standard error, otherwise the exit status. Status 0 with an
    // unusable answer is of kind unreadable instead.
    const Case cases[] = {
        {"is_error", R"({"is_error":true,"result":"You hit your limit"})", 1, {}, ClaudeAnswerError::Kind::failed, "You hit your limit"},
        {"no output", {}, 1, {}, ClaudeAnswerError::Kind::failed, "Claude Code stopped with status 1."},
        {"standard error", "not json", 2, "  broken\n", ClaudeAnswerError::Kind::failed, "broken"},
        {"no structured output", R"({"is_error":false,"result":"hi"})", 0, {}, ClaudeAnswerError::Kind::unreadable,
         "Claude Code's answer could not be read: no structured output"},
        {"schema mismatch", ClaudeRunQueue::answer(QJsonObject {{"title", "t"}}), 0, {}, ClaudeAnswerError::Kind::unreadable,
         "Claude Code's answer could not be read: the answer does not follow the requested form"},
    };
    for (const Case &c : cases) {
        ClaudeRunQueue queue;
        queue.push(c.out, c.status, c.err);
        try {
            generated(engine(queue));
            ADD_FAILURE() << c.label << ": no error";
        } catch (const ClaudeAnswerError &error) {
            EXPECT_EQ(error.kind(), c.kind) << c.label;
            EXPECT_EQ(error.description(), c.description) << c.label;
        }
    }
}

TEST(ClaudeMotionEngine, ArgumentsFollowTheModelAndFolders)
{
    ClaudeRunQueue queue;
    const QStringList bare = engine(queue, ClaudeModel::haiku).invocation("draft").arguments;
    // Two arguments for the prompt and sixteen for the fixed options. The folder check below
    // depends on this count, because folders are appended from index 18 on.
    ASSERT_EQ(bare.size(), 18);
    EXPECT_EQ(bare.mid(2), (QStringList {"--output-format", "json", "--json-schema",
                                         QString::fromUtf8(QJsonDocument(ClaudeMotionEngine::schema()).toJson(QJsonDocument::Compact)),
                                         "--system-prompt", ClaudeMotionEngine::system("fr"), "--model", "claude-haiku-5-5",
                                         "--tools", "Read,Glob,Grep", "--allowedTools", "Read,Glob,Grep",
                                         "--strict-mcp-config", "--setting-sources", "", "--no-session-persistence"}));
    EXPECT_TRUE(ClaudeMotionEngine::system("fr").endsWith(
        "the prompt in the language with code \"fr\". onScreenText, voiceover and voiceoverScript stay in the brief's language."));

    const QStringList withFolders = engine(queue, ClaudeModel::sonnet, {"/p", "/q"}).invocation("draft").arguments;
    EXPECT_EQ(withFolders.mid(18), (QStringList {"--add-dir", "/p", "--add-dir", "/q"}));

    queue.push(answerOf(fields(0)));
    EXPECT_EQ(generated(engine(queue, ClaudeModel::haiku), {}).engine, QString::fromUtf8("Claude Haiku 5.5 · Claude Code"));
}

// Empty gates remove the whole quality_gates element from the request, not just its content.
TEST(ClaudeMotionEngine, EmptyGatesLeaveNoGateBlock)
{
    ClaudeRunQueue queue;
    queue.push(answerOf(fields(0)));
    const MotionResult result = generated(engine(queue), {});
    EXPECT_EQ(result.prompt, "Build it.\n\n");
    EXPECT_EQ(queue.calls()[0].arguments[1], "Today: 2026-03-05\n\n<brief>x</brief>");
}

TEST(ClaudeMotionEngine, SchemaRequiresEveryFieldInOrder)
{
    const QJsonObject schema = ClaudeMotionEngine::schema();
    // Compared as lists, so the order of the required names matters and not only their presence.
    EXPECT_EQ(schema.value("required").toArray().toVariantList(),
              QJsonArray({"title", "hook", "storyboard", "voiceoverScript", "musicDirection", "questions", "prompt"}).toVariantList());
    EXPECT_EQ(schema.value("additionalProperties"), QJsonValue(false));
    const QJsonObject scene = schema.value("properties").toObject().value("storyboard").toObject().value("items").toObject();
    // The type is "number", not "integer", which lets scenes start at fractions of a second.
    EXPECT_EQ(scene.value("properties").toObject().value("start").toObject().value("type"), QJsonValue("number"));
}

// Runs the engine against a fake tool on disk. The tool is steered through environment variables,
// which the child process inherits, and leaves its arguments and input in the records folder.
class ClaudeMotionEngineTool : public ::testing::Test
{
protected:
    KelvoTest::TestHome home;
    // Initialised from home, so it has to stay declared after it, as does the records path.
    QString tool = installFakeClaudeTool(home);
    QString records = home.path() + "/records";

    void SetUp() override
    {
        makeExecutable(tool);
        QDir().mkpath(records);
        qputenv("FAKE_RECORD", records.toUtf8());
        qputenv("FAKE_OUT", answerOf(fields(0)));
        qputenv("FAKE_MODE", "");
    }
    // The variables belong to the whole test process and would otherwise reach tools started by
    // later tests.
    void TearDown() override
    {
        qunsetenv("FAKE_RECORD");
        qunsetenv("FAKE_OUT");
    }
};

TEST_F(ClaudeMotionEngineTool, ALongDraftGoesOnStandardInput)
{
    const QString folder = home.path() + "/project";
    QDir().mkpath(folder);
    // 204800 characters, more than Linux accepts in a single argument (128 KiB), so passing the
    // draft on the command line would make the launch fail there.
    const QString draft(200 * 1024, QLatin1Char('d'));
    // With an empty run function the engine launches the tool itself instead of asking a queue.
    const ClaudeMotionEngine tooled(ClaudeModel::sonnet, {folder}, std::nullopt, "en", {}, [] { return march5; });
    const MotionResult result = tooled.generate(draft, 0, {}, MotionPace::dynamic).result();

    EXPECT_EQ(result.title, "Week planner");
    EXPECT_EQ(recordedInput(records), "Today: 2026-03-05\n\n" + draft.toUtf8());
    const QStringList arguments = recordedArguments(records);
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.first(), "-p");
    // The prompt must not be passed twice: when it goes through standard input, "-p" stands
    // without a text after it.
    EXPECT_FALSE(arguments.contains("Today: 2026-03-05\n\n" + draft));
    EXPECT_EQ(arguments.mid(arguments.size() - 2), (QStringList {"--add-dir", folder}));
}

// Asks the tool itself for its help text, so an option that disappears from it is noticed here
// rather than in a failing run.
TEST(ClaudeCodeTool, PinnedHelpListsTheOptionsOfTheMotionRuns)
{
    QProcess help;
    help.start(KelvoTest::claudeTool(), {"--help"});
    ASSERT_TRUE(help.waitForFinished(60000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char *option : {"--effort", "--add-dir", "--allowedTools", "--tools", "--model", "--json-schema"})
        EXPECT_TRUE(text.contains(QLatin1String(option))) << option;
}
