/*
 * Edits the kind and request of the model's brief, either by typing, by picking a proposed idea or
 * by picking a general kind of video. Each edit copies the current brief, changes its own fields
 * and hands the whole brief back through setBrief, so the other cards' settings survive. refresh()
 * runs the other way and fills the rows, chips and text fields from the model. Proposed ideas and
 * kind chips exclude each other: the chips appear only when the current analysis has no ideas.
 */
#include "Pages/Motion/IdeaCard.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "Motion/MotionVideoType.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Motion/IdeaRow.h"
#include "Pages/Motion/MotionChipRow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Starting length in seconds for a kind picked from the chips. The return after the switch covers
// a value outside the listed cases.
qint64 defaultDuration(MotionVideoType type)
{
    switch (type) {
    case MotionVideoType::updateShowcase: return 40;
    case MotionVideoType::ad: return 20;
    case MotionVideoType::appTour: return 60;
    case MotionVideoType::tutorial: return 90;
    case MotionVideoType::featureLaunch: return 30;
    case MotionVideoType::socialTeaser: return 20;
    }
    return 30;
}

} // namespace

IdeaCard::IdeaCard(MotionStudioModel *model, QWidget *parent)
    : MotionCard(tr("Video idea"), QStringLiteral("lightbulb"), parent)
    , m_model(model)
    , m_rowsLayout(new QVBoxLayout)
    , m_kinds(new MotionChipRow(MotionChipRow::Picks::one, this))
    , m_kind(new TextInput(tr("e.g. Ad, 2.0 update showcase"), this))
    , m_request(new TextArea(tr("Pick an idea above or describe your own: the story, the features, the moment that matters."),
                             90, this))
    , m_recommend(new KelvoButton(tr("Recommend settings for this idea"), KelvoButtonKind::Secondary,
                                  KelvoControlSize::Small, this))
{
    m_rowsLayout->setSpacing(12);
    addItem(m_rowsLayout);
    addItem(m_kinds);
    m_kinds->setAccessibleName(tr("Kind of video"));
    addItem(field(tr("Kind of video"), m_kind, this));
    m_request->setFixedHeight(90);
    addItem(field(tr("What should it show?"), m_request, this));
    m_recommend->setSymbol(QStringLiteral("sparkles"));
    addItem(m_recommend);
    m_recommend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_kinds, &MotionChipRow::chipClicked, this, &IdeaCard::chooseKind);
    connect(m_kind, &TextInput::textChanged, this, [this](const QString &text) {
        MotionBrief brief = m_model->brief();
        brief.kind = text;
        m_model->setBrief(brief);
    });
    connect(m_request, &TextArea::textChanged, this, [this](const QString &text) {
        MotionBrief brief = m_model->brief();
        brief.request = text;
        m_model->setBrief(brief);
    });
    // Reads the brief at click time, so the analysis gets the text as it stands then and not as it
    // was when the card was built.
    connect(m_recommend, &KelvoButton::clicked, this,
            [this] { m_model->analyze(customIdea(m_model->brief().kind, m_model->brief().request)); });
    refresh();
}

// Empty parts are dropped before joining, so no stray separator appears: "Ad" and "Show the
// export" give "Ad: Show the export", an empty kind gives "Show the export", and two empty strings
// give an empty one.
QString IdeaCard::customIdea(const QString &kind, const QString &request)
{
    QStringList parts;
    for (const QString &part : {kind, request}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(": "));
}

void IdeaCard::showRows(const QList<MotionAnalysis::Idea> &ideas)
{
    QStringList titles;
    for (const MotionAnalysis::Idea &idea : ideas)
        titles.append(idea.title + QLatin1Char('\n') + idea.pitch);
    // refresh() passes the ideas in each time, and typing can lead to many refreshes. Keeping the
    // rows when the list reads the same avoids destroying widgets the user may be pointing at or
    // has focused.
    if (titles == m_rowTitles && m_rows.size() == ideas.size())
        return;
    m_rowTitles = titles;
    for (IdeaRow *row : std::as_const(m_rows)) {
        // The old row lives on until the event loop deletes it, so it is disconnected, hidden and
        // taken out of the layout at once. Otherwise it could still apply its old idea or take up
        // space beside the new rows.
        row->disconnect(this);
        row->hide();
        m_rowsLayout->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    for (const MotionAnalysis::Idea &idea : ideas) {
        auto *row = new IdeaRow(idea, this);
        // Captures the idea by value, since the list passed in may be a temporary that is gone
        // long before the click.
        connect(row, &IdeaRow::clicked, this, [this, idea] { m_model->applyIdea(idea); });
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
}

void IdeaCard::chooseKind(int index)
{
    const auto types = allCases<MotionVideoType>();
    // The index refers to the chips, which refresh() builds from allCases in this same order, so
    // it can be used directly once the range is checked.
    if (index < 0 || index >= int(types.size()))
        return;
    const MotionVideoType type = types[index];
    MotionBrief brief = m_model->brief();
    brief.kind = title(type);
    brief.durationSeconds = defaultDuration(type);
    // Only an empty request is filled in, so switching kinds never overwrites what the user has
    // written, while kind and duration are replaced each time.
    if (brief.request.isEmpty())
        brief.request = intent(type);
    m_model->setBrief(brief);
}

void IdeaCard::refresh()
{
    const MotionBrief &brief = m_model->brief();
    const MotionAnalysis *current = m_model->current();
    const bool withIdeas = current && !current->ideas.isEmpty();
    showRows(withIdeas ? current->ideas : QList<MotionAnalysis::Idea>());
    // The selection follows the brief's kind, so editing that field to something other than the
    // idea's title clears the mark.
    for (IdeaRow *row : std::as_const(m_rows))
        row->setSelected(row->idea().title == brief.kind);
    QList<MotionChipRow::Chip> kinds;
    if (!withIdeas) {
        for (MotionVideoType type : allCases<MotionVideoType>())
            kinds.append({title(type), brief.kind == title(type)});
    }
    m_kinds->setChips(kinds);
    // Writing only on a difference protects the cursor while the user types, and stops text and
    // model from setting each other in turn.
    if (m_kind->text() != brief.kind)
        m_kind->setText(brief.kind);
    if (m_request->text() != brief.request)
        m_request->setText(brief.request);
    const MotionAnalysis::Idea *idea = m_model->idea();
    // Offered only when there is a project and a request that the chosen idea does not already
    // cover. Applying an idea with the request "Show the export" hides the button; changing the
    // text to "Show the export twice" brings it back.
    m_recommend->setVisible(m_model->project() && !brief.request.isEmpty() && (!idea || idea->request != brief.request));
    m_recommend->setEnabled(!m_model->analyzing() && !m_model->working());
}
