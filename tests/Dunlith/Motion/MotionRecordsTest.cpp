/*
 * Checks how the motion records survive JSON and how an analysis fills a brief. The fixtures feed
 * two kinds of test: decoding tests turn JSON text into records, encode them again and compare,
 * while the apply tests start from a hand-built analysis and change a brief in place. Decoding is
 * strict throughout: a missing required key or a bad nested item gives an empty optional, not a
 * half-filled record. A last test separates the identity of an idea from its equality.
 */
#include "Motion/MotionAnalysis.h"
#include "Motion/MotionBrief.h"
#include "Motion/MotionHistoryEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Text that is not a JSON object comes back as an empty object, so a typo in a fixture shows up as
// a failed decode further on and not as a parse error here.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

QString text(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The end time has a fraction on purpose: 2.5 would not survive being read as a whole number.
const QByteArray scene = R"({"start":0,"end":2.5,"visual":"v","motion":"m","onScreenText":"o","voiceover":"s"})";
// Splices the scene in as the only storyboard entry. It must stay below that constant, because
// globals in one source file are initialised in the order they are declared.
const QByteArray plan = R"({"title":"T","hook":"H","storyboard":[)" + scene
    + R"(],"voiceoverScript":"S","musicDirection":"M","questions":["Q?"],"prompt":"P","engine":"Local","memoryUsed":2})";

// Only the title varies, so two ideas made with the same title are equal until a test changes a
// field. The idea's own assets stay unset, which the apply tests rely on.
MotionAnalysis::Idea idea(const QString &title)
{
    MotionAnalysis::Idea i;
    i.title = title;
    i.pitch = "pitch";
    i.request = "story";
    i.durationSeconds = 20;
    i.format = MotionFormat::square;
    i.audience = "parents";
    i.callToAction = "Try it";
    i.style = "bold";
    i.pace = MotionPace::punchy;
    i.captions = CaptionStyle::simple;
    i.mustShow = "planner";
    i.musicMood = "pop";
    return i;
}

// Themes and project id are left unset so that the encoding test can see their keys left out. The
// colours differ from the one the apply test puts in its brief, so it is clear which side a value
// came from.
MotionAnalysis analysis()
{
    MotionAnalysis a;
    a.summary = "A meal planner";
    a.ideas = {idea("Shop 2.0 update")};
    a.assets = {{"/p/logo.png", "closing"}, {"/p/plan.png", "hero"}};
    a.primaryColor = "#111111";
    a.accentColor = "#222222";
    a.font = "Inter";
    return a;
}

} // namespace

TEST(MotionRecords, SceneTimesAreRealNumbers)
{
    const auto decoded = MotionScene::fromJson(parse(scene));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->start, 0.0);
    EXPECT_EQ(decoded->end, 2.5);
    // A number written as the string "0" is refused, not converted.
    EXPECT_FALSE(MotionScene::fromJson(parse(R"({"start":"0","end":2.5,"visual":"v","motion":"m","onScreenText":"o","voiceover":"s"})")));
}

TEST(MotionRecords, PlanRoundTripsAndNeedsEveryKey)
{
    const auto decoded = MotionResult::fromJson(parse(plan));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->memoryUsed, 2);
    // Compares optionals, so a failed second decode would also fail here.
    EXPECT_EQ(MotionResult::fromJson(decoded->toJson()), decoded);

    QJsonObject withoutMemory = parse(plan);
    withoutMemory.remove("memoryUsed");
    EXPECT_FALSE(MotionResult::fromJson(withoutMemory));
    QJsonObject brokenScene = parse(plan);
    // The one scene has a start and nothing else. A single unreadable scene rejects the whole
    // plan; it is not dropped from the list.
    brokenScene.insert("storyboard", QJsonArray {QJsonObject {{"start", 0}}});
    EXPECT_FALSE(MotionResult::fromJson(brokenScene));
}

TEST(MotionRecords, AnalysisOptionalAndRequiredKeys)
{
    const QJsonObject json = analysis().toJson();
    EXPECT_FALSE(json.contains("themes"));
    EXPECT_FALSE(json.contains("projectId"));
    // The two keys just shown to be absent must read back as unset, or this equality would break.
    EXPECT_EQ(MotionAnalysis::fromJson(json), analysis());

    QJsonObject withoutMissing = json;
    // Unlike the themes and the project id, this key is required: the same JSON decoded a moment
    // ago with it in place.
    withoutMissing.remove("missingAssets");
    EXPECT_FALSE(MotionAnalysis::fromJson(withoutMissing));
    QJsonObject slowIdea = idea("x").toJson();
    // The pace is text but not one of the known paces. The error sits two levels down, in an idea
    // inside the list, and still rejects the whole analysis.
    slowIdea.insert("pace", "slow");
    QJsonObject badIdea = json;
    badIdea.insert("ideas", QJsonArray {slowIdea});
    EXPECT_FALSE(MotionAnalysis::fromJson(badIdea));

    // Now the optional parts are filled in, to show they are written and read back when present.
    MotionAnalysis themed = analysis();
    themed.projectId = "p1";
    themed.themes = QList<MotionAnalysis::Theme> {{"Light", "#fff, #000, #f60"}};
    themed.ideas[0].assets = QStringList {"/p/plan.png"};
    EXPECT_EQ(MotionAnalysis::fromJson(themed.toJson()), themed);
}

TEST(MotionRecords, HistoryEntryDecodingFallsBackToABarePlanThenToNothing)
{
    const MotionResult result = *MotionResult::fromJson(parse(plan));
    const QJsonObject brief = MotionBrief {}.toJson();
    // Still an object, but short of one required key, which sets it apart from a brief that is
    // null.
    QJsonObject brokenBrief = brief;
    brokenBrief.remove("avoid");

    struct Case
    {
        const char *label;
        QString stored;
        std::optional<MotionHistoryEntry> expected;
    };
    // A null brief counts as no brief, and the plan is kept. A broken brief gives nothing at all:
    // the decoder must not quietly fall back to the plan and lose the fact that a brief was
    // stored.
    const Case cases[] = {
        {"entry", text({{"brief", brief}, {"result", parse(plan)}}), MotionHistoryEntry {MotionBrief {}, result}},
        {"bare plan", QString::fromUtf8(plan), MotionHistoryEntry {std::nullopt, result}},
        {"null brief", text({{"brief", QJsonValue::Null}, {"result", parse(plan)}}), MotionHistoryEntry {std::nullopt, result}},
        {"broken brief", text({{"brief", brokenBrief}, {"result", parse(plan)}}), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"not JSON", "plan", std::nullopt},
        {"array", "[]", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MotionHistoryEntry::decode(c.stored), c.expected) << c.label;

    const MotionHistoryEntry entry {MotionBrief {}, result};
    EXPECT_EQ(MotionHistoryEntry::decode(text(entry.toJson())), entry);
}

TEST(MotionAnalysisApply, FillsTheBriefFromTheIdea)
{
    // Each field set here either must survive the call or, like the old theme, must be replaced by
    // it.
    MotionBrief brief;
    brief.primaryColor = "#ABCDEF";
    brief.avoid = "prices";
    brief.language = "en-GB";
    brief.voice = MotionVoice {VoiceProvider::openAI, "nova", "Nova", "", std::nullopt};
    brief.answers = {{"Q", "A"}};
    brief.themes = QStringList {"Old"};
    // Taken before the call, because apply() changes the brief it is given.
    const MotionBrief before = brief;

    const MotionAnalysis a = analysis();
    a.apply(a.ideas[0], brief);

    EXPECT_EQ(brief.kind, "Shop 2.0 update");
    EXPECT_EQ(brief.request, "story");
    EXPECT_EQ(brief.durationSeconds, 20);
    EXPECT_EQ(brief.format, MotionFormat::square);
    EXPECT_EQ(brief.pace, MotionPace::punchy);
    EXPECT_EQ(brief.captions, CaptionStyle::simple);
    EXPECT_EQ(brief.mustShow, "planner");
    EXPECT_EQ(brief.musicMood, "pop");
    // A colour already in the brief wins over the analysis, so #ABCDEF stays and #111111 is not
    // used. The accent colour was not set by the test, so it takes #222222.
    EXPECT_EQ(brief.primaryColor, "#ABCDEF");
    EXPECT_EQ(brief.accentColor, "#222222");
    EXPECT_EQ(brief.font, "Inter");
    // The idea names no assets, so the paths of both assets of the analysis are used, in their
    // order.
    EXPECT_EQ(brief.assets, (QStringList {"/p/logo.png", "/p/plan.png"}));
    // The old theme does not outlive an analysis that has none.
    EXPECT_FALSE(brief.themes);
    EXPECT_EQ(brief.avoid, before.avoid);
    EXPECT_EQ(brief.voice, before.voice);
    EXPECT_EQ(brief.language, before.language);
    EXPECT_EQ(brief.answers, before.answers);
}

TEST(MotionAnalysisApply, AssetsAndThemesTable)
{
    using Theme = MotionAnalysis::Theme;
    struct Case
    {
        const char *label;
        std::optional<QStringList> ideaAssets;
        std::optional<QList<Theme>> themes;
        QStringList assets;
        std::optional<QStringList> briefThemes;
    };
    const QStringList all {"/p/logo.png", "/p/plan.png"};
    // An unset and an empty asset list both mean every asset of the analysis. Themes reach the
    // brief from two upwards: with only "Light" there is nothing to choose between, so the brief's
    // list is unset.
    const Case cases[] = {
        {"no idea assets", std::nullopt, std::nullopt, all, std::nullopt},
        {"empty idea assets", QStringList {}, QList<Theme> {}, all, std::nullopt},
        {"idea assets", QStringList {"/p/plan.png"}, std::nullopt, {"/p/plan.png"}, std::nullopt},
        {"one theme", std::nullopt, QList<Theme> {{"Light", "l"}}, all, std::nullopt},
        {"two themes", std::nullopt, QList<Theme> {{"Light", "l"}, {"Dark", "d"}}, all, QStringList {"Light", "Dark"}},
    };
    for (const Case &c : cases) {
        MotionAnalysis a = analysis();
        a.ideas[0].assets = c.ideaAssets;
        a.themes = c.themes;
        MotionBrief brief;
        // Old values go in first, so a call that appended or skipped a field would be noticed.
        brief.assets = {"/old.png"};
        brief.themes = QStringList {"Old", "Older"};
        a.apply(a.ideas[0], brief);
        EXPECT_EQ(brief.assets, c.assets) << c.label;
        EXPECT_EQ(brief.themes, c.briefThemes) << c.label;
    }
}

TEST(MotionAnalysisIdea, SameTitleIsOneIdentityButNotEqual)
{
    MotionAnalysis::Idea calm = idea("Tour");
    MotionAnalysis::Idea punchy = idea("Tour");
    calm.pace = MotionPace::calm;
    EXPECT_NE(calm, punchy);
    EXPECT_EQ(calm.id(), punchy.id());
    // Membership goes by equality, not by id(): the second calm is dropped as a duplicate, while
    // punchy stays although it shares the title.
    EXPECT_EQ(QSet<MotionAnalysis::Idea>({calm, punchy, calm}).size(), 2);
}
