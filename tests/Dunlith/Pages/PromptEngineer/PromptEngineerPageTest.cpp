// The prompt engineer page and its result view, offscreen.
#include "../../PromptEngineer/PromptEngineerFixture.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Tokens/AppAppearance.h"
#include "Keyring/KeyringSession.h"
#include "MemoryWrites/AwaitWrites.h"
#include "Pages/Accounts/ClaudeAccountPicker.h"
#include "Pages/Accounts/ClaudeAccountPickerRow.h"
#include "Pages/PromptEngineer/PromptEngineerPage.h"
#include "Pages/PromptEngineer/PromptResultView.h"
#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>

#include <functional>

namespace {

// The figures here feed exact strings in the tests below: 12000 tokens of full memory less 800
// added give "~11,200" saved, and 1234 gives "~1,234 tokens (estimate)." The empty questions list
// means no card for them, and the three steps are numbered up to "3.". A change to a value here
// must be carried into those checks.
PromptResult fixtureResult()
{
    return {.objective = "Make the cart checkout faster",
            .contextUsed = {{"Checkout flow", "Feature", Reliability::Verified},
                            {"Payment retries", "Technical Decision", Reliability::Inferred}},
            .files = {"src/cart/Checkout.cpp", "src/cart/Checkout.h"},
            .constraints = {"Keep the public API", "Keep the existing conventions."},
            .steps = {"Measure", "Change one thing", "Measure again"},
            .validation = {"Numbers before and after"},
            .questions = {},
            .prompt = "## Goal\nMake the cart checkout faster\n\n## Constraints\n- Keep the public API",
            .engine = "Local",
            .tokens = {.request = 7, .optimized = 1234, .contextAdded = 800, .fullMemory = 12000, .itemsLeftOut = 12}};
}

// Gathers the texts of the labels at any depth below the widget, so a test can look for a line
// without knowing which card holds it. The list is a snapshot: after another setResult it has to
// be read again.
QStringList labelTexts(const QWidget *widget)
{
    QStringList texts;
    for (const KelvoLabel *label : widget->findChildren<KelvoLabel *>())
        texts << label->text();
    return texts;
}

// Waits until the page's layout stops moving: the cards find their columns over a few
// rounds of layout after a resize.
void settle(const PromptEngineerPage &shown)
{
    // Starts empty, so a page with children needs at least two rounds: the first only records the
    // geometries, and a later one has to find them unchanged.
    QList<QRect> previous;
    // The wait runs the event loop between tries, and that is what lets pending layout work move
    // the widgets from one round to the next.
    const bool settled = QTest::qWaitFor([&] {
        QList<QRect> now;
        for (const QWidget *child : shown.widget()->findChildren<QWidget *>())
            now << child->geometry();
        const bool still = now == previous;
        previous = now;
        return still;
    }, 1000);
    // A layout still moving after a second is recorded as a failure, but the calling test goes on.
    EXPECT_TRUE(settled) << "the layout keeps moving";
}

// Finds the first button with exactly this text, or null if there is none. Tests call it at the
// moment of use instead of keeping the pointer, since the buttons on show change, such as "Edit"
// giving way to "Done".
KelvoButton *button(const QWidget *widget, const QString &text)
{
    for (KelvoButton *candidate : widget->findChildren<KelvoButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// The seams with a claude tool that answers (a failure) once released.
PromptEngineerModel::Seams waitingForRelease(PromptEngineerModel::Seams seams, QSemaphore &release)
{
    // The runner blocks on the semaphore, which holds the model in its working state for as long
    // as a test wants to look at it. Each run takes one permit and then ends with exit code 1. The
    // semaphore is captured by reference, so a test has to release it and wait for the run to end
    // before its local semaphore goes away.
    seams.claudeRunner = [&release](const std::optional<QString> &) {
        return [&release](const QStringList &, const std::optional<QByteArray> &) {
            release.acquire();
            return ClaudeCodeCLI::RunResult {1, {}, "stopped"};
        };
    };
    return seams;
}

// Joins a model and a page over the fixture's environment. The model belongs to the fixture and
// the page to the test body, so the page goes first and never outlives the model it points to.
class PageTest : public PromptEngineerFixture
{
protected:
    // The appearance outlasts a test, and the first screenshot test ends in dark, so each test
    // sets light again before it builds a page.
    PageTest() { WidgetTesting::useAppearance(Appearance::Light); }

    // Returns a page that is exposed and has its model loaded, so tests can set results and click
    // at once. Settings and saved prompts meant to be there from the start are put in place before
    // this call.
    std::unique_ptr<PromptEngineerPage> page(PromptEngineerModel::Seams seams)
    {
        // Replaces the model of an earlier call, so a test keeps to one page at a time.
        model = std::make_unique<PromptEngineerModel>(environment, seams);
        auto shown = std::make_unique<PromptEngineerPage>(environment, model.get());
        shown->resize(1280, 900);
        // The page loads the model when first shown; what it reads of the memory arrives later.
        QSignalSpy loaded(model.get(), &PromptEngineerModel::loaded);
        shown->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
        // The spy is made before the page is shown, so a load that finishes during show or the
        // exposure wait is already counted. Waiting alone would then time out, because wait() only
        // returns true for a new signal.
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait());
        return shown;
    }

    // Declared in the derived class, so it is destroyed before the members of the base fixture.
    std::unique_ptr<PromptEngineerModel> model;
};

} // namespace

TEST_F(PageTest, ScreenshotsAtTwoWidthsInLightAndDark)
{
    // Saved before the page is built, so its first load already finds three prompts to list.
    savePrompts(shop, 3, "development");
    auto shown = page(seams());
    model->setText("Make the cart checkout faster");
    model->setResult(fixtureResult());
    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + "/screenshots";
    QDir().mkpath(folder);
    for (const int width : {1280, 800}) {
        shown->resize(width, 1400);
        // Made anew for each width, so index 0 is the light image and index 1 the dark one of the
        // same size.
        QList<QImage> images;
        for (const auto &[appearance, name] : {std::pair {Appearance::Light, "light"}, {Appearance::Dark, "dark"}}) {
            WidgetTesting::useAppearance(appearance);
            // Covers both the resize and the change of appearance; a grab taken earlier could
            // catch the cards between two positions.
            settle(*shown);
            const QImage image = shown->widget()->grab().toImage();
            // Catches a page that drew nothing, which would otherwise be saved as a blank picture
            // without complaint.
            EXPECT_GT(WidgetTesting::inkedPixels(image), 0);
            EXPECT_TRUE(image.save(folder + u'/' + WidgetTesting::screenshotName(QString("prompt-engineer-%1").arg(width)) + u'-'
                                   + QLatin1String(name) + ".png"));
            images << image;
        }
        EXPECT_NE(images[0], images[1]) << "the appearances draw alike";
    }
}

// Calls a static function, so it needs neither the fixture nor a page. Zero takes the plural, only
// 1 the singular, 12040 is grouped as "12,040", and the folder follows the dot only when there is
// one.
TEST(PromptEngineerPage, TheMemoryCountLineTakesTheSingularForOneAlone)
{
    const struct
    {
        qint64 count;
        std::optional<QString> folder;
        const char *line;
    } cases[] = {{0, std::nullopt, "0 memories available"},
                 {1, std::nullopt, "1 memory available"},
                 {3, QStringLiteral("~/Code/shop"), "3 memories available \u00b7 ~/Code/shop"},
                 {12040, std::nullopt, "12,040 memories available"}};
    for (const auto &c : cases)
        EXPECT_EQ(PromptEngineerPage::memoryCountText(c.count, c.folder), QString::fromUtf8(c.line));
}

TEST_F(PageTest, TheFormSitsBesideTheOutputFrom900PointsOn)
{
    auto shown = page(seams());
    // The part of the page's width that the content does not get. Adding it to the wanted content
    // width lets the test hit 899 and 900 exactly.
    const int chrome = shown->width() - shown->contentWidth();
    shown->resize(899 + chrome, 900);
    QApplication::processEvents();
    // Stops here if the chrome changed with the resize, since the checks below would then test
    // some other width than the last one before the switch.
    ASSERT_EQ(shown->contentWidth(), 899);
    // At 899 the columns are stacked, the form above the output; one point more puts them side by
    // side, with the form at its fixed width.
    EXPECT_LT(shown->formColumn()->geometry().bottom(), shown->outputColumn()->geometry().top());
    shown->resize(900 + chrome, 900);
    QApplication::processEvents();
    EXPECT_EQ(shown->formColumn()->width(), PromptEngineerPage::formWidth);
    EXPECT_LT(shown->formColumn()->geometry().right(), shown->outputColumn()->geometry().left());
}

TEST_F(PageTest, TheResultView)
{
    auto shown = page(seams());
    PromptResult result = fixtureResult();
    model->setResult(result);
    auto *view = shown->findChild<PromptResultView *>();
    ASSERT_TRUE(view);
    QStringList texts = labelTexts(view);
    EXPECT_FALSE(texts.contains("Questions to answer")) << "no questions, no card";
    EXPECT_TRUE(texts.contains("1.") && texts.contains("3."));
    // 12000 tokens of full memory less the 800 of added context.
    EXPECT_TRUE(texts.contains("~11,200")) << "saved against the full memory, grouped";
    EXPECT_TRUE(texts.contains("12")) << "items left out: the bare number";
    EXPECT_TRUE(texts.contains("Memory used \u00b7 2"));

    // More context added than the full memory holds: 1000 less 1200 would be -200, which has to
    // show as "~0".
    result.tokens.fullMemory = 1000;
    result.tokens.contextAdded = 1200;
    result.contextUsed.clear();
    result.files.clear();
    result.steps.clear();
    model->setResult(result);
    // The view stays the same object across setResult, but its labels have to be collected again.
    // The three lists emptied above each leave a sentence in place of their items.
    texts = labelTexts(view);
    EXPECT_TRUE(texts.contains("~0")) << "never negative";
    EXPECT_TRUE(texts.contains("No memory matched this request."));
    EXPECT_TRUE(texts.contains("No known file matches this request."));
    EXPECT_TRUE(texts.contains("Nothing."));
}

// A memory of one long line goes whole into the prompt: the prompt shows in a view that
// scrolls within past its height, and a card shows the beginning of an item that long.
TEST_F(PageTest, APromptOfOneLongLineScrollsWithinItsViewAndACardShowsItsBeginning)
{
    auto shown = page(seams());
    PromptResult result = fixtureResult();
    // Nine characters repeated 120,000 times give a line of 1,080,000 characters without a single
    // break.
    const QString line = QStringLiteral("minified,").repeated(120'000);
    result.prompt = QStringLiteral("## Goal\n") + line;
    result.constraints = {QStringLiteral("Log: ") + line};
    model->setResult(result);
    auto *prompt = shown->findChild<LongTextEdit *>(QStringLiteral("promptText"));
    ASSERT_TRUE(prompt);
    QSignalSpy loaded(prompt, &LongTextEdit::loaded);
    // The text may load in steps. Checking isLoading first avoids waiting for a signal that has
    // already been sent.
    ASSERT_TRUE(!prompt->isLoading() || loaded.wait(20000));
    settle(*shown);
    // The text has to be complete even though only a part of it is in view: the view is lower than
    // the page's viewport and has a scroll range of its own.
    EXPECT_EQ(prompt->text(), result.prompt);
    EXPECT_LT(prompt->height(), shown->viewport()->height());
    EXPECT_GT(prompt->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(labelTexts(shown->findChild<PromptResultView *>())
                    .contains(textExcerpt(result.constraints.first(), shownTextLength)));

    model->setResult(fixtureResult());
    settle(*shown);
    // Looked up again because the new result may come with a new text view, and the earlier
    // pointer must not be relied on.
    prompt = shown->findChild<LongTextEdit *>(QStringLiteral("promptText"));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->verticalScrollBar()->maximum(), 0) << "a usual prompt shows whole";
}

TEST_F(PageTest, EditDoneCopyCopiesTheEditedTextAndKeepsTheFigure)
{
    auto shown = page(seams());
    model->setResult(fixtureResult());
    auto *view = shown->findChild<PromptResultView *>();
    QTest::mouseClick(button(view, "Edit"), Qt::LeftButton);
    ASSERT_TRUE(view->editor());
    // The outer editor() is the view's text area, there only between Edit and Done; the inner one
    // is the plain text widget within it.
    view->editor()->editor()->setPlainText("Edited by hand");
    QTest::mouseClick(button(view, "Done"), Qt::LeftButton);
    EXPECT_FALSE(view->editor());
    QTest::mouseClick(button(view, "Copy"), Qt::LeftButton);
    EXPECT_EQ(clipboard, "Edited by hand");
    // The figure is still the 1,234 of the result: it is not counted again from the three words
    // typed in its place.
    EXPECT_EQ(model->toast()->message, "~1,234 tokens (estimate).");
}

TEST_F(PageTest, TheNoticeOfACopyTakesABandUnderThePageAndMovesNoButton)
{
    auto shown = page(seams());
    // Low enough for the page to scroll, which the second half of the test depends on.
    shown->resize(1280, 500);
    model->setResult(fixtureResult());
    ASSERT_TRUE(WidgetTesting::settle(shown.get()));
    auto *view = shown->findChild<PromptResultView *>();
    KelvoButton *save = button(view, "Save");
    // Taken in the page's coordinates and not the parent's, so a move of any container or a scroll
    // would show up as well as a move of the button itself.
    const QPoint before = save->mapTo(shown.get(), QPoint(0, 0));
    QTest::mouseClick(button(view, "Copy"), Qt::LeftButton);
    ASSERT_TRUE(model->toast());
    ASSERT_TRUE(WidgetTesting::settle(shown.get()));
    EXPECT_EQ(save->mapTo(shown.get(), QPoint(0, 0)), before) << "Save stays under the pointer";
    auto *notice = shown->findChild<Toast *>();
    ASSERT_TRUE(notice);
    // Captures the pointer variable by reference, so after notice is assigned again further down
    // it measures the new notice.
    const auto noticeRect = [&] { return QRect(notice->mapTo(shown.get(), QPoint(0, 0)), notice->size()); };
    EXPECT_TRUE(notice->isVisibleTo(shown.get()));
    EXPECT_TRUE(shown->rect().contains(noticeRect()));
    // QRect::bottom() is the last row inside the rectangle: for a viewport at 0 that is 400 high
    // it is 399, and a notice directly below starts at 400.
    EXPECT_GE(noticeRect().top(), shown->viewport()->geometry().bottom()) << "under the page, over nothing of it";
    EXPECT_THAT(WidgetTesting::clippedTexts(notice), testing::IsEmpty());

    // Scrolled down to the result, the next notice shows where the user looks, and the end of
    // the page still shows above it.
    shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
    QTest::mouseClick(button(view, "Save"), Qt::LeftButton);
    // Save brings a notice of its own, possibly in a new widget, so the one found after Copy is
    // not used again.
    notice = shown->findChild<Toast *>();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(WidgetTesting::settle(shown.get()));
    EXPECT_TRUE(shown->rect().contains(noticeRect()));
    // The band of the notice can change the viewport's height and with it the scroll range, so the
    // page is sent to its new end before the last row is measured.
    shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
    const QWidget *output = shown->outputColumn();
    // The mapped point lies one past the output's last row, hence the + 1: with a viewport whose
    // bottom() is 399, an end at 400 still shows whole.
    EXPECT_LE(output->mapTo(shown.get(), QPoint(0, output->height())).y(), shown->viewport()->geometry().bottom() + 1);

    // The close button has to clear the toast in the model, not just hide the widget.
    notice->closeButton()->click();
    EXPECT_FALSE(model->toast());
}

// A failed run's notice in a narrow window, for a person to look at: the whole reason reads,
// on lines of its own, under the page.
TEST_F(PageTest, ScreenshotOfAFailureNoticeWithItsWholeReason)
{
    // Declared first, so the keyring is there before the page and the run use it and is taken down
    // after the page.
    KelvoTest::KeyringSession keyring;
    ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString();
    PromptEngineerModel::Seams withoutKey = seams();
    // Points the key lookup at an item this test never fills, so the run with the anthropic engine
    // has no key to use and ends in a notice.
    withoutKey.apiKeyItem = KeychainItemStore("ai.kelvo.KelvoAI.test", "api-key");
    settings.setEngine(PromptEngineChoice::anthropic);
    auto shown = page(withoutKey);
    shown->resize(760, 560);
    model->setText("Make the cart checkout faster");
    model->generate();
    // The run goes on after generate() returns. Both conditions are needed, as the notice is what
    // gets measured and the page must no longer be in its working state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->working() && model->toast(); }, 20000));
    ASSERT_TRUE(WidgetTesting::settle(shown.get()));
    auto *notice = shown->findChild<Toast *>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisibleTo(shown.get()));
    EXPECT_THAT(WidgetTesting::clippedTexts(notice), testing::IsEmpty());
    WidgetTesting::saveLightAndDark(shown.get(), QStringLiteral(KELVO_TEST_BINARY_DIR) + "/screenshots",
                                    "prompt-engineer-failure-notice");
}

// At any width the opened prompt's result comes into view, however far down the list the
// user clicked it.
TEST_F(PageTest, OpeningASavedPromptBringsItsResultIntoView)
{
    auto shown = page(seams());
    model->setProjectID(shop);
    // Each request differs by its number, and each write is awaited before the next begins, so ten
    // separate prompts are in the list when the page is measured.
    for (int i = 0; i < 10; ++i) {
        model->setText(QStringLiteral("Make the cart checkout faster, step %1").arg(i));
        generateAndWait(*model);
        model->save();
        KelvoTest::awaitWrites(*hub);
    }
    ASSERT_EQ(model->saved().size(), 10);
    for (const int width : {1280, 760}) {
        SCOPED_TRACE(width);
        shown->resize(width, 500);
        ASSERT_TRUE(WidgetTesting::settle(shown.get()));
        // Fetched again for each width, since opening a prompt in the round before may have
        // rebuilt the rows.
        const QList<QAbstractButton *> rows = shown->findChildren<QAbstractButton *>(QStringLiteral("savedPrompt"));
        ASSERT_FALSE(rows.isEmpty());
        shown->ensureWidgetVisible(rows.last());
        ASSERT_TRUE(WidgetTesting::settle(shown.get()));
        auto *result = shown->findChild<PromptResultView *>();
        ASSERT_TRUE(result);
        // The result must be out of view before the click; otherwise the checks below could pass
        // without the page having scrolled at all.
        ASSERT_FALSE(WidgetTesting::fullyInView(result->findChildren<KelvoLabel *>().constFirst()))
            << "the list is far below the result";

        rows.last()->click();
        ASSERT_TRUE(WidgetTesting::settle(shown.get()));
        result = shown->findChild<PromptResultView *>();
        ASSERT_TRUE(result);
        // Relative to the viewport, so it already includes the scroll offset: negative means the
        // start is cut off above. In a viewport 400 high, 0 to 199 passes.
        const int top = result->mapTo(shown->viewport(), QPoint(0, 0)).y();
        EXPECT_GE(top, 0);
        EXPECT_LT(top, shown->viewport()->height() / 2) << "the result starts near the top of the view";
    }
}

TEST_F(PageTest, ASavedRequestTooLongForItsRowReadsFromItsBeginningAndOpensOnAClick)
{
    auto shown = page(seams());
    const QString request = QStringLiteral("Make the cart checkout faster, keep the basket across visits and devices, "
                                           "and tell the customer why a payment was refused");
    model->setText(request);
    generateAndWait(*model);
    model->save();
    KelvoTest::awaitWrites(*hub);
    ASSERT_EQ(model->saved().size(), 1);
    ASSERT_TRUE(WidgetTesting::settle(shown.get()));
    auto *row = shown->findChild<QAbstractButton *>(QStringLiteral("savedPrompt"));
    ASSERT_TRUE(row);
    const QList<KelvoLabel *> texts = row->findChildren<KelvoLabel *>();
    ASSERT_FALSE(texts.isEmpty());
    const KelvoLabel *shownRequest = texts.first();
    EXPECT_EQ(shownRequest->x(), 0) << "leading-aligned";
    // Asks the label how it breaks its text at its present width: a single line that keeps the
    // beginning and ends in an ellipsis.
    const QStringList lines = shownRequest->lines(shownRequest->width());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Make the cart checkout")));
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("…")));

    // Puts another text in the form first, so that finding the request there afterwards can only
    // come from the click.
    model->setText(QStringLiteral("Something else"));
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(model->text(), request);
}

TEST_F(PageTest, WhileWorkingOnlyRegenerateIsDisabled)
{
    QSemaphore release;
    PromptEngineerModel::Seams waiting = waitingForRelease(seams(), release);
    settings.setEngine(PromptEngineChoice::claudeCode);
    auto shown = page(waiting);
    model->setText("Make the cart checkout faster");
    model->setResult(fixtureResult());
    // Called directly, with no button pressed, so Regenerate and Generate are both plainly
    // disabled. A button pressed from the keyboard is held instead, as the next test shows.
    model->generate();
    ASSERT_TRUE(model->working());
    auto *view = shown->findChild<PromptResultView *>();
    EXPECT_FALSE(button(view, "Regenerate")->isEnabled());
    for (const char *name : {"Copy", "Edit", "Save", "Send to AI"})
        EXPECT_TRUE(button(view, name)->isEnabled()) << name;
    EXPECT_FALSE(shown->findChild<KelvoButton *>("generateButton")->isEnabled());
    // The wait after the release matters as much as the release: the runner refers to the local
    // semaphore and must be done with it before the test returns.
    release.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->working(); }, 20000));
}

// Generate pressed with Return, and Regenerate with Space, keep the keyboard while the prompt is
// written and after: held, never disabled under it (the keyboard would go to the window's next
// control); Regenerate, made anew with the result, takes it back in its new self.
TEST_F(PageTest, GenerateAndRegenerateKeepTheKeyboardWhileTheyWork)
{
    QObject program;
    // Qt's buttons answer to Space by themselves, but Return needs this handling for the Generate
    // press below.
    ReturnKeyPresses::install(&program);
    QSemaphore release;
    PromptEngineerModel::Seams waiting = waitingForRelease(seams(), release);
    settings.setEngine(PromptEngineChoice::claudeCode);
    auto shown = page(waiting);
    // focusWidget() is null unless a window of the application is active, so the focus checks need
    // this and the wait after it.
    QApplication::setActiveWindow(shown.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get()));
    model->setText("Make the cart checkout faster");
    model->setResult(fixtureResult());
    auto *view = shown->findChild<PromptResultView *>();
    const auto regenerate = [view] { return button(view, "Regenerate"); };
    // Functions and not pointers, because Regenerate is made anew with the result: each check then
    // looks at the button that is there now.
    const std::pair<const char *, std::function<QAbstractButton *()>> presses[] = {
        {"Generate", [&shown] { return shown->findChild<KelvoButton *>("generateButton"); }},
        {"Regenerate", regenerate},
    };
    for (const auto &[name, control] : presses) {
        SCOPED_TRACE(name);
        control()->setFocus(Qt::TabFocusReason);
        // The name is compared as a std::string, since comparing two char pointers would compare
        // addresses.
        QTest::keyClick(control(), name == std::string("Generate") ? Qt::Key_Return : Qt::Key_Space);
        ASSERT_TRUE(model->working());
        EXPECT_EQ(QApplication::focusWidget(), control());
        EXPECT_TRUE(ButtonHold::isHeld(control())) << "dimmed, and pressed again it does nothing";
        // The semaphore starts at zero, so this lets exactly one run end and the second press
        // blocks again until its own release.
        release.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->working(); }, 20000));
        EXPECT_EQ(QApplication::focusWidget(), control());
        EXPECT_FALSE(ButtonHold::isHeld(control()));
    }
}

TEST_F(PageTest, TheAccountPickerShowsAndSetsTheEnginesAccount)
{
    const Profile work = addAccount(*manager, "Work", AIProvider::claudeCode);
    const Profile spare = addAccount(*manager, "Spare", AIProvider::claudeCode);
    settings.setEngine(PromptEngineChoice::claudeCode);
    settings.setAccountId(work.idString());
    auto shown = page(seams());
    auto *picker = shown->findChild<ClaudeAccountPicker *>("accountPicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selection(), work.idString());

    ClaudeAccountPickerRow *spareRow = nullptr;
    for (ClaudeAccountPickerRow *row : picker->rows()) {
        // Rows are matched by account id, so the test does not depend on the order in which the
        // picker lists them.
        if (row->content().row.account.id == spare.idString())
            spareRow = row;
    }
    ASSERT_TRUE(spareRow);
    QTest::mouseClick(spareRow, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(settings.accountId(), spare.idString());

    // The removed account is the selected one. The picker catches up once events are processed,
    // and an empty selection stands for the default account.
    manager->remove(spare);
    QApplication::processEvents();
    EXPECT_EQ(picker->selection(), QString()) << "a removed account falls back to the default one";

    settings.setEngine(PromptEngineChoice::local);
    // No events are processed in between, so the picker has to leave the page within the setEngine
    // call itself.
    EXPECT_FALSE(shown->findChild<ClaudeAccountPicker *>("accountPicker"));
}

TEST_F(PageTest, TheModelChoiceFollowsTheSettingsAndSetsThem)
{
    settings.setEngine(PromptEngineChoice::claudeCode);
    auto shown = page(seams());
    auto *select = shown->findChild<KelvoSelect *>("modelSelect");
    ASSERT_TRUE(select);
    // The items carry the enum value as their data, so the model is found by value and not by its
    // place in the list.
    select->setCurrentIndex(select->findData(int(ClaudeModel::haiku)));
    EXPECT_EQ(settings.model(), ClaudeModel::haiku);
    EXPECT_EQ(shown->findChild<KelvoSelect *>("modelSelect"), select) << "a choice of its own keeps the select";

    // The other direction: a change made in the settings shows in the select that is already
    // there.
    settings.setModel(ClaudeModel::opus);
    EXPECT_EQ(select->selection(), int(ClaudeModel::opus));
}

TEST_F(PageTest, ScreenshotsOfTheFormForEachAIEngine)
{
    addAccount(*manager, "Work", AIProvider::claudeCode);
    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + "/screenshots";
    auto shown = page(seams());
    for (const auto &[engine, name] : {std::pair {PromptEngineChoice::claudeCode, "prompt-engineer-form-subscription"},
                                       {PromptEngineChoice::anthropic, "prompt-engineer-form-api"}}) {
        // The engine changes under the page already on show, and the form gets other controls for
        // it, so the layout has to come to rest before the picture is taken.
        settings.setEngine(engine);
        settle(*shown);
        WidgetTesting::saveLightAndDark(shown->formColumn(), folder, name);
    }
}

TEST_F(PageTest, TabAloneReachesEveryControlOfTheFormAndTheResult)
{
    // Saved prompts, an account and a result are all set up so that their controls are on the page
    // too; a control that is absent could not be missed.
    savePrompts(shop, 2, "development");
    addAccount(*manager, "Work", AIProvider::claudeCode);
    settings.setEngine(PromptEngineChoice::claudeCode);
    auto shown = page(seams());
    model->setText("Make the cart checkout faster");
    model->setResult(fixtureResult());
    settle(*shown);
    QApplication::setActiveWindow(shown.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get()));

    auto *project = shown->formColumn()->findChild<KelvoSelect *>();
    ASSERT_TRUE(project);
    // Starts from the first select of the form, moves on with Tab alone and returns the controls
    // it never came to; an empty list means none was left out.
    EXPECT_EQ(WidgetTesting::missedByTab(shown.get(), project), QStringList());
}
