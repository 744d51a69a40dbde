#include "Pages/Extensions/TargetRow.h"

#include "DesignSystem/Components/ActivitySpinner.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/SymbolTile.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MemoryHub/KelvoHub.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

KelvoTone toneOf(MCPIntegration::State::Kind kind)
{
    switch (kind) {
    case MCPIntegration::State::Kind::installed: return KelvoTone::success;
    case MCPIntegration::State::Kind::outdated: return KelvoTone::warning;
    case MCPIntegration::State::Kind::unavailable:
    case MCPIntegration::State::Kind::notInstalled: break;
    }
    return KelvoTone::neutral;
}

} // namespace

TargetRow::TargetRow(KelvoHub &hub, KelvoHubTarget target, QWidget *parent)
    : QWidget(parent)
    , m_hub(hub)
    , m_target(std::move(target))
{
    // What a screen reader says of the row while it holds the keyboard for its button.
    setAccessibleName(m_target.title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    const SymbolTile::Look look{.side = 28, .radius = 6, .pointSize = 13,
                                .color = &KelvoColor::textSecondary(), .fill = &KelvoColor::elevated()};
    row->addWidget(new SymbolTile(m_target.systemImage, look), 0, Qt::AlignTop);
    // The name and detail lead and the state with its action trails; on a narrow window the
    // state wraps below the texts rather than cutting them.
    auto *flow = new FlowLayout(12);
    row->addLayout(flow, 1);
    auto *texts = new QWidget(this);
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *title = new KelvoLabel(m_target.title, KelvoFont::body(), KelvoColor::textPrimary());
    QFont medium = KelvoFont::body();
    medium.setWeight(QFont::Medium);
    title->setTextFont(medium);
    title->setWrapping(true);
    column->addWidget(title);
    auto *detail = new KelvoLabel(m_target.detail, KelvoFont::caption(), KelvoColor::textTertiary());
    detail->setWrapping(true);
    column->addWidget(detail);
    m_error = new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::error());
    m_error->setWrapping(true);
    m_error->setMaximumLines(3);
    column->addWidget(m_error);
    flow->addWidget(texts);
    auto *state = new QWidget(this);
    auto *stateRow = new QHBoxLayout(state);
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(12);
    m_statusSlot = new QHBoxLayout;
    stateRow->addLayout(m_statusSlot);
    m_actionSlot = new QWidget;
    m_actionSlot->setMinimumWidth(96);
    auto *actionLayout = new QHBoxLayout(m_actionSlot);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->addStretch(1);
    m_action = new KelvoButton(QString(), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    m_action->hide();
    connect(m_action, &KelvoButton::clicked, this, [this] {
        if (m_connects)
            m_hub.install(m_target);
        else
            m_hub.uninstall(m_target);
    });
    actionLayout->addWidget(m_action);
    stateRow->addWidget(m_actionSlot);
    flow->addWidget(state);
    flow->setAlignment(state, Qt::AlignRight | Qt::AlignVCenter);

    connect(&m_hub, &KelvoHub::statesChanged, this, &TargetRow::refresh);
    connect(&m_hub, &KelvoHub::workingChanged, this, &TargetRow::refresh);
    connect(&m_hub, &KelvoHub::errorsChanged, this, &TargetRow::refresh);
    refresh();
}

KelvoButton *TargetRow::actionButton() const
{
    return m_action->isHidden() ? nullptr : m_action;
}

QString TargetRow::statusText() const
{
    if (isWorking())
        return {};
    const auto state = m_hub.states().constFind(m_target.id);
    return state == m_hub.states().constEnd() ? tr("Checking…") : state->title();
}

bool TargetRow::isWorking() const
{
    return m_hub.working().contains(m_target.id);
}

QString TargetRow::errorText() const
{
    return m_hub.errors().value(m_target.id);
}

void TargetRow::refresh()
{
    const QString error = errorText();
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());

    delete m_status;
    const auto state = m_hub.states().constFind(m_target.id);
    const bool known = state != m_hub.states().constEnd();
    if (isWorking())
        m_status = new ActivitySpinner;
    else
        m_status = new StatusIndicator(statusText(), known ? toneOf(state->kind) : KelvoTone::neutral);
    m_statusSlot->addWidget(m_status);

    QString label;
    QString name;
    m_connects = true;
    if (known && state->kind == MCPIntegration::State::Kind::installed) {
        label = tr("Disconnect");
        name = tr("Disconnect %1");
        m_connects = false;
    } else if (known && state->kind == MCPIntegration::State::Kind::notInstalled) {
        label = tr("Connect");
        name = tr("Connect %1");
    } else if (known && state->kind == MCPIntegration::State::Kind::outdated) {
        label = tr("Repair");
        name = tr("Repair %1");
    }
    showAction(label, label.isEmpty() ? QString() : name.arg(m_target.title));
}

// One button for the row's action, renamed as the state changes: the keyboard stays on it.
// It is made with the row, hidden while there is nothing to do, so that it has its place in
// the page's Tab order from the start, also in a row added while the page is open.
void TargetRow::showAction(const QString &label, const QString &name)
{
    if (label.isEmpty()) {
        m_action->hide();
        return;
    }
    m_action->setText(label);
    m_action->setAccessibleName(name);
    const bool enabled = !isWorking();
    // A disabled button cannot keep the focus, and Qt would hand it to the next row: the row
    // holds it while the work runs and gives it back to the button afterwards.
    if (!enabled && m_action->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_action->setEnabled(enabled);
    m_action->show();
    if (enabled && hasFocus())
        m_action->setFocus(Qt::OtherFocusReason);
}
