/*
 * Lets the user choose the brief's project and start its analysis, and shows how that analysis
 * stands. The constructor stacks the controls and ends with refresh(), which sets their text,
 * visibility and enabled state from the model. A choice goes to the model through setBrief(). The
 * card listens to no model signal itself, so its owner has to call refresh() after a change.
 */
#include "Pages/Motion/MotionProjectCard.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/ProgressIndicator.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "MotionStudio/MotionStudioModel.h"

MotionProjectCard::MotionProjectCard(MotionStudioModel *model, QWidget *parent)
    : MotionCard(tr("Project"), QStringLiteral("folder"), parent)
    , m_model(model)
    , m_project(new KelvoSelect(tr("Project"), {}, this))
    , m_memory(new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::textTertiary(), this))
    , m_analyse(new KelvoButton(tr("Analyse the project"), KelvoButtonKind::Primary, KelvoControlSize::Large, this))
    , m_progress(new ProgressIndicator(std::nullopt,
                                       tr("Reading the code, the memory and the images. This takes a minute or two."), this))
    , m_status(new KelvoLabel(QString(), KelvoFont::bodySmall(), KelvoColor::textSecondary(), this))
{
    addItem(m_project);
    addItem(m_memory);
    m_analyse->setSymbol(QStringLiteral("sparkle.magnifyingglass"));
    m_analyse->setFullWidth(true);
    addItem(m_analyse);
    addItem(m_progress);
    m_status->setWrapping(true);
    addItem(m_status);
    connect(m_project, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        MotionBrief brief = m_model->brief();
        // The "No project" option carries a null value, which becomes an unset projectId;
        // refresh() maps it back the other way.
        brief.projectId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        m_model->setBrief(brief);
    });
    connect(m_analyse, &KelvoButton::clicked, m_model, [this] { m_model->analyze(QString()); });
    refresh();
}

void MotionProjectCard::refresh()
{
    KelvoOptions options {{QVariant(), tr("No project")}};
    for (const KelvoProject &project : m_model->projects())
        options.append({project.id, project.name});
    {
        // Without the blocker, a selectionChanged sent while the list is filled would write to the
        // brief from inside a refresh.
        const QSignalBlocker quiet(m_project);
        m_project->setOptions(options);
        m_project->setSelection(m_model->brief().projectId ? QVariant(*m_model->brief().projectId) : QVariant());
    }
    const bool hasProject = m_model->project().has_value();
    m_memory->setVisible(hasProject);
    if (hasProject)
        m_memory->setText(KelvoFormat::counted(m_model->memoryCount(), tr("%1 memory used to know the product"),
                                               tr("%1 memories used to know the product")));

    // Null while there is no analysis to show. The button's text and kind and the status line's
    // text, font and colour all depend on it.
    const MotionAnalysis *current = m_model->current();
    const bool analyzing = m_model->analyzing();
    m_analyse->setText(analyzing ? tr("Claude is reading the project…")
                       : current ? tr("Analyse again")
                                 : tr("Analyse the project"));
    m_analyse->setKind(current ? KelvoButtonKind::Secondary : KelvoButtonKind::Primary);
    // Needs a project, and neither an analysis nor a design running. While working() is true the
    // button is disabled but keeps its usual text, since only analyzing changes that.
    m_analyse->setEnabled(!analyzing && !m_model->working() && hasProject);
    // The progress line and the status take turns: exactly one of them is set visible.
    m_progress->setVisible(analyzing);
    m_status->setVisible(!analyzing);
    m_status->setText(current ? current->summary
                              : tr("Claude reads the code, the memory and the images of the project, then proposes videos "
                                   "with every setting already chosen. You can also fill everything in yourself."));
    m_status->setTextFont(current ? KelvoFont::bodySmall() : KelvoFont::caption());
    m_status->setColor(current ? KelvoColor::textSecondary() : KelvoColor::textTertiary());
}
