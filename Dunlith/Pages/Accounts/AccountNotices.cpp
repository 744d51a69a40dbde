/*
 * Shows the manager's notices as a stack of toasts, rebuilt from scratch by refresh. The manager's
 * two change signals and the constructor call it, and closing a toast changes the manager's state,
 * not the stack directly.
 */
#include "Pages/Accounts/AccountNotices.h"

#include "Accounts/ProfileManager.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeAppError.h"
#include "DesignSystem/Components/Toast.h"

#include <QVBoxLayout>

AccountNotices::AccountNotices(ProfileManager *manager, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    connect(manager, &ProfileManager::claudeUpdateNoticeChanged, this, &AccountNotices::refresh);
    connect(manager, &ProfileManager::globalErrorChanged, this, &AccountNotices::refresh);
    refresh();
}

void AccountNotices::refresh()
{
    // Closing a toast calls the manager, whose change signal can lead back here while that toast
    // is still handling the click. So toasts are hidden now and deleted later.
    for (Toast *toast : std::as_const(m_toasts)) {
        m_layout->removeWidget(toast);
        toast->hide();
        toast->deleteLater();
    }
    m_toasts.clear();
    auto add = [this](Toast *toast) {
        m_layout->addWidget(toast);
        m_toasts.append(toast);
    };
    if (!ClaudeApp::executable())
        add(new Toast(tr("Claude Desktop not found"), ClaudeAppError::notInstalled().description(), KelvoTone::error,
                      {}, this));
    ProfileManager *manager = m_manager;
    if (const auto &notice = manager->claudeUpdateNotice())
        add(new Toast(tr("Claude Desktop updated"), *notice, KelvoTone::info,
                      [manager] { manager->dismissClaudeUpdateNotice(); }, this));
    if (const auto &error = manager->globalError())
        add(new Toast(tr("Something needs attention"), *error, KelvoTone::error,
                      [manager] { manager->dismissGlobalError(); }, this));
    // A hidden widget takes no room or spacing in the parent's layout.
    setVisible(!m_toasts.isEmpty());
}
