/*
 * Edits the brief's main format, extra formats, colour themes and duration, each time by copying
 * the brief, changing the copy and calling setBrief(). refresh() fills the controls from the
 * brief, the analysis and the idea; nothing here listens to the model, so it must be called from
 * outside after a change. Chips report only their position, so the toggle methods build the same
 * lists as refresh() and rely on the same order.
 */
#include "Pages/Motion/FormatDurationCard.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "MotionStudio/BriefChoices.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Motion/MotionChipRow.h"
#include "Pages/Motion/MotionChoiceSlot.h"
#include "Pages/Motion/MotionRecommendation.h"

#include <QVBoxLayout>

namespace {

// Keeps the order of allCases(), which ties a chip to its format: with cases A, B, C and main
// format B the chips are A and C, so index 1 means C in both refresh() and toggleExtra().
QList<MotionFormat> otherFormats(MotionFormat main)
{
    QList<MotionFormat> formats;
    for (MotionFormat format : allCases<MotionFormat>()) {
        if (format != main)
            formats.append(format);
    }
    return formats;
}

} // namespace

FormatDurationCard::FormatDurationCard(MotionStudioModel *model, QWidget *parent)
    : MotionCard(tr("Format & duration"), QStringLiteral("rectangle.ratio.9.to.16"), parent)
    , m_model(model)
    , m_format(new KelvoSelect(tr("Format"), {}, this))
    , m_extra(new MotionChipRow(MotionChipRow::Picks::several, this))
    , m_themes(new MotionChipRow(MotionChipRow::Picks::several, this))
    , m_themeHint(hint(QString(), this))
    , m_variants(new QWidget(this))
    , m_variantsLayout(new QVBoxLayout(m_variants))
    , m_duration(new MotionChoiceSlot(this))
    , m_durationHint(hint(tr("Analyse the project to get a duration recommended for your video."), this))
    , m_recommendation(new MotionRecommendation(this))
{
    addItem(field(tr("Format"), m_format, this));
    addItem(field(tr("Also render in"), m_extra, this));
    auto *themes = new QVBoxLayout;
    themes->setSpacing(6);
    themes->addWidget(m_themes);
    themes->addWidget(m_themeHint);
    addItem(field(tr("Colour themes"), themes, this));
    m_variantsLayout->setContentsMargins(0, 0, 0, 0);
    m_variantsLayout->setSpacing(6);
    m_variantsLayout->addWidget(hint(tr("Same story, voice and music; each format is laid out again and each theme gets "
                                        "its own colours. Pick the best one at the end."),
                                     m_variants));
    addItem(m_variants);
    auto *duration = new QVBoxLayout;
    duration->setSpacing(6);
    duration->addWidget(m_duration);
    duration->addWidget(m_durationHint);
    duration->addWidget(m_recommendation);
    addItem(field(tr("Duration"), duration, this));

    connect(m_format, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        MotionBrief brief = m_model->brief();
        // A value that names no format leaves the current one in place.
        brief.format = fromRaw<MotionFormat>(value.toString()).value_or(brief.format);
        m_model->setBrief(brief);
    });
    connect(m_extra, &MotionChipRow::chipClicked, this, &FormatDurationCard::toggleExtra);
    connect(m_themes, &MotionChipRow::chipClicked, this, &FormatDurationCard::toggleTheme);
    connect(m_duration, &MotionChoiceSlot::chosen, this, [this](const QVariant &value) {
        MotionBrief brief = m_model->brief();
        brief.durationSeconds = value.toLongLong();
        m_model->setBrief(brief);
    });
    refresh();
}

QString FormatDurationCard::durationTitle(qint64 seconds, bool recommended)
{
    // 30 gives "30 s", and "★ 30 s" when recommended.
    return (recommended ? QStringLiteral("★ ") : QString()) + QString::number(seconds) + QStringLiteral(" s");
}

void FormatDurationCard::refresh()
{
    const MotionBrief &brief = m_model->brief();
    const MotionAnalysis::Idea *idea = m_model->idea();

    KelvoOptions formats;
    for (MotionFormat format : allCases<MotionFormat>()) {
        const bool recommended = idea && idea->format == format;
        formats.append({toRaw(format), recommended ? tr("%1 · recommended").arg(title(format)) : title(format)});
    }
    {
        // Blocks the select's signals while it is filled, so refreshing cannot reach the handler
        // that writes the brief. The braces end the block as soon as the selection is set.
        const QSignalBlocker quiet(m_format);
        m_format->setOptions(formats);
        m_format->setSelection(toRaw(brief.format));
    }

    QList<MotionChipRow::Chip> extras;
    // Extra formats without a value show as chips that are not ticked, just as an empty list does.
    for (MotionFormat format : otherFormats(brief.format))
        extras.append({title(format), brief.extraFormats && brief.extraFormats->contains(format)});
    m_extra->setChips(extras);

    QList<MotionChipRow::Chip> themes;
    // Matched by name, the same key toggleTheme() stores.
    for (const BriefChoices::ThemeChoice &theme : BriefChoices::themeChoices(m_model->current()))
        themes.append({theme.name, brief.themes && brief.themes->contains(theme.name), theme.palette});
    m_themes->setChips(themes);
    m_themeHint->setText(brief.themes && !brief.themes->isEmpty()
                             ? tr("Each theme uses the app's real colours and screenshots.")
                             : tr("Nothing ticked: the app's default theme."));

    showVariants(brief.variants().size());

    KelvoOptions durations;
    // The brief's and the idea's durations both shape the options. The star goes to the option
    // equal to the idea's seconds, so without an idea there is none.
    for (qint64 seconds :
         BriefChoices::durationOptions(brief.durationSeconds, idea ? std::optional(idea->durationSeconds) : std::nullopt))
        durations.append({qlonglong(seconds), durationTitle(seconds, idea && idea->durationSeconds == seconds)});
    m_duration->show(durations, qlonglong(brief.durationSeconds));
    // The hint and the recommendation share one place in turn: exactly one of them is set visible,
    // depending on whether there is an idea.
    m_durationHint->setVisible(!idea);
    m_recommendation->setVisible(idea);
    if (idea) {
        std::function<void()> apply;
        // With the recommended duration already in the brief, apply stays empty and there is
        // nothing to carry out. Otherwise it holds the seconds by value, because the model's idea
        // may have changed by the time it runs; the brief is read only then.
        if (brief.durationSeconds != idea->durationSeconds) {
            apply = [this, seconds = idea->durationSeconds] {
                MotionBrief changed = m_model->brief();
                changed.durationSeconds = seconds;
                m_model->setBrief(changed);
            };
        }
        m_recommendation->show(tr("Recommended: %1 s. %2").arg(idea->durationSeconds).arg(idea->durationReason),
                               std::move(apply));
    }
}

// Shows the badge and its hint from two videos on. The text stands for the badge's state: a second
// call with 3 finds the same text and keeps the badge, while going from 3 to 1 makes the text
// empty and removes it.
void FormatDurationCard::showVariants(qsizetype count)
{
    const QString text = count >= 2 ? tr("%n videos rendered at once", nullptr, int(count)) : QString();
    // Set ahead of the early return, so the visibility follows the count even when the text is
    // unchanged.
    m_variants->setVisible(count >= 2);
    if (text == m_variantsText)
        return;
    m_variantsText = text;
    // Deleting the widget also takes it out of its parent and layout. The pointer is cleared
    // because below two videos no new badge replaces it, and the next change would delete it
    // again.
    delete m_badge;
    m_badge = nullptr;
    if (count >= 2) {
        m_badge = new Badge(text, KelvoTone::accent, QStringLiteral("square.stack.3d.up"), m_variants);
        // Position 0 puts the badge above the hint that the constructor added.
        m_variantsLayout->insertWidget(0, m_badge, 0, Qt::AlignLeft);
    }
}

void FormatDurationCard::toggleExtra(int index)
{
    MotionBrief brief = m_model->brief();
    const QList<MotionFormat> formats = otherFormats(brief.format);
    // The list comes from the present brief, not from the chips as drawn, so a position outside it
    // is ignored.
    if (index < 0 || index >= formats.size())
        return;
    brief.extraFormats = BriefChoices::toggled(formats[index], brief.extraFormats);
    m_model->setBrief(brief);
}

void FormatDurationCard::toggleTheme(int index)
{
    MotionBrief brief = m_model->brief();
    // The position is looked up in the choices of the current analysis, but the brief keeps the
    // name, so a tick stays with its theme if the choices later come in another order.
    const QList<BriefChoices::ThemeChoice> themes = BriefChoices::themeChoices(m_model->current());
    if (index < 0 || index >= themes.size())
        return;
    brief.themes = BriefChoices::toggled(themes[index].name, brief.themes);
    m_model->setBrief(brief);
}
