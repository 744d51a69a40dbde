/*
 * Keeps one indicator in step with the account state by swapping in a new one whenever the text,
 * tone or liveness differs.
 */
#include "Pages/Accounts/AccountStatusView.h"

#include "AccountState/AccountState.h"
#include "DesignSystem/Components/StatusIndicator.h"

#include <QHBoxLayout>

AccountStatusView::AccountStatusView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AccountStatusView::setState(const AccountState &state)
{
    // An equal state keeps the existing indicator, so repeated updates cause no needless rebuild.
    if (m_indicator && m_indicator->text() == state.primary && m_indicator->tone() == state.tone
        && m_indicator->isLive() == state.isLive) {
        return;
    }
    auto *indicator = new StatusIndicator(state.primary, state.tone, {.live = state.isLive}, this);
    if (m_indicator) {
        // replaceWidget hands back the old layout item, which the caller must delete; the widget
        // itself is separate and goes later.
        delete layout()->replaceWidget(m_indicator, indicator);
        m_indicator->deleteLater();
    } else {
        layout()->addWidget(indicator);
    }
    m_indicator = indicator;
    updateGeometry();
}
