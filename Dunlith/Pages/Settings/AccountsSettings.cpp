/*
 * Shows three account counts that follow the profile manager, and gives access to the folder
 * holding the accounts' data. The constructor lays out the rows with empty values, subscribes to
 * the manager's signals and then calls refresh, which fills the labels. The same refresh runs on
 * each later signal, so the counts are computed in one place. The manager may be absent: the
 * section still appears, with its folder button turned off.
 */
#include "Pages/Settings/AccountsSettings.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsForm.h"
#include "Platform/FileReveal.h"
#include "Platform/Folders.h"
#include "Settings/AccountSummary.h"


AccountsSettings::AccountsSettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
{
    SettingsForm *form = SettingsForm::filling(this);

    SettingsBlock *accounts = form->addBlock(tr("Accounts"));
    m_desktop = accounts->addValueRow(tr("Claude Desktop"), QString());
    m_code = accounts->addValueRow(tr("Claude Code"), QString());
    m_open = accounts->addValueRow(tr("Open now"), QString());
    accounts->addRow(new OpenPageButton(tr("Manage accounts…"), AppDestination::aiAccounts, environment.shell,
                                        environment.actions));

    SettingsBlock *data = form->addBlock(tr("Account data"));
    data->addPathRow(tr("Location"), environment.manager ? environment.manager->store().root() : QString());
    auto *reveal = new KelvoButton(tr("Show in Files"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    // Clicking leads to showDataFolder, which dereferences the manager, so the button must stay
    // disabled without one.
    reveal->setEnabled(environment.manager);
    connect(reveal, &QAbstractButton::clicked, this, &AccountsSettings::showDataFolder);
    data->addRow(reveal);
    data->setFooter(tr("Each account has its own folder named by a fixed identifier: renaming never moves its data. "
                       "A deleted account goes to the Trash. Standalone apps are created in ~/Applications."));

    // A profile list change can alter any of the counts, and a start or stop alters how many are
    // open; both recount everything.
    if (ProfileManager *manager = environment.manager) {
        connect(manager, &ProfileManager::profilesChanged, this, &AccountsSettings::refresh);
        connect(manager, &ProfileManager::runningChanged, this, &AccountsSettings::refresh);
    }
    // The first fill comes last because refresh writes to the three labels created above.
    refresh();
}

// Requires a manager: unlike refresh, it does not test for null.
void AccountsSettings::showDataFolder()
{
    const QString root = m_environment.manager->store().root();
    // The folder is shown even when it could not be made: the file manager says what it finds.
    [[maybe_unused]] const auto made = Folders::create(root, FolderAccess::ownerOnly);
    FileReveal::reveal(root);
}

// Recomputes the whole summary instead of adjusting it, so repeated or merged signals do no harm.
// Without a manager a default summary is shown.
void AccountsSettings::refresh()
{
    const AccountSummary summary = m_environment.manager ? AccountSummary::of(*m_environment.manager) : AccountSummary {};
    m_desktop->setText(QString::number(summary.desktop));
    m_code->setText(QString::number(summary.code));
    m_open->setText(QString::number(summary.open));
}
