/*
 * Tests the assembled motion page: its questionnaire, the result and history output, the sign-in
 * banner and keyboard order. Briefs and analyses are stored as JSON preferences before the page is
 * built, because the page reads them while loading. The page helper then waits for the model's
 * loaded signal, so a test starts from a settled page. Tests click real controls or change the
 * model, and compare both sides. Results and history go through the harness's store, whose writes
 * must be awaited before they are read back.
 */
#include "Pages/Motion/MotionStudioPage.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "MemoryWrites/AwaitWrites.h"
#include "Pages/Motion/AudienceCard.h"
#include "Pages/Motion/FormatDurationCard.h"
#include "Pages/Motion/GenerateCard.h"
#include "Pages/Motion/HistoryCard.h"
#include "Pages/Motion/HistoryRow.h"
#include "Pages/Motion/MotionOutput.h"
#include "Pages/Motion/ResultView.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/TextArea.h"
#include "Pages/Motion/MotionChipRow.h"
#include "Pages/Motion/MotionChoiceSlot.h"
#include "Pages/Motion/MotionQuestionnaire.h"
#include "Pages/Motion/MotionRecommendation.h"
#include "Pages/Motion/MotionSignInBanner.h"
#include "Pages/Motion/SuggestionChip.h"
#include "Pages/Motion/SuggestionField.h"
#include "Pages/Motion/VisualStyleCard.h"
#include "Shell/Model/AppEnvironment.h"
#include "Widgets/WidgetTesting.h"

#include "Common/QtPrinters.h"
#include "StudioHarness.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace WidgetTesting;

namespace {

const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");

// Appends " [x]" to selected chips, so comparing with plain titles also proves that nothing is
// ticked.
QStringList titles(const MotionChipRow *row)
{
    QStringList shown;
    for (const SuggestionChip *chip : row->chips())
        shown.append(chip->text() + (chip->isSelected() ? QStringLiteral(" [x]") : QString()));
    return shown;
}

// Lists the suggestions by text alone; unlike the overload for chip rows it says nothing about
// selection.
QStringList titles(const SuggestionField *field)
{
    QStringList shown;
    for (const SuggestionChip *chip : field->chips())
        shown.append(chip->text());
    return shown;
}

QStringList segments(const MotionChoiceSlot *slot)
{
    QStringList shown;
    for (const PlainTextButton *button : slot->control()->buttons())
        shown.append(button->text());
    return shown;
}

// A negative index means that no segment is selected. It becomes an empty string here instead of
// being used to index the buttons.
QString selectedSegment(const MotionChoiceSlot *slot)
{
    const int index = slot->control()->selectedIndex();
    return index < 0 ? QString() : slot->control()->buttons()[index]->text();
}

// Builds pages on the harness's services. The harness is a fixture member, so it outlives the
// pages that the tests hold as local variables.
class MotionStudioPageTest : public ComponentTest
{
protected:
    StudioHarness h;

    // Fills in plain pointers to objects owned by the harness. The environment owns none of them,
    // so it must not be used after the fixture is gone.
    AppEnvironment environment()
    {
        AppEnvironment environment;
        environment.manager = h.manager.get();
        environment.kelvo = &h.hub;
        environment.claudeAccounts = &h.claude;
        environment.preferences = h.preferences.get();
        return environment;
    }

    std::unique_ptr<MotionStudioPage> page(MotionStudioServices services, int width = 900)
    {
        auto page = std::make_unique<MotionStudioPage>(environment(), std::move(services));
        page->resize(width, 1200);
        // The spy is attached before show(), so a load that finishes during showing is not missed.
        QSignalSpy loaded(page->model(), &MotionStudioModel::loaded);
        page->show();
        // The count is checked first because wait() waits for a further signal and would time out
        // if loading had already finished. EXPECT is used since the ASSERT macros cannot return
        // from a function that returns a value.
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait());
        // Runs the events still queued by loading and showing, so that callers see the resulting
        // layout.
        QCoreApplication::processEvents();
        return page;
    }
    std::unique_ptr<MotionStudioPage> page(int width = 900) { return page(h.services(), width); }

    // Must be called before the page is created; the page picks the analysis up when its model
    // loads.
    static void storeAnalysis(const MotionAnalysis &analysis)
    {
        StudioHarness::setPreference(MotionStudioModel::analysisKey,
                                     QString::fromUtf8(QJsonDocument(analysis.toJson()).toJson()));
    }
};

} // namespace

TEST_F(MotionStudioPageTest, ANewBriefShowsTheDefaultChoices)
{
    auto shown = page();
    const MotionQuestionnaire *questionnaire = shown->questionnaire();
    const FormatDurationCard *format = questionnaire->formatCard();
    EXPECT_EQ(format->format()->currentText(), QStringLiteral("9:16 · TikTok, Reels, Shorts"));
    // The main format is 9:16, so the row offers the other three and not the main one again.
    EXPECT_EQ(titles(format->extraFormats()),
              (QStringList {"16:9 · YouTube, site", "1:1 · feed", "4:5 · Instagram feed"}));
    EXPECT_EQ(titles(format->themes()), (QStringList {"Light", "Dark"}));
    EXPECT_EQ(format->themeHint()->text(), QStringLiteral("Nothing ticked: the app's default theme."));
    // With no additional format and no theme there is one video, so the count is hidden.
    EXPECT_FALSE(format->variants()->isVisibleTo(shown.get()));
    EXPECT_EQ(segments(format->duration()), (QStringList {"10 s", "15 s", "20 s", "30 s", "45 s", "60 s", "90 s"}));
    EXPECT_EQ(selectedSegment(format->duration()), QStringLiteral("30 s"));
    EXPECT_TRUE(format->durationHint()->isVisibleTo(shown.get()));
    // No analysis is stored in this test, so there is no idea whose duration could be recommended.
    // For the same reason the audience fields further down offer no chips.
    EXPECT_FALSE(format->recommendation()->isVisibleTo(shown.get()));
    const VisualStyleCard *style = questionnaire->styleCard();
    EXPECT_EQ(selectedSegment(style->pace()), QStringLiteral("Dynamic"));
    EXPECT_EQ(selectedSegment(style->captions()), QStringLiteral("Word by word"));
    EXPECT_EQ(titles(style->style()),
              (QStringList {"Premium & minimal", "Energetic", "Playful", "Clear & educational", "Cinematic"}));
    EXPECT_EQ(style->colourHint()->text(), QStringLiteral("Empty colours and font: Claude reads them from the app's code."));
    for (const SuggestionField *field : {questionnaire->audienceCard()->audience(), questionnaire->audienceCard()->avoid()})
        EXPECT_TRUE(field->chips().isEmpty());
    EXPECT_FALSE(shown->banner()->isVisibleTo(shown.get()));
}

TEST_F(MotionStudioPageTest, TickingFormatsAndThemesCountsTheVideosAndUntickingStoresNone)
{
    auto shown = page();
    const FormatDurationCard *format = shown->questionnaire()->formatCard();
    // The row is asked for its chips again at each click, so no pointer is kept that a refresh of
    // the row might have made stale.
    QTest::mouseClick(format->extraFormats()->chips()[0], Qt::LeftButton);
    QTest::mouseClick(format->extraFormats()->chips()[1], Qt::LeftButton);
    EXPECT_TRUE(format->variants()->isVisibleTo(shown.get()));
    // The main format counts too: 1 + 2 additional formats give 3 videos. Two themes then double
    // this to 6.
    EXPECT_EQ(format->variantsText(), QStringLiteral("3 videos rendered at once"));
    QTest::mouseClick(format->themes()->chips()[0], Qt::LeftButton);
    QTest::mouseClick(format->themes()->chips()[1], Qt::LeftButton);
    EXPECT_EQ(format->variantsText(), QStringLiteral("6 videos rendered at once"));
    EXPECT_EQ(format->themeHint()->text(), QStringLiteral("Each theme uses the app's real colours and screenshots."));
    // The same chips are clicked a second time, which unticks them and brings the page back to a
    // single video.
    for (MotionChipRow *row : {format->extraFormats(), format->themes()}) {
        QTest::mouseClick(row->chips()[0], Qt::LeftButton);
        QTest::mouseClick(row->chips()[1], Qt::LeftButton);
    }
    EXPECT_FALSE(format->variants()->isVisibleTo(shown.get()));
    // With the last chip unticked the brief holds no value rather than an empty list, so code
    // reading it has a single form of "none" to expect.
    EXPECT_EQ(shown->model()->brief().extraFormats, std::nullopt);
    EXPECT_EQ(shown->model()->brief().themes, std::nullopt);
}

TEST_F(MotionStudioPageTest, TheBriefsAndTheIdeasDurationsJoinTheOptionsInOrder)
{
    const QString shop = h.project("shop");
    MotionAnalysis analysis;
    analysis.projectId = shop;
    MotionAnalysis::Idea idea;
    idea.title = "Launch";
    // 75 is not among the standard durations, and neither is the brief's 25 below, so both have to
    // be inserted at their place in the sorted row.
    idea.durationSeconds = 75;
    idea.durationReason = "Room for three features.";
    idea.pace = MotionPace::punchy;
    analysis.ideas = {idea};
    storeAnalysis(analysis);
    MotionBrief brief;
    brief.projectId = shop;
    // The brief's kind equals the idea's title and both carry the same project, which ties the
    // brief to that idea and its recommendation.
    brief.kind = "Launch";
    brief.durationSeconds = 25;
    StudioHarness::setPreference(MotionStudioModel::briefKey, QString::fromUtf8(QJsonDocument(brief.toJson()).toJson()));

    auto shown = page();
    const FormatDurationCard *format = shown->questionnaire()->formatCard();
    EXPECT_EQ(segments(format->duration()),
              (QStringList {"10 s", "15 s", "20 s", "25 s", "30 s", "45 s", "60 s", "★ 75 s", "90 s"}));
    EXPECT_EQ(format->recommendation()->label()->text(), QStringLiteral("Recommended: 75 s. Room for three features."));
    EXPECT_TRUE(format->recommendation()->applyButton()->isVisibleTo(shown.get()));
    // Punchy is one of the standard paces, so it gains the star without adding a segment, unlike
    // the 75 seconds above.
    EXPECT_EQ(segments(shown->questionnaire()->styleCard()->pace()), (QStringList {"Calm", "Dynamic", "★ Punchy"}));
    // Choosing 30 drops the brief's own 25 from the options while its click is under way.
    QTest::mouseClick(format->duration()->control()->buttons()[4], Qt::LeftButton);
    // Lets the events queued by the click run before the brief and the rebuilt row are used again.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->model()->brief().durationSeconds, 30);
    // Applying the recommendation writes 75 to the brief. The button then hides, since the brief
    // already has the recommended duration.
    QTest::mouseClick(format->recommendation()->applyButton(), Qt::LeftButton);
    EXPECT_EQ(shown->model()->brief().durationSeconds, 75);
    EXPECT_FALSE(format->recommendation()->applyButton()->isVisibleTo(shown.get()));
}

TEST_F(MotionStudioPageTest, AClaudeThatIsNotSignedInBringsTheBanner)
{
    ASSERT_FALSE(installFakeClaudeToolAtHome().isEmpty());
    qputenv("FAKE_ERR", "Not logged in · Please run /login");
    qputenv("FAKE_STATUS", "1");
    MotionStudioServices services = h.services();
    // Resets the run service taken from the harness, so the outcome comes from the tool installed
    // above.
    services.run = {};
    auto shown = page(services);
    // The banner must still be hidden here, which shows that the failed run brings it up and not
    // the loading of the page.
    EXPECT_FALSE(shown->banner()->isVisibleTo(shown.get()));
    QTest::mouseClick(shown->questionnaire()->generateCard()->generateButton(), Qt::LeftButton);
    // The tool runs as a separate process, so the test keeps the event loop going until the model
    // is idle, for up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->model()->working(); }, 30000));
    EXPECT_TRUE(shown->banner()->isVisibleTo(shown.get()));
    ASSERT_NE(shown->notice(), nullptr);
    // Environment variables and the installed file outlast the test, so they are removed before
    // other tests in the same process can meet them.
    qunsetenv("FAKE_ERR");
    qunsetenv("FAKE_STATUS");
    QFile::remove(QDir::homePath() + "/.local/bin/claude");
}

TEST_F(MotionStudioPageTest, TheColumnsFollowTheContentWidth)
{
    // The switch to two columns lies somewhere above 900 and at or below 1200. Once wide, the
    // questionnaire keeps its fixed width, and additional room goes to the rest of the page.
    auto shown = page(900);
    EXPECT_FALSE(shown->isWide());
    shown->resize(1200, 1200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown->isWide());
    EXPECT_EQ(shown->questionnaire()->width(), MotionStudioPage::questionnaireWidth);
}

TEST_F(MotionStudioPageTest, Screenshots)
{
    const QString shop = h.project("Week planner");
    h.store().remember(std::nullopt, shop, NodeKind::Feature, "Meal plans", "Plans a week.", Reliability::Verified,
                       std::nullopt, "test");
    MotionAnalysis analysis;
    analysis.projectId = shop;
    analysis.summary = "A planner that turns recipes into a shopping list.";
    analysis.audiences = {"Busy parents", "Students"};
    analysis.callToActions = {"Download it today"};
    analysis.styles = {"Warm and friendly", "Clean product demo"};
    analysis.themes = QList<MotionAnalysis::Theme> {{"Light", "white, ink, green"}, {"Dark", "night, white, green"}};
    MotionAnalysis::Idea idea;
    idea.title = "Dinner, sorted";
    idea.durationSeconds = 45;
    idea.durationReason = "Three steps fit in 45 seconds.";
    idea.audience = "Busy parents";
    idea.style = "Warm and friendly";
    analysis.ideas = {idea};
    storeAnalysis(analysis);
    MotionBrief brief;
    brief.projectId = shop;
    brief.kind = idea.title;
    brief.audience = "Busy parents";
    brief.themes = QStringList {"Dark"};
    StudioHarness::setPreference(MotionStudioModel::briefKey, QString::fromUtf8(QJsonDocument(brief.toJson()).toJson()));
    // The signed-out status is set and the accounts refreshed before the pages are made; the
    // banner check in the loop below relies on it.
    h.statuses.insert(QString(), signInStatus(false));
    ASSERT_TRUE(h.refreshAccounts());

    MotionResult result;
    result.title = "Dinner, sorted in 45 seconds";
    result.hook = "Tonight's dinner, planned before the kettle boils.";
    result.engine = "Claude Opus 5.5 · Claude Code";
    // Each scene starts where the one before it ends: 0 to 3.5, 3.5 to 12 and 12 to 44.6. Two
    // scenes leave a text empty, so the pictures also cover rows with a missing part.
    result.storyboard = {{0, 3.5, "Phone on a kitchen counter", "Slow push in", "Dinner, sorted", "What's for dinner?"},
                         {3.5, 12, "The week view fills with meals", "Staggered reveal", "", "Plan the week in a tap."},
                         {12, 44.6, "The shopping list builds itself", "Match cut", "One list", ""}};
    result.voiceoverScript = "What's for dinner? Plan the week in a tap.";
    result.musicDirection = "Warm acoustic, 100 BPM, lifts at the list.";
    result.questions = {"Which price should the video show?"};
    result.prompt = "Build the video in Remotion.\n\n## Storyboard\n...";
    result.memoryUsed = 12;
    {
        // A separate model records the two results and is gone before the pages are built. The
        // pages therefore find the history in the store rather than in a model that just wrote it.
        auto model = h.model();
        loadAndWait(*model);
        MotionResult older = result;
        older.title = "Launch teaser";
        older.prompt = "Older prompt";
        model->record(older, model->brief());
        model->record(result, model->brief());
        // Without this wait a page could load its history before both records are stored, and the
        // pictures would differ from run to run.
        KelvoTest::awaitWrites(h.hub);
    }

    // One width on each side of the column switch, so both layouts are pictured with the same
    // data.
    for (const auto &[name, width] : {std::pair {"motion-studio-narrow", 900}, std::pair {"motion-studio-wide", 1500}}) {
        auto shown = page(width);
        shown->model()->open(shown->model()->history().first());
        shown->model()->setShowHistory(true);
        shown->model()->setNotice(MotionNotice {MotionStudioPage::tr("Prompt copied"), std::nullopt, KelvoTone::success});
        QCoreApplication::processEvents();
        // The window is made as tall as the content's size hint, so the picture holds the full
        // page. The events before it let the result, history and notice enter that hint, and those
        // after it let the new size take effect.
        shown->resize(width, shown->widget()->sizeHint().height());
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown->banner()->isVisibleTo(shown.get()));
        saveLightAndDark(shown.get(), folder, QString::fromLatin1(name));
    }
}

TEST_F(MotionStudioPageTest, AnUnreadableHistoryRowCannotBeOpenedButCanBeDeleted)
{
    // Written straight to the store because the stored result is not valid as a motion plan, which
    // recording through the model would not produce. The motion mode is what places it in this
    // page's history.
    h.store().savePrompt({.request = "Damaged", .mode = "motion", .result = "not a plan", .engine = "Local"});
    auto shown = page();
    shown->model()->setShowHistory(true);
    HistoryCard *card = shown->output()->historyCard();
    ASSERT_TRUE(card->isVisibleTo(shown.get()));
    // Exactly one row must exist before first() is used on the list.
    ASSERT_EQ(card->rows().size(), 1);
    HistoryRow *row = card->rows().first();
    EXPECT_EQ(row->title(), QStringLiteral("Damaged"));
    EXPECT_TRUE(row->detail().startsWith(QStringLiteral("Local · ")));
    // The damaged row still shows its title and engine, but it has no plan to open.
    EXPECT_FALSE(row->openButton()->isEnabled());
    QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
    // The row may be gone after the click, so the checks from here on ask the model and the card
    // instead of the row.
    EXPECT_TRUE(shown->model()->history().isEmpty());
    EXPECT_FALSE(card->isVisibleTo(shown.get()));
}

TEST_F(MotionStudioPageTest, CopyTakesTheEditedPrompt)
{
    auto shown = page();
    MotionResult result;
    result.title = "Launch";
    result.prompt = "Generated";
    shown->model()->record(result, shown->model()->brief());
    // The record has to reach the store before the history can be read; first() on an empty
    // history would be invalid.
    KelvoTest::awaitWrites(h.hub);
    shown->model()->open(shown->model()->history().first());
    ResultView *view = shown->output()->resultView();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->editButton(), Qt::LeftButton);
    // The edit lives in the view. The copy takes it from there, while the history entry keeps the
    // generated prompt, as the last check shows.
    view->promptEditor()->setText("Edited");
    QTest::mouseClick(view->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Edited"));
    EXPECT_EQ(shown->model()->notice()->title, QStringLiteral("Prompt copied"));
    EXPECT_EQ(shown->model()->history().first().prompt, QStringLiteral("Generated"));
}

TEST_F(MotionStudioPageTest, TabAloneReachesEveryControlDownTheColumnAsItReads)
{
    auto shown = page();
    // Tab moves the focus only in an active window, so the test activates the page and waits for
    // that before walking.
    QApplication::setActiveWindow(shown.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get()));
    // Another main format makes the "Also render in" chips again, after the page was built.
    MotionBrief brief = shown->model()->brief();
    // Chips made later join the end of Qt's focus chain. Unless the page orders the chain again,
    // Tab would reach them after the controls that stand below them.
    brief.format = MotionFormat::landscape;
    shown->model()->setBrief(brief);
    ASSERT_TRUE(settle(shown.get()));

    MotionQuestionnaire *column = shown->questionnaire();
    QList<QWidget *> controls = tabbableControls(column);
    // The search for the topmost control dereferences its result, which is valid only for a list
    // that is not empty.
    ASSERT_FALSE(controls.isEmpty());
    // Measures from the column's own top, so controls nested in different cards can be compared by
    // height.
    const auto top = [column](const QWidget *widget) { return widget->mapTo(column, QPoint()).y(); };
    QWidget *first = *std::min_element(controls.begin(), controls.end(),
                                       [&](const QWidget *a, const QWidget *b) { return top(a) < top(b); });
    EXPECT_EQ(missedByTab(shown.get(), first), QStringList());

    QList<QWidget *> inColumn;
    // The walk goes through the whole window and also meets controls outside the questionnaire, so
    // those are left out before counting.
    for (QWidget *focused : tabWalk(first)) {
        if (column->isAncestorOf(focused))
            inColumn.append(focused);
    }
    // Equal counts show that the walk met as many stops in the column as there are controls; the
    // next check then compares their order with their position on the page.
    EXPECT_EQ(inColumn.size(), controls.size());
    EXPECT_EQ(outOfReadingOrder(column, inColumn), QStringList());
}
