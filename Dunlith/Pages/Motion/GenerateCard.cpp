/*
 * Lets the user pick a Claude model and start the design of the video, while the state itself
 * stays in the MotionStudioModel. A choice goes out through setModel and a click through generate;
 * refresh() brings selection, caption and enabled state back. No model signal is connected to
 * refresh() here, so a caller has to run it after the model changes.
 */
#include "Pages/Motion/GenerateCard.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "MotionStudio/MotionStudioModel.h"

#include <QVBoxLayout>

namespace {

KelvoOptions modelOptions()
{
    KelvoOptions options;
    // Each option pairs the raw value, which the selection handler turns back into a ClaudeModel,
    // with the title to display.
    for (ClaudeModel model : allCases<ClaudeModel>())
        options.append({toRaw(model), title(model)});
    return options;
}

} // namespace

GenerateCard::GenerateCard(MotionStudioModel *model, QWidget *parent)
    : MotionCard(tr("Generate"), QStringLiteral("wand.and.stars"), parent)
    , m_model(model)
    , m_modelChoice(new KelvoSelect(tr("Model"), modelOptions(), this))
    , m_generate(new KelvoButton(tr("Generate video prompt"), KelvoButtonKind::Primary, KelvoControlSize::Large, this))
{
    auto *choice = new QVBoxLayout;
    choice->setSpacing(6);
    choice->addWidget(m_modelChoice, 0, Qt::AlignLeft);
    choice->addWidget(hint(tr("Through Claude Code and your Claude subscription, for the analysis and the storyboard. The "
                              "video itself is always built with Opus."),
                           this));
    addItem(field(tr("Model"), choice, this));
    m_generate->setSymbol(QStringLiteral("sparkles"));
    m_generate->setFullWidth(true);
    addItem(m_generate);
    connect(m_modelChoice, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        // A value that names no known model yields an empty optional and leaves the model's choice
        // as it was.
        if (const std::optional<ClaudeModel> chosen = fromRaw<ClaudeModel>(value.toString()))
            m_model->setModel(*chosen);
    });
    connect(m_generate, &KelvoButton::clicked, m_model, &MotionStudioModel::generate);
    refresh();
}

void GenerateCard::refresh()
{
    {
        // Blocks selectionChanged during the update, so that copying the model's value into the
        // control cannot come back as a user's choice through setModel.
        const QSignalBlocker quiet(m_modelChoice);
        m_modelChoice->setSelection(toRaw(m_model->model()));
    }
    m_generate->setText(m_model->working() ? tr("Designing the video…") : tr("Generate video prompt"));
    // An analysis also disables the button, but the caption changes only while the model is
    // working.
    m_generate->setEnabled(!m_model->working() && !m_model->analyzing());
}
