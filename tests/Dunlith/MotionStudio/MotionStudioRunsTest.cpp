/*
 * Drives whole generation and analysis runs against scripted answers and checks the result,
 * notice, history and sign-in state each one leaves. A test pushes an answer or a failure to the
 * harness queue, starts generate() or analyze(), and waits for the model to be idle before it
 * looks. Where the moment matters, closeGate() holds the run until openGate(), so the test can act
 * while it is still going. History is compared after awaitWrites, and the number of queue calls
 * shows whether a run was started at all.
 */
#include "MotionStudio/MotionStudioModel.h"
#include "MemoryWrites/AwaitWrites.h"

#include "Motion/MotionHistoryEntry.h"
#include "RawDatabase/RawDatabase.h"

#include "Common/QtPrinters.h"
#include "StudioHarness.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The message under both notices that come with a locally built plan.
const QString instead = QStringLiteral("Showing the brief as the prompt instead, without a storyboard.");

// Covers both kinds of run, so generation and analysis tests can share it. Gives false if either
// is still going after 20 seconds.
bool runEnds(MotionStudioModel &model)
{
    return QTest::qWaitFor([&] { return !model.working() && !model.analyzing(); }, 20000);
}

// Waits for the notice a limit sets after its accounts refresh.
bool noticeArrives(MotionStudioModel &model)
{
    return QTest::qWaitFor([&] { return model.notice().has_value(); }, 20000);
}

} // namespace

TEST(MotionStudioRuns, GenerationOutcomes)
{
    enum class Engine { local, claude, none };
    struct Case
    {
        const char *name;
        // Runs before the model is built. It may change the brief, save key files or queue the
        // answer for the run.
        std::function<void(StudioHarness &, MotionBrief &)> prepare;
        std::optional<MotionNotice> notice;
        Engine shown;
        // Rows expected in the history and, below, runs expected to have been started. A brief
        // that is turned down early has 0 for both, while a failed run still records its local
        // plan and has 1 for both.
        int recorded;
        int runs;
    };
    const QList<Case> cases {
        {"voice on but unpicked",
         [](StudioHarness &, MotionBrief &b) { b.voice = MotionVoice {.provider = VoiceProvider::azure}; },
         MotionNotice {"Pick a voice", QStringLiteral("Choose a voice, or turn the voiceover off."), KelvoTone::warning},
         Engine::none, 0, 0},
        {"ElevenLabs music with an empty key",
         [](StudioHarness &, MotionBrief &b) {
             // The key is in the file but empty, which has to count as having no key.
             MotionKeys {{{QStringLiteral("ELEVENLABS_API_KEY"), QString()}}}.save(SpeechKeyFiles::motionKeys());
             b.musicSource = MusicSource::elevenLabs;
         },
         MotionNotice {"Add your ElevenLabs key", QStringLiteral("ElevenLabs Music needs it, or pick another music source."),
                       KelvoTone::warning},
         Engine::none, 0, 0},
        {"sign-in error keeps the fallback",
         [](StudioHarness &h, MotionBrief &) { h.queue.push({}, 1, "Not logged in · Please run /login"); },
         MotionNotice {"Claude Code isn't connected", instead, KelvoTone::warning}, Engine::local, 1, 1},
        {"other error keeps the fallback",
         [](StudioHarness &h, MotionBrief &) { h.queue.push({}, 1, "boom"); },
         MotionNotice {"Claude: Claude Code failed: boom", instead, KelvoTone::warning}, Engine::local, 1, 1},
        {"success", [](StudioHarness &h, MotionBrief &) { h.queue.push(planAnswer(QStringLiteral("Launch"))); },
         std::nullopt, Engine::claude, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StudioHarness h;
        h.project(QStringLiteral("shop"));
        MotionBrief brief;
        c.prepare(h, brief);
        auto model = h.model();
        loadAndWait(*model);
        // The brief was made before the model, so it takes over the project chosen while loading;
        // setBrief would otherwise replace that project with none.
        brief.projectId = model->brief().projectId;
        model->setBrief(brief);
        model->generate();
        ASSERT_TRUE(runEnds(*model));
        // For errors passed on from the tool the title is checked in parts, its prefix and the
        // word "boom", so the wording between them may change. The other notices, including having
        // none, are compared whole.
        if (c.notice && c.notice->title.startsWith(QStringLiteral("Claude: "))) {
            ASSERT_TRUE(model->notice().has_value());
            EXPECT_TRUE(model->notice()->title.startsWith(QStringLiteral("Claude: ")));
            EXPECT_TRUE(model->notice()->title.contains(QStringLiteral("boom")));
            EXPECT_EQ(model->notice()->message, c.notice->message);
        } else {
            EXPECT_EQ(model->notice(), c.notice);
        }
        switch (c.shown) {
        case Engine::none: EXPECT_EQ(model->result(), std::nullopt); break;
        case Engine::local: ASSERT_TRUE(model->result()); EXPECT_EQ(model->result()->engine, QStringLiteral("Local")); break;
        case Engine::claude: ASSERT_TRUE(model->result()); EXPECT_EQ(model->result()->title, QStringLiteral("Launch")); break;
        }
        KelvoTest::awaitWrites(h.hub);
        EXPECT_EQ(model->history().size(), c.recorded);
        EXPECT_EQ(h.queue.calls().size(), c.runs);
    }
}

TEST(MotionStudioRuns, ASignInFailureBringsTheBanner)
{
    StudioHarness h;
    auto model = h.model();
    loadAndWait(*model);
    ASSERT_TRUE(h.refreshAccounts());
    // The account has to be known as signed in first. Then the false at the end can come only from
    // the failed run, as there is no second refresh in the test.
    ASSERT_EQ(model->claudeSignedIn(), std::optional<bool>(true));
    h.queue.push({}, 1, "Failed to authenticate. API Error: 401");
    model->generate();
    ASSERT_TRUE(runEnds(*model));
    EXPECT_EQ(model->claudeSignedIn(), std::optional<bool>(false));
}

TEST(MotionStudioRuns, AnUnreadableMemoryStartsNoRun)
{
    StudioHarness h;
    h.project(QStringLiteral("shop"));
    auto model = h.model();
    loadAndWait(*model);
    // The table goes only after loading has finished, so it is the read at the start of generate()
    // that fails.
    RawDatabase(h.dir.path() + QStringLiteral("/kelvo.sqlite")).exec(QStringLiteral("DROP TABLE nodes"));
    model->generate();
    // Checked without waiting: the failure is found before a run starts, so the notice is there
    // when generate() returns.
    EXPECT_FALSE(model->working());
    ASSERT_TRUE(model->notice().has_value());
    EXPECT_EQ(model->notice()->title, QStringLiteral("Could not read the project memory"));
    EXPECT_EQ(model->notice()->tone, KelvoTone::error);
    EXPECT_TRUE(h.queue.calls().isEmpty());
}

TEST(MotionStudioRuns, ALimitLeavesNoResultAndNamesAnAccountToSwitchTo)
{
    struct Case
    {
        const char *name;
        // Whether the second account, Spare, is signed in. This decides if the hint can name it as
        // the account to switch to.
        bool otherSignedIn;
        QString hint;
    };
    const QList<Case> cases {
        {"a free account", true, QStringLiteral("Switch to Spare in Claude account, then try again.")},
        {"none free", false, QStringLiteral("Connect another account in Claude account, or wait for the reset.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StudioHarness h;
        addAccount(*h.manager, QStringLiteral("Spare"), AIProvider::claudeCode);
        const auto accounts = h.codeAccounts();
        h.statuses.insert(*accounts[1].configDirectory, signInStatus(c.otherSignedIn));
        auto model = h.model();
        loadAndWait(*model);
        // An earlier plan is on screen; the limit takes it away and records nothing.
        h.queue.push(planAnswer(QStringLiteral("Earlier")));
        model->generate();
        ASSERT_TRUE(runEnds(*model));
        h.queue.push({}, 1, "You've hit your limit · resets 5pm");
        model->generate();
        ASSERT_TRUE(runEnds(*model));
        // The run ends before the accounts have been refreshed, so the notice needs a wait of its
        // own.
        ASSERT_TRUE(noticeArrives(*model));
        EXPECT_EQ(model->result(), std::nullopt);
        KelvoTest::awaitWrites(h.hub);
        // The one row is the earlier plan. Unlike other failures, a limit gives no local plan that
        // could be recorded.
        EXPECT_EQ(model->history().size(), 1);
        EXPECT_EQ(model->notice()->title, QStringLiteral("Default account reached its limit"));
        // Only the last line is compared, as the hint follows on a line of its own after the rest
        // of the message.
        EXPECT_TRUE(model->notice()->message->endsWith(QStringLiteral("\n") + c.hint)) << *model->notice()->message;
        EXPECT_EQ(model->notice()->tone, KelvoTone::warning);
    }
}

TEST(MotionStudioRuns, ASuccessAfterAFallbackReplacesItAndIsRecordedToo)
{
    StudioHarness h;
    auto model = h.model();
    loadAndWait(*model);
    h.queue.push({}, 1, "boom");
    // The failed run shows and records a local plan. The success after it replaces that plan on
    // screen and clears its notice, but adds a second row instead of replacing the first, hence
    // the 2 at the end.
    model->generate();
    ASSERT_TRUE(runEnds(*model));
    ASSERT_EQ(model->result()->engine, QStringLiteral("Local"));
    h.queue.push(planAnswer(QStringLiteral("Launch")));
    model->generate();
    ASSERT_TRUE(runEnds(*model));
    EXPECT_EQ(model->result()->title, QStringLiteral("Launch"));
    EXPECT_EQ(model->notice(), std::nullopt);
    KelvoTest::awaitWrites(h.hub);
    EXPECT_EQ(model->history().size(), 2);
}

TEST(MotionStudioRuns, RunsAskInTheInterfaceLanguageOnTheDefaultConfiguration)
{
    StudioHarness h;
    auto model = h.model(QStringLiteral("fr"));
    loadAndWait(*model);
    h.queue.push(planAnswer(QStringLiteral("Launch")));
    model->generate();
    ASSERT_TRUE(runEnds(*model));
    ASSERT_EQ(h.queue.calls().size(), 1);
    // The language code is looked for in the joined arguments of the call, so it doesn't matter
    // which of them carries it.
    EXPECT_TRUE(h.queue.calls().first().arguments.join(' ').contains(QStringLiteral("code \"fr\"")));
}

TEST(MotionStudioRuns, APlanFinishedAfterTheStudioWasLeftIsStillRecorded)
{
    StudioHarness h;
    auto model = h.model();
    loadAndWait(*model);
    h.queue.push(planAnswer(QStringLiteral("Late")));
    // With the gate closed the run can't finish before the model is destroyed. Opened earlier, the
    // plan could be recorded by a model that is still alive, and the test would show nothing.
    h.closeGate();
    model->generate();
    model.reset();
    h.openGate();
    // No model is left to ask, so the store itself is polled. The brief had no request, so the row
    // shows the plan's title, "Late".
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.store().savedPrompts(std::nullopt, 5).isEmpty(); }, 20000));
    EXPECT_EQ(h.store().savedPrompts(std::nullopt, 5).first().request, QStringLiteral("Late"));
}

// Gives each analysis test two projects and a loaded model whose brief is on shop. The order of
// the members matters: the projects are created before the model that loads them, and the model is
// destroyed before the harness it works with.
class MotionStudioAnalysis : public ::testing::Test
{
protected:
    StudioHarness h;
    QString shop = h.project(QStringLiteral("shop"));
    QString blog = h.project(QStringLiteral("blog"));
    std::unique_ptr<MotionStudioModel> model = h.model();

    void SetUp() override
    {
        loadAndWait(*model);
        MotionBrief brief = model->brief();
        // Loading may choose either project, so the brief is put on shop explicitly.
        brief.projectId = shop;
        model->setBrief(brief);
    }

    // Builds the answer of an analysis run. The project id is left out, since the model fills it
    // in from the brief the run was started with. Without a list of assets the ideas have none
    // set, which differs from an empty list.
    static MotionAnalysis withIdeas(const QStringList &titles, std::optional<QStringList> assets = std::nullopt)
    {
        MotionAnalysis analysis;
        for (const QString &title : titles) {
            MotionAnalysis::Idea idea;
            idea.title = title;
            idea.durationSeconds = 45;
            idea.request = QStringLiteral("Show ") + title;
            idea.assets = assets;
            analysis.ideas.append(idea);
        }
        return analysis;
    }
};

TEST_F(MotionStudioAnalysis, TheFirstIdeaIsAppliedWhileTheBriefStaysOnItsProject)
{
    h.queue.push(analysisAnswer(withIdeas({QStringLiteral("Launch"), QStringLiteral("Tour")})));
    // Holds the run so that analyzing() can be seen as true before the answer arrives.
    h.closeGate();
    model->analyze(QString());
    EXPECT_TRUE(model->analyzing());
    h.openGate();
    ASSERT_TRUE(runEnds(*model));
    // Of the two ideas the first is applied: its title becomes the kind, and its 45 seconds become
    // the duration.
    EXPECT_EQ(model->brief().kind, QStringLiteral("Launch"));
    EXPECT_EQ(model->brief().durationSeconds, 45);
    EXPECT_EQ(model->analysis()->projectId, shop);
    EXPECT_FALSE(StudioHarness::preference(MotionStudioModel::analysisKey).isEmpty());

    h.queue.push(analysisAnswer(withIdeas({QStringLiteral("Other")})));
    h.closeGate();
    model->analyze(QString());
    // The brief moves to blog while shop is still being analysed. The late answer must not touch
    // it, so the kind stays "Launch" and doesn't become "Other".
    MotionBrief moved = model->brief();
    moved.projectId = blog;
    model->setBrief(moved);
    h.openGate();
    ASSERT_TRUE(runEnds(*model));
    EXPECT_EQ(model->brief().kind, QStringLiteral("Launch"));
    EXPECT_EQ(model->current(), nullptr);
    moved.projectId = shop;
    model->setBrief(moved);
    ASSERT_NE(model->current(), nullptr);
    // The analysis was kept for shop all the same and shows as soon as the brief returns there.
    EXPECT_EQ(model->current()->ideas.first().title, QStringLiteral("Other"));
}

TEST_F(MotionStudioAnalysis, AnAnalysisWithoutIdeasIsKeptAndChangesNothing)
{
    const MotionBrief before = model->brief();
    MotionAnalysis none;
    none.summary = QStringLiteral("Nothing to film");
    h.queue.push(analysisAnswer(none));
    model->analyze(QString());
    ASSERT_TRUE(runEnds(*model));
    // There is no first idea to apply, so the brief stays equal to the one before, yet the
    // analysis is stored with its summary.
    EXPECT_EQ(model->brief(), before);
    EXPECT_EQ(model->analysis()->summary, QStringLiteral("Nothing to film"));
}

TEST_F(MotionStudioAnalysis, FailuresKeepTheEarlierAnalysis)
{
    h.queue.push(analysisAnswer(withIdeas({QStringLiteral("Launch")})));
    model->analyze(QString());
    ASSERT_TRUE(runEnds(*model));
    const std::optional<MotionAnalysis> kept = model->analysis();
    const QString stored = StudioHarness::preference(MotionStudioModel::analysisKey);

    struct Case
    {
        const char *name;
        QByteArray error;
        // No title means that no notice is expected. A sign-in failure shows in claudeSignedIn()
        // instead, which is checked after the loop.
        std::optional<QString> title;
    };
    // The cases share one model and run in this order. The second one therefore also shows that
    // the first one's notice is gone, and its sign-in failure is the state left at the end.
    const QList<Case> cases {
        {"other error", "boom", QStringLiteral("The analysis failed")},
        {"sign-in", "Not logged in", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.queue.push({}, 1, c.error);
        model->analyze(QString());
        ASSERT_TRUE(runEnds(*model));
        EXPECT_EQ(model->analysis(), kept);
        EXPECT_EQ(StudioHarness::preference(MotionStudioModel::analysisKey), stored);
        EXPECT_EQ(model->notice() ? std::optional<QString>(model->notice()->title) : std::nullopt, c.title);
    }
    EXPECT_EQ(model->claudeSignedIn(), std::optional<bool>(false));
}

TEST_F(MotionStudioAnalysis, OnlyAssetsInsideTheProjectFolderReachTheBrief)
{
    const QString root = h.root(QStringLiteral("shop"));
    // The name shop2 starts with shop, so comparing paths as plain text without a separator would
    // wrongly let its file in.
    const QStringList files {root + QStringLiteral("/shots/plan.png"), h.root(QStringLiteral("shop2")) + QStringLiteral("/x.png"),
                             h.root(QStringLiteral("blog")) + QStringLiteral("/y.png")};
    for (const QString &file : files) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        // The files really exist, so those left out are left out for their place and not because
        // they are missing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Begins with the project's root but leads out of it through "..", so the path has to be
    // resolved before it is compared. Of the four paths only plan.png remains.
    const QString escape = root + QStringLiteral("/../blog/y.png");
    h.queue.push(analysisAnswer(withIdeas({QStringLiteral("Launch")}, QStringList {files[0], files[1], escape, files[2]})));
    model->analyze(QString());
    ASSERT_TRUE(runEnds(*model));
    EXPECT_EQ(model->brief().assets, QStringList {files[0]});
}
