/*
 * Shows either a list of accounts or an empty state, one child widget at a time, held in m_shown.
 * A signal from the profile manager or a watched state change leads to rebuild, which replaces
 * that child as a whole instead of updating rows. The manager and the shell may both be missing:
 * without a manager the empty state is shown, and without a shell nothing can be opened from here.
 */
#include "Pages/Dashboard/AccountsBody.h"

#include "AccountState/AccountState.h"
#include "Accounts/ProfileManager.h"
#include "Pages/Dashboard/AccountRow.h"
#include "Pages/Dashboard/DashboardBodies.h"
#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "Pages/Dashboard/WidgetEmptyState.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Shell/Model/ShellModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

AccountsBody::AccountsBody(BentoSize size, const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_environment(environment)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_environment.manager) {
        connect(m_environment.manager, &ProfileManager::profilesChanged, this, &AccountsBody::rebuild);
        AccountState::watch(m_environment.manager, this, [this] { rebuild(); });
    }
    rebuild();
}

void AccountsBody::rebuild()
{
    if (m_shown) {
        // Later: the change may come while one of the old rows is handling a click.
        m_shown->hide();
        // The old body waits for the event loop to be deleted, so it is taken out of the layout
        // now to leave the room to the new one.
        m_layout->removeWidget(m_shown);
        m_shown->deleteLater();
    }
    // accountsList dereferences the manager without a check and relies on this test.
    const bool empty = !m_environment.manager || m_environment.manager->profiles().isEmpty();
    m_shown = empty ? emptyState() : accountsList();
    m_layout->addWidget(m_shown);
}

QWidget *AccountsBody::emptyState()
{
    std::optional<WidgetEmptyState::Action> action;
    // The button is left out at the small size, and where there is no shell to open the editor in.
    if (!DashboardBodies::isSmall(m_size) && m_environment.shell) {
        action = WidgetEmptyState::Action {tr("Add account"), [shell = m_environment.shell] {
                                               shell->go(AppDestination::aiAccounts);
                                               shell->setEditor(EditorTarget::newAccount());
                                           }};
    }
    return new WidgetEmptyState(tr("No accounts"), tr("Add a Claude account in AI Accounts."), action);
}

QWidget *AccountsBody::accountsList()
{
    const ProfileManager &manager = *m_environment.manager;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(4);
    // Both labels sit on the baseline, so the large count and the smaller text beside it line up.
    figures->addWidget(DashboardBodies::text(DashboardBodies::grouped(manager.running().size()), KelvoFont::h2(),
                                             KelvoColor::textPrimary()),
                       0, Qt::AlignBaseline);
    figures->addWidget(DashboardBodies::text(tr("of %1 running").arg(DashboardBodies::grouped(manager.profiles().size())),
                                             KelvoFont::bodySmall(), KelvoColor::textTertiary()),
                       0, Qt::AlignBaseline);
    figures->addStretch(1);
    column->addLayout(figures);

    const int limit = DashboardWidgetContent::rowLimit(DashboardWidgetContent::List::rows, m_size);
    // QList::first must not be asked for more than the list holds. With a limit of 4, six accounts
    // give four rows and two accounts give two.
    for (const Profile &profile : manager.profiles().first(std::min<qsizetype>(limit, manager.profiles().size()))) {
        auto *row = new AccountRow(profile, AccountState(profile, manager));
        if (m_environment.shell) {
            // The id is copied into the lambda because the loop's profile reference does not last
            // until the click.
            connect(row, &AccountRow::clicked, m_environment.shell,
                    [shell = m_environment.shell, id = profile.id] { shell->showAccount(id); });
        }
        column->addWidget(row);
    }
    column->addStretch(1);
    return body;
}
