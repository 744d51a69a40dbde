/*
 * Ties four text fields to four texts of the brief through member pointers. Typing copies the
 * brief, sets one member and gives the copy to the model; refresh() goes the other way, filling
 * the suggestions from the analysis and the idea and then the texts from the brief. Nothing here
 * listens to the model, so refresh() must be called from outside after a change.
 */
#include "Pages/Motion/AudienceCard.h"

#include "MotionStudio/BriefChoices.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Motion/SuggestionField.h"

namespace {

// A null analysis gives no value at all, which stays distinct from an analysis whose list is
// empty.
std::optional<QStringList> listOf(const MotionAnalysis *analysis, QStringList MotionAnalysis::*list)
{
    return analysis ? std::optional<QStringList>(analysis->*list) : std::nullopt;
}

std::optional<QString> valueOf(const MotionAnalysis::Idea *idea, QString MotionAnalysis::Idea::*value)
{
    return idea ? std::optional<QString>(idea->*value) : std::nullopt;
}

} // namespace

// addField() puts its field on the card while the members are being initialised, so the order of
// their declarations in the header is also the order of the fields on the card.
AudienceCard::AudienceCard(MotionStudioModel *model, QWidget *parent)
    : MotionCard(tr("Audience & message"), QStringLiteral("person.2"), parent)
    , m_model(model)
    , m_audience(addField(tr("Who is it for?"), tr("e.g. students who already use the app"), &MotionBrief::audience))
    , m_callToAction(addField(tr("Call to action"), tr("e.g. Update the app today"), &MotionBrief::callToAction))
    , m_mustShow(addField(tr("Must show"), tr("Features, screens or moments not to miss"), &MotionBrief::mustShow))
    , m_avoid(addField(tr("Avoid"), tr("e.g. no prices, no competitor names"), &MotionBrief::avoid))
{
    refresh();
}

SuggestionField *AudienceCard::addField(const QString &title, const QString &placeholder, QString MotionBrief::*text)
{
    auto *input = new SuggestionField(placeholder, this);
    addItem(field(title, input, this));
    // The member pointer is captured by value and says which text this field writes. The brief is
    // read anew at each edit, so the other fields' latest texts are not overwritten by old ones.
    connect(input, &SuggestionField::textEdited, this, [this, text](const QString &typed) {
        MotionBrief brief = m_model->brief();
        brief.*text = typed;
        m_model->setBrief(brief);
    });
    return input;
}

void AudienceCard::refresh()
{
    const MotionBrief &brief = m_model->brief();
    const MotionAnalysis *analysis = m_model->current();
    const MotionAnalysis::Idea *idea = m_model->idea();
    using BriefChoices::suggestions;
    // The idea's value goes in twice: into the list, so that it can be picked, and alone, as the
    // one to star.
    m_audience->setSuggestions(suggestions(listOf(analysis, &MotionAnalysis::audiences), valueOf(idea, &MotionAnalysis::Idea::audience)),
                               valueOf(idea, &MotionAnalysis::Idea::audience));
    m_callToAction->setSuggestions(
        suggestions(listOf(analysis, &MotionAnalysis::callToActions), valueOf(idea, &MotionAnalysis::Idea::callToAction)),
        valueOf(idea, &MotionAnalysis::Idea::callToAction));
    m_mustShow->setSuggestions(suggestions(listOf(analysis, &MotionAnalysis::mustShow), valueOf(idea, &MotionAnalysis::Idea::mustShow)),
                               valueOf(idea, &MotionAnalysis::Idea::mustShow));
    // No idea's value is passed for this field, so nothing is starred; without an analysis the
    // list is empty.
    m_avoid->setSuggestions(listOf(analysis, &MotionAnalysis::avoid).value_or(QStringList()), std::nullopt);
    m_audience->setText(brief.audience);
    m_callToAction->setText(brief.callToAction);
    m_mustShow->setText(brief.mustShow);
    m_avoid->setText(brief.avoid);
}
