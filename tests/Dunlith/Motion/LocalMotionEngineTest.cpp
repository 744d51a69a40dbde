/*
 * Pins the texts that the local engine builds from a brief without calling Claude. Fixture briefs
 * are turned into draft, gates and prompt and compared with golden files, then built again under a
 * French translator to show that the interface language does not leak in. The remaining tests
 * cover briefs with and without a project, using a store with two remembered facts where project
 * memory is expected.
 */
#include "KelvoCore/KelvoContext.h"
#include "KelvoCore/KelvoStore.h"
#include "Motion/LocalMotionEngine.h"
#include "Motion/MotionBrief.h"
#include "Motion/MotionQualityGates.h"

#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// A fixture brief: the new brief's JSON with the fixture's members laid over it.
MotionBrief fixtureBrief(const QString &name)
{
    // Decoding refuses a brief with a missing required key, so the defaults are written first and
    // a fixture only has to name what differs.
    QJsonObject json = MotionBrief {}.toJson();
    const QJsonObject changes =
        QJsonDocument::fromJson(KelvoTest::readAll(KelvoTest::fixturePath("briefs/" + name + ".json"))).object();
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        json.insert(it.key(), it.value());
    const auto brief = MotionBrief::fromJson(json);
    if (!brief)
        ADD_FAILURE() << "fixture brief does not decode: " << name.toStdString();
    // ADD_FAILURE does not stop the test, so a default brief is returned and the remaining
    // fixtures are still checked.
    return brief.value_or(MotionBrief {});
}

QStringList fixtureNames()
{
    QStringList names;
    // Sorted by name, so every call gives the same order; the translation test pairs two passes by
    // index.
    const QStringList files = QDir(KelvoTest::fixturePath("briefs")).entryList({"*.json"}, QDir::Files, QDir::Name);
    // Cuts the five characters of ".json", so "ad.json" becomes "ad", the stem shared by the
    // golden files.
    for (const QString &file : files)
        names.append(file.chopped(5));
    return names;
}

// Compares with the golden file; a differing text is written beside the build's tests so
// that a reviewed change can be copied over.
void expectGolden(const QString &text, const QString &goldenName)
{
    const QString golden = QString::fromUtf8(KelvoTest::readAll(KelvoTest::fixturePath("golden/" + goldenName)));
    if (golden == text)
        return;
    // Written under the build directory and never over the golden file, so a failing run cannot
    // approve its own output.
    const QString actualDir = QStringLiteral(KELVO_TEST_BINARY_DIR) + "/golden-actual";
    QDir().mkpath(actualDir);
    QFile actual(actualDir + '/' + goldenName);
    if (actual.open(QIODevice::WriteOnly))
        actual.write(text.toUtf8());
    ADD_FAILURE() << goldenName.toStdString() << " differs; actual text in " << actualDir.toStdString();
}

struct GoldenTexts
{
    QString draft;
    QString gates;
    QString prompt;
};

// No store is passed, so these texts depend on the brief alone and never contain project memory.
GoldenTexts textsOf(const MotionBrief &brief)
{
    return {LocalMotionEngine::draft(brief, nullptr).text, MotionQualityGates::markdown(brief),
            LocalMotionEngine::generate(brief, nullptr).prompt};
}

} // namespace

TEST(LocalMotionEngine, EveryFixtureBriefGivesItsGoldenTexts)
{
    const QStringList names = fixtureNames();
    // Guards against a wrong fixture path: with an empty folder the loop would check nothing and
    // the test would pass.
    ASSERT_GE(names.size(), 19);
    for (const QString &name : names) {
        const GoldenTexts texts = textsOf(fixtureBrief(name));
        expectGolden(texts.draft, name + ".draft.txt");
        expectGolden(texts.gates, name + ".gates.md");
        expectGolden(texts.prompt, name + ".prompt.md");
    }
}

TEST(LocalMotionEngine, TextsForClaudeStayEnglishUnderAFrenchInterface)
{
    QTranslator french;
    ASSERT_TRUE(french.load(QStringLiteral(":/i18n/kelvo_motion_fr.qm")));
    QCoreApplication::installTranslator(&french);
    // Proves that the translator takes effect. If the French title equalled the English one, the
    // comparisons below would hold without showing anything.
    ASSERT_NE(title(MotionPace::dynamic), englishTitle(MotionPace::dynamic));
    QList<GoldenTexts> translated;
    for (const QString &name : fixtureNames())
        translated.append(textsOf(fixtureBrief(name)));
    // Removed before the second pass, which has to be built in plain English to serve as the
    // reference.
    QCoreApplication::removeTranslator(&french);

    qsizetype i = 0;
    for (const QString &name : fixtureNames()) {
        const GoldenTexts english = textsOf(fixtureBrief(name));
        EXPECT_EQ(translated[i].draft, english.draft) << name.toStdString();
        EXPECT_EQ(translated[i].gates, english.gates) << name.toStdString();
        EXPECT_EQ(translated[i].prompt, english.prompt) << name.toStdString();
        ++i;
    }
}

TEST(LocalMotionEngine, NewBriefWithoutProjectUsesNoMemory)
{
    const LocalMotionEngine::Draft draft = LocalMotionEngine::draft(MotionBrief {}, nullptr);
    EXPECT_EQ(draft.memoryUsed, 0);
    EXPECT_FALSE(draft.project);
    EXPECT_FALSE(draft.text.contains("project_memory"));

    const MotionResult result = LocalMotionEngine::generate(MotionBrief {}, nullptr);
    // With neither a kind nor a project to name, the title falls back to "Video".
    EXPECT_EQ(result.title, "Video");
    EXPECT_EQ(result.engine, "Local");
    EXPECT_EQ(result.memoryUsed, 0);
    EXPECT_TRUE(result.storyboard.isEmpty());
    EXPECT_TRUE(result.questions.isEmpty());
    EXPECT_TRUE(result.hook.isEmpty());
}

TEST(LocalMotionEngine, MusicLineOfEachSource)
{
    MotionBrief brief;
    brief.musicSource = MusicSource::none;
    EXPECT_EQ(LocalMotionEngine::musicLine(brief), "Music: none.");
    brief.musicSource = MusicSource::file;
    brief.musicFile = "a.mp3";
    EXPECT_EQ(LocalMotionEngine::musicLine(brief),
              "Music: use the track a.mp3 (mood: fitting the style and pace); cut it to the video's length on a musical phrase.");
}

// A store with one project that has a source folder. The members are initialised in the order they
// are declared, and each builds on earlier ones: the store needs home, and the project needs both
// store and root.
class LocalMotionEngineProject : public ::testing::Test
{
protected:
    KelvoTest::TestHome home;
    KelvoStore store {home.path() + "/kelvo.sqlite"};
    QString root = home.path() + "/shop";
    QString projectId = store.setupProject("Shop", root, {}).project.id;

    void SetUp() override
    {
        // Two facts of different kind and reliability; they are the 2 that the tests expect as
        // memoryUsed.
        store.remember(std::nullopt, projectId, NodeKind::Feature, "Weekly planner", "Plans meals for a week.",
                       Reliability::Verified, std::nullopt, "kelvo-ai");
        store.remember(std::nullopt, projectId, NodeKind::Decision, "Prices in euros", {}, Reliability::Inferred,
                       std::nullopt, "kelvo-ai");
    }

    // Builds the expected block with the same context builder and the limit of 3000, so the tests
    // check that the engine passes the right project and focus and places the result correctly,
    // not how the memory itself is worded. An empty id means the fixture's project; another id
    // must exist, as the lookup is dereferenced unchecked.
    QString expectedMemory(const QString &focus, const QString &id = {})
    {
        const KelvoProject project = *store.findProject(id.isEmpty() ? projectId : id);
        return KelvoContext::build(store, project, focus, 3000).markdown;
    }
};

TEST_F(LocalMotionEngineProject, DraftCarriesTheMemoryBlockAndTheSourceFolder)
{
    MotionBrief brief;
    brief.projectId = projectId;
    brief.kind = "Ad";
    // The request doubles as the focus for choosing memory, hence expectedMemory("planner") below.
    brief.request = "planner";
    const LocalMotionEngine::Draft draft = LocalMotionEngine::draft(brief, &store);

    EXPECT_EQ(draft.memoryUsed, 2);
    ASSERT_TRUE(draft.project);
    EXPECT_EQ(draft.project->name, "Shop");
    EXPECT_TRUE(draft.text.contains("\nApp source code (read only, for real UI, colours and wording): " + root + "\n"));
    // The memory block comes last, after the closed brief, so endsWith also rules out any text
    // behind it.
    EXPECT_TRUE(draft.text.endsWith("\n</brief>\n\n<project_memory>\n" + expectedMemory("planner") + "\n</project_memory>"));

    const MotionResult result = LocalMotionEngine::generate(brief, &store);
    EXPECT_EQ(result.title, QString::fromUtf8("Ad · Shop"));
    EXPECT_EQ(result.memoryUsed, 2);
    EXPECT_TRUE(result.prompt.contains(draft.text));
}

// A project id that the store does not know, for instance one deleted since the brief was saved,
// is treated like no project at all: the draft equals that of a new brief built without a store.
TEST_F(LocalMotionEngineProject, UnknownProjectIsNoFailure)
{
    MotionBrief brief;
    brief.projectId = "no-such-project";
    const LocalMotionEngine::Draft draft = LocalMotionEngine::draft(brief, &store);
    EXPECT_EQ(draft.text, LocalMotionEngine::draft(MotionBrief {}, nullptr).text);
    EXPECT_FALSE(draft.project);
    EXPECT_EQ(LocalMotionEngine::generate(brief, &store).title, "Video");
}

TEST_F(LocalMotionEngineProject, AnalysisContext)
{
    // Without a project the element stays but its attributes are empty, and the memory and idea
    // blocks are left out altogether.
    const auto bare = LocalMotionEngine::analysisContext(std::nullopt, {}, &store);
    EXPECT_EQ(bare.text, "<project name=\"\" root=\"\" />");
    EXPECT_FALSE(bare.root);

    // The idea is used twice: as the focus of the memory block and as the text of its own block at
    // the end.
    const auto full = LocalMotionEngine::analysisContext(projectId, "A recipe teaser", &store);
    EXPECT_EQ(full.text, "<project name=\"Shop\" root=\"" + root + "\" />\n\n<project_memory>\n"
                             + expectedMemory("A recipe teaser")
                             + "\n</project_memory>\n\n<custom_idea>\nA recipe teaser\n</custom_idea>");
    EXPECT_EQ(full.root, root);

    const QString rootless = store.setupProject("Notes", std::nullopt, {}).project.id;
    const auto noRoot = LocalMotionEngine::analysisContext(rootless, {}, &store);
    // A missing folder is an empty attribute in the text but an absent value in the result, so
    // callers can tell that there is no folder to open.
    EXPECT_EQ(noRoot.text, "<project name=\"Notes\" root=\"\" />\n\n<project_memory>\n" + expectedMemory({}, rootless)
                               + "\n</project_memory>");
    EXPECT_FALSE(noRoot.root);
}
