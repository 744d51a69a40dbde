/*
 * Builds one result as a column of cards in the constructor, leaving out the parts that are empty,
 * then keeps the changing parts in step through refresh(). Buttons and inputs pass user actions to
 * the model; refresh() reads its flags, prompt and answers back into the widgets. The result
 * passed in serves only for building. Later the prompt and questions come from the model, and
 * answer fields are matched to questions by position, so a result with other questions needs a new
 * view.
 */
#include "Pages/Motion/ResultView.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoDivider.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MotionStudio/MotionStudioModel.h"
#include "MotionStudio/StudioText.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "Pages/Motion/MotionCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Wrapping lets a long text make its card taller instead of wider.
KelvoLabel *text(const QString &shown, const QFont &font, const KelvoColor &color, QWidget *parent)
{
    auto *label = new KelvoLabel(shown, font, color, parent);
    label->setWrapping(true);
    return label;
}

// An empty symbol leaves the icon out, as the prompt card does.
QWidget *cardTitle(const QString &title, const QString &symbol, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!symbol.isEmpty())
        layout->addWidget(new SymbolView(symbol, 11, SymbolImage::Weight::Medium, KelvoColor::textTertiary(), row));
    auto *label = new KelvoLabel(title, KelvoFont::metadata(), KelvoColor::textTertiary(), row);
    label->setUppercase(true);
    layout->addWidget(label, 1);
    return row;
}

KelvoSurface *card(QWidget *parent, int spacing)
{
    auto *surface = new KelvoSurface(14, KelvoColor::surface(), 16, parent);
    surface->contentLayout()->setSpacing(spacing);
    return surface;
}


} // namespace

ResultView::ResultView(MotionStudioModel *model, const MotionResult &result, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(header(result));
    // Without questions this card is not built, so m_answers stays null and m_answerFields empty;
    // refresh() relies on both.
    if (!result.questions.isEmpty())
        layout->addWidget(questions(result.questions));
    if (!result.storyboard.isEmpty())
        layout->addWidget(storyboard(result.storyboard));
    if (!result.voiceoverScript.isEmpty())
        layout->addWidget(textCard(tr("Voiceover script"), QStringLiteral("waveform"), result.voiceoverScript));
    if (!result.musicDirection.isEmpty())
        layout->addWidget(textCard(tr("Music"), QStringLiteral("music.note"), result.musicDirection));
    layout->addWidget(promptCard(result));
    // Must come last: refresh() uses the edit and regenerate buttons, the prompt text and the
    // editor without null checks, and header() and promptCard() create them.
    refresh();
}

QWidget *ResultView::header(const MotionResult &result)
{
    KelvoSurface *surface = card(this, 12);
    auto *content = surface->contentLayout();
    // The icon depends on an exact match: an engine named "Local" gets the computer, any other
    // name the sparkles.
    content->addWidget(new Badge(result.engine, KelvoTone::neutral,
                                 result.engine == QLatin1String("Local") ? QStringLiteral("desktopcomputer")
                                                                         : QStringLiteral("sparkles"),
                                 surface),
                       0, Qt::AlignLeft);
    content->addWidget(text(result.title, KelvoFont::h3(), KelvoColor::textPrimary(), surface));
    if (!result.hook.isEmpty())
        content->addWidget(text(tr("Hook: %1").arg(result.hook), KelvoFont::body(), KelvoColor::textSecondary(), surface));
    // The buttons are kept as members because refresh() relabels or disables some of them and the
    // accessors hand them out.
    m_build = new KelvoButton(tr("Build with Claude Code"), KelvoButtonKind::Primary, KelvoControlSize::Regular, surface);
    m_build->setSymbol(QStringLiteral("play.rectangle"));
    m_build->setFullWidth(true);
    content->addWidget(m_build);
    auto *actions = new QWidget(surface);
    auto *flow = new FlowLayout(8, actions);
    m_copy = new KelvoButton(tr("Copy"), KelvoButtonKind::Secondary, KelvoControlSize::Small, actions);
    m_copy->setSymbol(QStringLiteral("doc.on.doc"));
    m_edit = new KelvoButton(tr("Edit"), KelvoButtonKind::Secondary, KelvoControlSize::Small, actions);
    m_regenerate = new KelvoButton(tr("Regenerate"), KelvoButtonKind::Secondary, KelvoControlSize::Small, actions);
    m_regenerate->setSymbol(QStringLiteral("arrow.clockwise"));
    for (KelvoButton *button : {m_copy, m_edit, m_regenerate})
        flow->addWidget(button);
    content->addWidget(actions);
    content->addWidget(MotionCard::hint(tr("Build opens a terminal on Claude Code (Opus, max effort) in the video's folder "
                                           "and sends it the prompt: it reads your project, renders the video and checks "
                                           "every step."),
                                        surface));
    connect(m_build, &KelvoButton::clicked, m_model, &MotionStudioModel::build);
    // The prompt is read at the click, so the copy includes edits made since the view was built.
    // The view only emits the text; whoever listens does the copying.
    connect(m_copy, &KelvoButton::clicked, this, [this] { emit copyRequested(shownPrompt()); });
    // Only the model's flag flips here. The button's label and the switch between text and editor
    // follow in refresh().
    connect(m_edit, &KelvoButton::clicked, m_model, [this] { m_model->setEditing(!m_model->editing()); });
    connect(m_regenerate, &KelvoButton::clicked, m_model, &MotionStudioModel::generate);
    return surface;
}

// Answers are stored in the model under the question's own text, not its position. Text already
// given for a question therefore reappears when a new view asks exactly the same question.
QWidget *ResultView::questions(const QStringList &questions)
{
    KelvoSurface *surface = card(this, 12);
    auto *content = surface->contentLayout();
    auto *title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new SymbolView(QStringLiteral("questionmark.bubble"), 15, SymbolImage::Weight::Semibold,
                                    KelvoColor::textPrimary(), surface));
    title->addWidget(text(tr("Claude needs a few answers for the best result"), KelvoFont::h3(), KelvoColor::textPrimary(),
                          surface),
                     1);
    content->addLayout(title);
    for (const QString &question : questions) {
        auto *pair = new QVBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(text(question, KelvoFont::bodySmall(), KelvoColor::textSecondary(), surface));
        auto *answer = new TextInput(tr("Your answer (leave empty to keep Claude's assumption)"), surface);
        // Filled before the signal is connected, so restoring a stored answer is not reported to
        // the model as typing.
        answer->setText(m_model->answers().value(question));
        // The lambda holds the model and a copy of the question rather than this view. With the
        // model as context object, the connection ends when either the input or the model is
        // destroyed.
        connect(answer, &TextInput::textChanged, m_model,
                [model = m_model, question](const QString &typed) { model->setAnswer(question, typed); });
        pair->addWidget(answer);
        // Appended in question order: refresh() pairs field i with question i.
        m_answerFields.append(answer);
        content->addLayout(pair);
    }
    m_answers = new KelvoButton(tr("Regenerate with my answers"), KelvoButtonKind::Primary, KelvoControlSize::Small, surface);
    m_answers->setSymbol(QStringLiteral("arrow.clockwise"));
    content->addWidget(m_answers, 0, Qt::AlignLeft);
    connect(m_answers, &KelvoButton::clicked, m_model, &MotionStudioModel::regenerateWithAnswers);
    return surface;
}

QWidget *ResultView::storyboard(const QList<MotionScene> &scenes)
{
    KelvoSurface *surface = card(this, 8);
    auto *content = surface->contentLayout();
    // The total may be absent; the title then shows a dash in place of the number.
    const std::optional<qint64> seconds = StudioText::storyboardSeconds(scenes);
    // The count picks the singular or plural text and fills %1, then arg() fills %2. Three scenes
    // with a total of 15 give "Storyboard · 3 scenes · 15 s"; one scene without a total gives
    // "Storyboard · 1 scene · — s".
    m_storyboardTitle = KelvoFormat::counted(scenes.size(), tr("Storyboard · %1 scene · %2 s"),
                                             tr("Storyboard · %1 scenes · %2 s"))
                            .arg(seconds ? QString::number(*seconds) : QStringLiteral("—"));
    content->addWidget(cardTitle(m_storyboardTitle, QStringLiteral("rectangle.split.3x1"), surface));
    QFont mono = KelvoFont::mono();
    mono.setPixelSize(11);
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        const MotionScene &scene = scenes[i];
        // Dividers go between scenes only: three scenes get two, a single scene none.
        if (i > 0)
            content->addWidget(new KelvoDivider(Qt::Horizontal, surface));
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        const QString time = StudioText::sceneTime(scene.start, scene.end);
        // Kept as shown, one entry per scene in order, for sceneTimes().
        m_sceneTimes.append(time);
        auto *timeLabel = new KelvoLabel(time, mono, KelvoColor::textTertiary(), surface);
        // Each scene is a layout of its own, so a fixed width is what lines the descriptions up
        // from row to row.
        timeLabel->setFixedWidth(82);
        row->addWidget(timeLabel, 0, Qt::AlignTop);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(3);
        // The visual and motion lines are added for every scene; on-screen text and voice only
        // when the scene has them, so rows differ in height.
        lines->addWidget(text(scene.visual, KelvoFont::bodySmall(), KelvoColor::textPrimary(), surface));
        lines->addWidget(text(scene.motion, KelvoFont::caption(), KelvoColor::textSecondary(), surface));
        if (!scene.onScreenText.isEmpty())
            lines->addWidget(text(tr("On screen: %1").arg(scene.onScreenText), KelvoFont::caption(), KelvoColor::accent(), surface));
        if (!scene.voiceover.isEmpty()) {
            QFont italic = KelvoFont::caption();
            italic.setItalic(true);
            lines->addWidget(text(tr("Voice: %1").arg(scene.voiceover), italic, KelvoColor::textTertiary(), surface));
        }
        row->addLayout(lines, 1);
        content->addLayout(row);
    }
    return surface;
}

// Shared by the voice-over and the music direction. It does not test for an empty body; the
// constructor does that before calling.
QWidget *ResultView::textCard(const QString &title, const QString &symbol, const QString &body)
{
    KelvoSurface *surface = card(this, 8);
    surface->contentLayout()->addWidget(cardTitle(title, symbol, surface));
    surface->contentLayout()->addWidget(text(body, KelvoFont::bodySmall(), KelvoColor::textPrimary(), surface));
    return surface;
}

// Creates both forms of the prompt, the wrapped label and the editor. They share one place in the
// card, and refresh() shows exactly one of them according to the model's editing flag.
QWidget *ResultView::promptCard(const MotionResult &result)
{
    KelvoSurface *surface = card(this, 8);
    surface->contentLayout()->addWidget(
        cardTitle(KelvoFormat::counted(result.memoryUsed, tr("Prompt for Claude Code · %1 memory used"),
                                       tr("Prompt for Claude Code · %1 memories used")),
                  QString(), surface));
    QFont mono = KelvoFont::mono();
    mono.setPixelSize(12);
    auto *shown = new KelvoLabel(result.prompt, mono, KelvoColor::textPrimary(), surface);
    shown->setWrapping(true);
    // Only the surface around the label is kept; refresh() finds the label again as its child. A
    // second KelvoLabel inside this surface would make that search ambiguous.
    m_promptText = kelvoSurface(shown, 10, KelvoColor::background(), 12);
    surface->contentLayout()->addWidget(m_promptText);
    m_editor = new TextArea(tr("Prompt"), 360, surface);
    // Set before the connection below, so the initial text does not count as an edit of the
    // prompt.
    m_editor->setText(result.prompt);
    surface->contentLayout()->addWidget(m_editor);
    // Typing goes straight to the model, so there is no separate step to save: "Done" merely
    // leaves the editing mode.
    connect(m_editor, &TextArea::textChanged, m_model, [model = m_model](const QString &typed) { model->editPrompt(typed); });
    return surface;
}

// Reads the model's present result, not the one the view was built from, and is empty while the
// model has none.
QString ResultView::shownPrompt() const
{
    return m_model->result() ? m_model->result()->prompt : QString();
}

// Copies model state into the existing widgets without creating or removing any, so it can run
// after each change. Texts are written only where they differ, which leaves the field the user is
// typing in alone.
void ResultView::refresh()
{
    const bool editing = m_model->editing();
    m_edit->setText(editing ? tr("Done") : tr("Edit"));
    m_edit->setSymbol(editing ? QStringLiteral("checkmark") : QStringLiteral("pencil"));
    m_regenerate->setEnabled(!m_model->working());
    // The button is null when the result had no questions. Otherwise it needs both an idle model
    // and at least one answer to send.
    if (m_answers)
        m_answers->setEnabled(!m_model->working() && m_model->hasAnswers());
    m_promptText->setVisible(!editing);
    m_editor->setVisible(editing);
    const QString prompt = shownPrompt();
    // The label is updated even while hidden, so it already holds the edited prompt when editing
    // ends.
    if (auto *shown = m_promptText->findChild<KelvoLabel *>(); shown && shown->text() != prompt)
        shown->setText(prompt);
    // Once the model holds what was typed, both texts are equal and the editor is not touched.
    // Setting the text regardless would disturb the cursor during typing and raise textChanged for
    // nothing.
    if (m_editor->text() != prompt)
        m_editor->setText(prompt);
    // Without a result the loop ends at once and the fields keep their text. Field 0 takes the
    // answer stored under question 0, and so on; value(i) yields an empty string rather than
    // failing when there are fewer questions than fields.
    for (qsizetype i = 0; i < m_answerFields.size() && m_model->result(); ++i) {
        const QString answer = m_model->answers().value(m_model->result()->questions.value(i));
        if (m_answerFields[i]->text() != answer)
            m_answerFields[i]->setText(answer);
    }
}
