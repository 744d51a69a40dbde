/*
 * Edits the look of the video in the model's brief: style, pace, captions, two colours and the
 * font. Each control changes one field in a copy of the brief and passes it to setBrief();
 * refresh() writes the brief back into the controls, with suggestions from the current analysis
 * and idea. The constructor calls refresh() once and connects to no signal of the model, so the
 * card's owner has to call it after later changes.
 */
#include "Pages/Motion/VisualStyleCard.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/TextInput.h"
#include "MotionStudio/BriefChoices.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Motion/MotionChoiceSlot.h"
#include "Pages/Motion/SuggestionField.h"

#include <QHBoxLayout>

namespace {

// One option per case, the recommended one starred.
template <typename E>
KelvoOptions starredOptions(const QList<std::pair<E, QString>> &cases, std::optional<E> recommended)
{
    KelvoOptions options;
    for (const auto &[value, title] : cases) {
        // The star is added to the title only; the option's value stays the raw case. With dynamic
        // recommended, the titles read "Calm", "★ Dynamic" and "Punchy". Without a recommendation
        // none is starred.
        const bool starred = recommended && *recommended == value;
        options.append({toRaw(value), starred ? QStringLiteral("★ ") + title : title});
    }
    return options;
}

// These inputs report textChanged for text set by code too, and addInput() turns that into a
// setBrief(). Skipping equal text keeps refresh() from writing the same value back to the brief
// and from disturbing an input while the user types.
void setTextIfChanged(TextInput *input, const QString &text)
{
    if (input->text() != text)
        input->setText(text);
}

} // namespace

VisualStyleCard::VisualStyleCard(MotionStudioModel *model, QWidget *parent)
    : MotionCard(tr("Visual style"), QStringLiteral("paintpalette"), parent)
    , m_model(model)
    , m_style(new SuggestionField(tr("Describe the look you want"), this))
    , m_pace(new MotionChoiceSlot(this))
    , m_captions(new MotionChoiceSlot(this))
    , m_primary(addInput(QStringLiteral("#6D5BFF"), &MotionBrief::primaryColor))
    , m_accent(addInput(QStringLiteral("#22D3EE"), &MotionBrief::accentColor))
    , m_font(addInput(tr("Leave empty to use the app's own"), &MotionBrief::font))
    , m_hint(hint(QString(), this))
{
    addItem(field(tr("Style"), m_style, this));
    addItem(field(tr("Pace"), m_pace, this));
    addItem(field(tr("Captions"), m_captions, this));
    auto *colours = new QHBoxLayout;
    colours->setSpacing(12);
    colours->addWidget(field(tr("Primary colour"), m_primary, this));
    colours->addWidget(field(tr("Accent"), m_accent, this));
    addItem(colours);
    addItem(field(tr("Font"), m_font, this));
    addItem(m_hint);

    connect(m_style, &SuggestionField::textEdited, this, [this](const QString &text) {
        MotionBrief brief = m_model->brief();
        brief.style = text;
        m_model->setBrief(brief);
    });
    connect(m_pace, &MotionChoiceSlot::chosen, this, [this](const QVariant &value) {
        MotionBrief brief = m_model->brief();
        // An unknown raw value keeps the present pace; the captions below do the same.
        brief.pace = fromRaw<MotionPace>(value.toString()).value_or(brief.pace);
        m_model->setBrief(brief);
    });
    connect(m_captions, &MotionChoiceSlot::chosen, this, [this](const QVariant &value) {
        MotionBrief brief = m_model->brief();
        brief.captions = fromRaw<CaptionStyle>(value.toString()).value_or(brief.captions);
        m_model->setBrief(brief);
    });
    refresh();
}

// Makes an input bound to one text field of the brief. The pointer to member chooses the field, so
// the colours and the font share one handler. The placeholder is only shown, never stored: the
// brief's field stays empty until something is typed.
TextInput *VisualStyleCard::addInput(const QString &placeholder, QString MotionBrief::*text)
{
    auto *input = new TextInput(placeholder, this);
    connect(input, &TextInput::textChanged, this, [this, text](const QString &typed) {
        // The brief is read afresh on each edit, so changes made by other controls in the meantime
        // are kept.
        MotionBrief brief = m_model->brief();
        brief.*text = typed;
        m_model->setBrief(brief);
    });
    return input;
}

void VisualStyleCard::refresh()
{
    const MotionBrief &brief = m_model->brief();
    const MotionAnalysis *analysis = m_model->current();
    const MotionAnalysis::Idea *idea = m_model->idea();
    // The idea's style is the recommended suggestion; without an idea none is marked.
    m_style->setSuggestions(BriefChoices::styleSuggestions(analysis, idea),
                            idea ? std::optional<QString>(idea->style) : std::nullopt);
    m_style->setText(brief.style);
    // The options are passed again on each refresh because the star moves with the idea, while the
    // selected value comes from the brief. A recommendation alone therefore does not change the
    // user's pace.
    m_pace->show(starredOptions<MotionPace>({{MotionPace::calm, tr("Calm")},
                                             {MotionPace::dynamic, tr("Dynamic")},
                                             {MotionPace::punchy, tr("Punchy")}},
                                            idea ? std::optional(idea->pace) : std::nullopt),
                 toRaw(brief.pace));
    m_captions->show(starredOptions<CaptionStyle>({{CaptionStyle::none, tr("None")},
                                                   {CaptionStyle::simple, tr("Simple")},
                                                   {CaptionStyle::wordByWord, tr("Word by word")}},
                                                  idea ? std::optional(idea->captions) : std::nullopt),
                     toRaw(brief.captions));
    setTextIfChanged(m_primary, brief.primaryColor);
    setTextIfChanged(m_accent, brief.accentColor);
    setTextIfChanged(m_font, brief.font);
    // The hint depends on whether there is an analysis, not on whether the colour and font inputs
    // are filled.
    m_hint->setText(analysis ? tr("Colours and font come from the app's code; change them if you want.")
                             : tr("Empty colours and font: Claude reads them from the app's code."));
}
