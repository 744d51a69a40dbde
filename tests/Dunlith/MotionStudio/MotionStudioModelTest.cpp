/*
 * Checks what the motion studio model restores from stored preferences, what it writes back, and
 * how its history rows look. Most cases place text under one of the model's static preference
 * keys, then build a model from a new StudioHarness and call loadAndWait, so the expectations see
 * the state after loading. Brief and analysis are stored as JSON text, which the helpers below
 * encode and decode. The history cases go through the database instead: rows are saved there and
 * read back through the model's history(), newest first.
 */
#include "MotionStudio/MotionStudioModel.h"
#include "MemoryWrites/AwaitWrites.h"

#include "Motion/MotionHistoryEntry.h"
#include "MotionStudio/MotionHistoryRecord.h"

#include "Common/QtPrinters.h"
#include "StudioHarness.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Encodes a brief as the JSON text that a test places under briefKey before it builds the model;
// storedBrief() goes the other way.
QString briefText(const MotionBrief &brief)
{
    return QString::fromUtf8(QJsonDocument(brief.toJson()).toJson(QJsonDocument::Compact));
}

// Reads the preference anew at each call, so a test sees what the model has written up to then.
// Missing or broken text isn't a JSON object and gives nullopt, which is why the tests assert
// has_value() before they look inside.
std::optional<MotionBrief> storedBrief()
{
    const auto document = QJsonDocument::fromJson(StudioHarness::preference(MotionStudioModel::briefKey).toUtf8());
    return document.isObject() ? MotionBrief::fromJson(document.object()) : std::nullopt;
}

// Makes an analysis with a single idea of 45 seconds. A test recognises the idea by that duration
// when the model hands it out again.
MotionAnalysis analysisOf(const QString &projectId, const QString &ideaTitle)
{
    MotionAnalysis analysis;
    analysis.projectId = projectId;
    MotionAnalysis::Idea idea;
    idea.title = ideaTitle;
    idea.durationSeconds = 45;
    analysis.ideas = {idea};
    return analysis;
}

MotionResult resultTitled(const QString &title)
{
    MotionResult result;
    result.title = title;
    result.prompt = QStringLiteral("Build ") + title;
    result.engine = QStringLiteral("Local");
    return result;
}

} // namespace

// With no project in the store there is nothing to fall back on, so the unknown id "gone" has to
// be dropped rather than kept pointing at nothing.
TEST(MotionStudioModel, LoadWithoutProjectsLeavesTheBriefWithoutOne)
{
    StudioHarness h;
    MotionBrief stored;
    stored.projectId = QStringLiteral("gone");
    StudioHarness::setPreference(MotionStudioModel::briefKey, briefText(stored));
    auto model = h.model();
    loadAndWait(*model);
    EXPECT_EQ(model->brief().projectId, std::nullopt);
    EXPECT_EQ(model->project(), std::nullopt);
    EXPECT_EQ(model->current(), nullptr);
}

TEST(MotionStudioModel, LoadMovesABriefOfADeletedProjectToTheMostRecentlyActiveProject)
{
    StudioHarness h;
    const QString older = h.project(QStringLiteral("older"));
    const QString deleted = h.project(QStringLiteral("deleted"));
    const QString newest = h.project(QStringLiteral("newest"));
    // The activity is logged last, so that "newest" is the project with the latest activity when
    // the model looks for a replacement.
    h.store().logActivity(newest, std::nullopt, QStringLiteral("note"), QStringLiteral("recent"));
    h.store().deleteProject(deleted);
    MotionBrief stored;
    stored.projectId = deleted;
    stored.request = QStringLiteral("Show the planner");
    // An answer is stored on purpose: the request has to survive the move to another project,
    // while the answers must not.
    stored.answers = {{QStringLiteral("Which price?"), QStringLiteral("Free")}};
    StudioHarness::setPreference(MotionStudioModel::briefKey, briefText(stored));

    auto model = h.model();
    loadAndWait(*model);
    ASSERT_TRUE(model->project().has_value());
    // The expected name comes from the store's own listing, so the model is held to the first
    // project in that order.
    EXPECT_EQ(model->project()->name, h.store().projects(Archived::included).first().name);
    EXPECT_EQ(model->brief().request, QStringLiteral("Show the planner"));
    // The stored brief follows at once, without the answers.
    ASSERT_TRUE(storedBrief().has_value());
    EXPECT_EQ(storedBrief()->projectId, model->brief().projectId);
    EXPECT_TRUE(storedBrief()->answers.isEmpty());
    Q_UNUSED(older);
}

TEST(MotionStudioModel, UndecodableBriefGivesTheDefaultAndIsOverwrittenAtTheNextChange)
{
    StudioHarness h;
    // The closing brace is missing, so parsing fails and no JSON object comes out.
    StudioHarness::setPreference(MotionStudioModel::briefKey, QStringLiteral("{\"format\": 7"));
    auto model = h.model();
    loadAndWait(*model);
    EXPECT_EQ(model->brief(), MotionBrief());
    // Loading alone must leave the unreadable text as it was. The first setBrief with a real
    // change replaces it, as the lines below check.
    EXPECT_EQ(StudioHarness::preference(MotionStudioModel::briefKey), QStringLiteral("{\"format\": 7"));

    MotionBrief edited = model->brief();
    edited.request = QStringLiteral("A teaser");
    model->setBrief(edited);
    ASSERT_TRUE(storedBrief().has_value());
    EXPECT_EQ(storedBrief()->request, QStringLiteral("A teaser"));
}

// The analysis belongs to project a while the stored brief is on b. The model still holds it in
// analysis(), but current() and idea() stay null until the brief's project matches again.
TEST(MotionStudioModel, AnAnalysisOfAnotherProjectWaitsUntilTheBriefReturnsToIt)
{
    StudioHarness h;
    const QString a = h.project(QStringLiteral("a"));
    const QString b = h.project(QStringLiteral("b"));
    MotionBrief stored;
    stored.projectId = b;
    // The kind equals the title of the analysis's idea, so idea() has something to find once the
    // brief is back on project a.
    stored.kind = QStringLiteral("Launch");
    StudioHarness::setPreference(MotionStudioModel::briefKey, briefText(stored));
    const MotionAnalysis analysis = analysisOf(a, QStringLiteral("Launch"));
    StudioHarness::setPreference(MotionStudioModel::analysisKey,
                                 QString::fromUtf8(QJsonDocument(analysis.toJson()).toJson()));

    auto model = h.model();
    loadAndWait(*model);
    EXPECT_EQ(model->analysis(), analysis);
    EXPECT_EQ(model->current(), nullptr);
    EXPECT_EQ(model->idea(), nullptr);

    MotionBrief back = model->brief();
    back.projectId = a;
    model->setBrief(back);
    ASSERT_NE(model->current(), nullptr);
    ASSERT_NE(model->idea(), nullptr);
    EXPECT_EQ(model->idea()->durationSeconds, 45);
}

TEST(MotionStudioModel, AGoneAccountFallsBackToTheDefaultAndThePreferenceStays)
{
    StudioHarness h;
    StudioHarness::setPreference(MotionStudioModel::accountKey, QStringLiteral("NO-SUCH-ACCOUNT"));
    auto model = h.model();
    loadAndWait(*model);
    // The fallback lives in the model only. The stored id is kept, so loading must not write the
    // default over it.
    EXPECT_TRUE(model->account().isDefault());
    EXPECT_EQ(StudioHarness::preference(MotionStudioModel::accountKey), QStringLiteral("NO-SUCH-ACCOUNT"));
}

TEST(MotionStudioModel, TheSignInStateFollowsTheChosenAccount)
{
    StudioHarness h;
    const Profile work = addAccount(*h.manager, QStringLiteral("Work"), AIProvider::claudeCode);
    const auto accounts = h.codeAccounts();
    // Gives the added account a signed-out status before the refresh, so the two accounts differ:
    // the default one reports true, this one false.
    h.statuses.insert(*accounts[1].configDirectory, signInStatus(false));
    auto model = h.model();
    // Before any refresh the state is unknown, which is nullopt and not false.
    EXPECT_EQ(model->claudeSignedIn(), std::nullopt);
    ASSERT_TRUE(h.refreshAccounts());
    EXPECT_EQ(model->claudeSignedIn(), std::optional<bool>(true));
    // Choosing another account changes the answer without a second refresh, as the one above
    // covered both accounts.
    model->setAccountId(accounts[1].id);
    EXPECT_EQ(model->claudeSignedIn(), std::optional<bool>(false));
    EXPECT_EQ(StudioHarness::preference(MotionStudioModel::accountKey), accounts[1].id);
    Q_UNUSED(work);
}

TEST(MotionStudioModel, TheStoredBriefFollowsEveryChangeAndSignalsOnlyRealOnes)
{
    StudioHarness h;
    auto model = h.model();
    loadAndWait(*model);
    // The spy starts after loading, so signals sent while loading don't count. The second setBrief
    // passes an equal brief and must stay silent, which leaves a count of 1.
    QSignalSpy changes(model.get(), &MotionStudioModel::briefChanged);
    MotionBrief brief = model->brief();
    brief.durationSeconds = 25;
    model->setBrief(brief);
    model->setBrief(brief);
    EXPECT_EQ(changes.count(), 1);
    ASSERT_TRUE(storedBrief().has_value());
    EXPECT_EQ(storedBrief()->durationSeconds, 25);
}

TEST(MotionStudioModel, AUsersServiceChangeResetsTheVoiceARestoreKeepsItAndNoVoiceStaysOff)
{
    StudioHarness h;
    MotionBrief stored;
    stored.voice = MotionVoice {.provider = VoiceProvider::macOS, .id = QStringLiteral("gmw/fr"),
                                .name = QStringLiteral("French"), .locale = QStringLiteral("fr-FR")};
    StudioHarness::setPreference(MotionStudioModel::briefKey, briefText(stored));
    // The stored service disagrees with the stored voice on purpose. The voice wins: the provider
    // becomes macOS, the preference is rewritten to match, and the voice keeps its id, name and
    // locale.
    StudioHarness::setPreference(MotionStudioModel::providerKey, QStringLiteral("azure"));

    auto model = h.model();
    loadAndWait(*model);
    EXPECT_EQ(model->provider(), VoiceProvider::macOS);
    EXPECT_EQ(StudioHarness::preference(MotionStudioModel::providerKey), QStringLiteral("macOS"));
    EXPECT_EQ(model->brief().voice, stored.voice);

    model->setProvider(VoiceProvider::openAI);
    // A change made through setProvider keeps nothing of the old voice: just the new provider is
    // set, and id, name and locale are back at their defaults.
    EXPECT_EQ(model->brief().voice, (MotionVoice {.provider = VoiceProvider::openAI}));
    EXPECT_EQ(StudioHarness::preference(MotionStudioModel::providerKey), QStringLiteral("openAI"));

    MotionBrief off = model->brief();
    // A brief without a voice means that the voiceover is off, and a change of service must not
    // turn it on again.
    off.voice.reset();
    model->setBrief(off);
    model->setProvider(VoiceProvider::google);
    EXPECT_EQ(model->brief().voice, std::nullopt);
}

TEST(MotionStudioModel, HistoryListsTheThirtyNewestMotionRowsAmongManyOtherPrompts)
{
    StudioHarness h;
    // A writer whose clock steps a second per row, so the order is certain.
    QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC);
    KelvoStore writer(h.dir.path() + QStringLiteral("/kelvo.sqlite"), [&now] { return now = now.addSecs(1); });
    // Each motion row is followed by 7 or 8 others, 297 rows in all. The newest 30 rows of any
    // mode hold just three motion rows (34, 33 and 32), so the limit of 30 has to count motion
    // rows alone. Of 0 to 34, the newest 30 are 34 down to 5.
    for (int i = 0; i < 35; ++i) {
        MotionBrief brief;
        brief.request = QStringLiteral("motion %1").arg(i);
        writer.savePrompt(MotionHistoryRecord::content(resultTitled(QStringLiteral("t")), brief));
        for (int j = 0; j < 7 + (i % 2); ++j)
            writer.savePrompt({.request = QStringLiteral("other"), .mode = QStringLiteral("feature")});
    }
    auto model = h.model();
    loadAndWait(*model);
    ASSERT_EQ(model->history().size(), 30);
    EXPECT_EQ(model->history().first().request, QStringLiteral("motion 34"));
    EXPECT_EQ(model->history().last().request, QStringLiteral("motion 5"));
}

TEST(MotionStudioModel, ARecordKeepsThePlanWithItsBriefAndListsItAtOnce)
{
    struct Case
    {
        const char *name;
        QString request;
        // Without a name no project is created, and both the brief and the saved row are expected
        // to have no project id.
        std::optional<QString> projectName;
        QString expectedRequest;
    };
    const QList<Case> cases {
        {"own request", QStringLiteral("Show checkout"), QStringLiteral("shop"), QStringLiteral("Show checkout")},
        {"empty request takes the title", QString(), std::nullopt, QStringLiteral("Checkout in 30 s")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A home of its own per case: two records saved within one second have no order.
        StudioHarness h;
        const std::optional<QString> projectId = c.projectName ? std::optional(h.project(*c.projectName)) : std::nullopt;
        auto model = h.model();
        loadAndWait(*model);
        MotionBrief brief = model->brief();
        brief.request = c.request;
        brief.projectId = projectId;
        model->setBrief(brief);
        const MotionResult result = resultTitled(QStringLiteral("Checkout in 30 s"));
        model->record(result, brief);
        // Lets the hub's writes finish before the row is compared.
        KelvoTest::awaitWrites(h.hub);
        ASSERT_FALSE(model->history().isEmpty());
        const SavedPrompt row = model->history().first();
        EXPECT_EQ(row.request, c.expectedRequest);
        EXPECT_EQ(row.projectId, projectId);
        EXPECT_EQ(row.mode, QStringLiteral("motion"));
        EXPECT_EQ(row.target, QStringLiteral("claudeCode"));
        EXPECT_EQ(row.prompt, result.prompt);
        EXPECT_EQ(row.engine, QStringLiteral("Local"));
        EXPECT_EQ(row.id, row.id.toLower());
        // The row's result column holds brief and plan together. The brief comes back unchanged:
        // in the second case its request is still empty, although the row itself shows the plan's
        // title as its request.
        EXPECT_EQ(MotionHistoryEntry::decode(row.result), (MotionHistoryEntry {.brief = brief, .result = result}));
    }
}
