/*
 * Shows the history card above a body that is a result view, a loading card or an empty card, as
 * the model's state requires. showBody() runs once at construction and again on four model
 * signals: it works out the kind of body, keeps the present widget when the kind and the plan are
 * unchanged, and otherwise swaps it. m_kind, m_body, m_result and m_shown are set together there,
 * so they describe the same body.
 */
#include "Pages/Motion/MotionOutput.h"

#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/LoadingState.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Motion/HistoryCard.h"
#include "Pages/Motion/ResultView.h"

#include <QVBoxLayout>

namespace {

// Two results that differ only in their prompt become equal once passed through here, which is
// what showBody() compares. No result stays no result.
std::optional<MotionResult> withoutPrompt(const std::optional<MotionResult> &result)
{
    if (!result)
        return std::nullopt;
    MotionResult shown = *result;
    shown.prompt.clear();
    return shown;
}

KelvoSurface *stateCard(QWidget *content, QWidget *parent)
{
    KelvoSurface *surface = kelvoSurface(content, 14, KelvoColor::surface(), 16);
    surface->setParent(parent);
    surface->setMinimumHeight(260);
    return surface;
}

} // namespace

MotionOutput::MotionOutput(MotionStudioModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_history(new HistoryCard(model, this))
    , m_bodyLayout(new QVBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(m_history);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_bodyLayout);
    layout->addStretch(1);
    for (auto signal : {&MotionStudioModel::resultChanged, &MotionStudioModel::workingChanged,
                        &MotionStudioModel::editingChanged, &MotionStudioModel::answersChanged})
        connect(model, signal, this, &MotionOutput::showBody);
    for (auto signal : {&MotionStudioModel::historyChanged, &MotionStudioModel::showHistoryChanged,
                        &MotionStudioModel::resultChanged})
        connect(model, signal, m_history, [this] {
            m_history->setVisible(!m_model->history().isEmpty());
            m_history->refresh();
        });
    m_history->setVisible(!model->history().isEmpty());
    showBody();
}

void MotionOutput::showBody()
{
    const std::optional<MotionResult> &result = m_model->result();
    // A result wins over work in progress: if the model still holds one while working, its view
    // stays.
    const Body kind = result ? Body::result : m_model->working() ? Body::loading : Body::empty;
    if (kind == m_kind && (kind != Body::result || withoutPrompt(result) == m_shown)) {
        if (m_result)
            m_result->refresh();
        return;
    }
    if (m_body) {
        m_bodyLayout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_kind = kind;
    // This pointed into the old body, now due for deletion; only the result case sets it again.
    m_result = nullptr;
    m_shown = withoutPrompt(result);
    switch (kind) {
    case Body::result:
        m_result = new ResultView(m_model, *result, this);
        connect(m_result, &ResultView::copyRequested, this, &MotionOutput::copyRequested);
        m_body = m_result;
        break;
    case Body::loading:
        m_body = stateCard(new LoadingState(tr("Claude is designing the storyboard…")), this);
        break;
    case Body::empty:
    // The kind worked out above is never none. It is the starting value of m_kind, so the first
    // call builds a body whatever the state.
    case Body::none:
        m_body = stateCard(new EmptyState(QStringLiteral("film.stack"), tr("No video yet"),
                                          tr("Analyse the project, pick an idea and generate. Claude asks for anything "
                                             "missing, then Claude Code builds the video and checks each step.")),
                           this);
        break;
    }
    m_bodyLayout->addWidget(m_body);
}
