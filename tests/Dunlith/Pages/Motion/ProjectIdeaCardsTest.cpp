/*
 * Runs the project card and the idea card of the motion page against one shared MotionStudioModel.
 * Clicks and typing in the idea card end up in the model's brief, the model's signals redraw both
 * cards, and the checks read either the widgets or the brief. Projects and a stored analysis have
 * to exist before the model loads, and the cards are built after that load. The last case follows
 * an edited request down to the arguments and input handed to the run queue.
 */
#include "Pages/Motion/IdeaCard.h"
#include "Pages/Motion/MotionProjectCard.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "Pages/Motion/IdeaRow.h"
#include "Pages/Motion/MotionChipRow.h"
#include "Pages/Motion/SuggestionChip.h"
#include "Widgets/WidgetTesting.h"

#include "Common/QtPrinters.h"
#include "StudioHarness.h"

#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProjectIdeaCards : public WidgetTesting::ComponentTest
{
protected:
    StudioHarness h;
    std::unique_ptr<MotionStudioModel> model = h.model();

    // Joins both cards to the model, so a click that changes the brief shows in the widgets
    // without an explicit refresh. The model must outlive the cards; here it is a fixture member,
    // while the cards are local to each test.
    struct Cards
    {
        MotionProjectCard project;
        IdeaCard idea;
        Cards(MotionStudioModel *model) : project(model), idea(model)
        {
            QObject::connect(model, &MotionStudioModel::briefChanged, &project, [this] { refresh(); });
            QObject::connect(model, &MotionStudioModel::analysisChanged, &project, [this] { refresh(); });
            QObject::connect(model, &MotionStudioModel::analyzingChanged, &project, [this] { refresh(); });
            project.show();
            idea.show();
        }
        void refresh()
        {
            project.refresh();
            idea.refresh();
        }
    };

    // Saves an analysis with a single idea as the JSON preference the model reads, so call it
    // before loadAndWait. The 45 seconds and the portrait format come back as the row's badge, "45
    // s · 1080×1350".
    void analysisFor(const QString &projectId)
    {
        MotionAnalysis analysis;
        analysis.projectId = projectId;
        MotionAnalysis::Idea idea;
        idea.title = "Feed teaser";
        idea.request = "Show the feed";
        idea.durationSeconds = 45;
        idea.format = MotionFormat::portrait;
        analysis.ideas = {idea};
        StudioHarness::setPreference(MotionStudioModel::analysisKey,
                                     QString::fromUtf8(QJsonDocument(analysis.toJson()).toJson()));
    }
};

} // namespace

TEST_F(ProjectIdeaCards, WithoutProjectsOnlyTheKindsAreOffered)
{
    loadAndWait(*model);
    Cards cards(model.get());
    EXPECT_FALSE(cards.project.analyseButton()->isEnabled());
    // isVisibleTo asks whether the line would show if the card did, so the answer does not hang on
    // the card's own window state.
    EXPECT_FALSE(cards.project.memoryLine()->isVisibleTo(&cards.project));
    EXPECT_EQ(cards.idea.kinds()->chips().size(), 6);
    EXPECT_TRUE(cards.idea.rows().isEmpty());
    cards.idea.request()->setText("A request");
    EXPECT_FALSE(cards.idea.recommendButton()->isVisibleTo(&cards.idea));
}

TEST_F(ProjectIdeaCards, TheMemoryLineCountsTheProjectsMemoriesThatAreNotArchived)
{
    const QString shop = h.project("shop");
    loadAndWait(*model);
    Cards cards(model.get());
    EXPECT_EQ(cards.project.memoryLine()->text(), QStringLiteral("0 memories used to know the product"));
    const KelvoNode kept = h.store().remember(std::nullopt, shop, NodeKind::Feature, "Cart", "", Reliability::Verified,
                                              std::nullopt, "test");
    const KelvoNode gone = h.store().remember(std::nullopt, shop, NodeKind::Note, "Old", "", Reliability::Verified,
                                              std::nullopt, "test");
    // Two memories are remembered and one is archived, so the count goes from 0 to 1, which also
    // brings up the singular "1 memory".
    h.store().setArchived(gone.id, true);
    // Counted with the projects, which the studio reads at each visit.
    loadAndWait(*model);
    cards.refresh();
    EXPECT_EQ(cards.project.memoryLine()->text(), QStringLiteral("1 memory used to know the product"));
    Q_UNUSED(kept);
}

TEST_F(ProjectIdeaCards, AKindChipWritesItsIntentOnlyIntoAnEmptyRequest)
{
    loadAndWait(*model);
    Cards cards(model.get());
    // Chip 1 sets the kind, 20 seconds and a ready sentence, because the request is still empty.
    QTest::mouseClick(cards.idea.kinds()->chips()[1], Qt::LeftButton);
    EXPECT_EQ(model->brief().kind, QStringLiteral("Ad"));
    EXPECT_EQ(model->brief().durationSeconds, 20);
    const QString adSentence = model->brief().request;
    EXPECT_TRUE(adSentence.startsWith("Sell the product"));
    // Chip 2 changes the kind and the duration to 60, but the request now holds the ad sentence,
    // and a request with text in it is left alone.
    QTest::mouseClick(cards.idea.kinds()->chips()[2], Qt::LeftButton);
    EXPECT_EQ(model->brief().kind, QStringLiteral("App tour"));
    EXPECT_EQ(model->brief().durationSeconds, 60);
    EXPECT_EQ(model->brief().request, adSentence);
    EXPECT_TRUE(cards.idea.kinds()->chips()[2]->isSelected());
}

TEST_F(ProjectIdeaCards, AnIdeaRowAppliesTheIdeaAndTheRecommendButtonFollowsTheRequest)
{
    const QString shop = h.project("shop");
    analysisFor(shop);
    loadAndWait(*model);
    Cards cards(model.get());
    // An ASSERT, since the lines below index rows()[0] and would read past an empty list.
    ASSERT_EQ(cards.idea.rows().size(), 1);
    EXPECT_EQ(cards.idea.rows()[0]->badgeText(), QStringLiteral("45 s · 1080×1350"));
    EXPECT_EQ(cards.project.analyseButton()->text(), QStringLiteral("Analyse again"));
    QTest::mouseClick(cards.idea.rows()[0], Qt::LeftButton);
    EXPECT_TRUE(cards.idea.rows()[0]->isSelected());
    EXPECT_EQ(model->brief().request, QStringLiteral("Show the feed"));
    EXPECT_FALSE(cards.idea.recommendButton()->isVisibleTo(&cards.idea));
    // The cursor goes to the end first so that the typed text is appended: "Show the feed" becomes
    // "Show the feed now". The request then differs from the applied idea, and the recommend
    // button appears.
    cards.idea.request()->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(cards.idea.request()->editor(), " now");
    EXPECT_TRUE(cards.idea.recommendButton()->isVisibleTo(&cards.idea));
    // The kind goes before the request with a colon; an empty kind leaves the request bare,
    // without a stray ": ".
    EXPECT_EQ(IdeaCard::customIdea("Ad", "x"), QStringLiteral("Ad: x"));
    EXPECT_EQ(IdeaCard::customIdea("", "x"), QStringLiteral("x"));

    // The reply must be queued before the click that starts the run. Its content does not matter
    // here, as the checks look at what was sent.
    h.queue.push({}, 1, "boom");
    QTest::mouseClick(cards.idea.recommendButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->analyzing(); }, 20000));
    ASSERT_EQ(h.queue.calls().size(), 1);
    const ClaudeRunQueue::Call call = h.queue.calls().first();
    // Arguments and standard input are searched as one text, so the check holds whichever of the
    // two carries the request.
    const QString sent = call.arguments.join('\n') + QString::fromUtf8(call.standardInput.value_or(QByteArray()));
    // The applied idea's title still stands in front of the request after the edit, in the "title:
    // request" form of customIdea.
    EXPECT_TRUE(sent.contains("Feed teaser: Show the feed now")) << sent;
}
