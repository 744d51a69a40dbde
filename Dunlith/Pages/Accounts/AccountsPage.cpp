#include "Pages/Accounts/AccountsPage.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/TabOrder.h"
#include "Pages/Accounts/AIAccountCard.h"
#include "Pages/Accounts/AccountDetailView.h"
#include "Pages/Accounts/AccountsListView.h"
#include "Pages/Accounts/ProfileEditor.h"
#include "Shell/Model/ShellModel.h"

#include <QVBoxLayout>

#include <algorithm>

AccountsPage::AccountsPage(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_manager(environment.manager)
    , m_shell(environment.shell)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_shell, &ShellModel::selectedProfileIDChanged, this, &AccountsPage::showContent);
    connect(m_manager, &ProfileManager::profilesChanged, this, &AccountsPage::showContent);
    connect(m_shell, &ShellModel::editorChanged, this, &AccountsPage::syncEditor);
    connect(m_shell, &ShellModel::deletingChanged, this, &AccountsPage::syncDeletion);
    showContent();
}

void AccountsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A request made before the page was on screen (the dashboard, the palette).
    syncEditor();
    syncDeletion();
}

std::optional<Profile> AccountsPage::selectedProfile() const
{
    const auto &id = m_shell->selectedProfileID();
    return id ? m_manager->profile(*id) : std::nullopt;
}

void AccountsPage::showContent()
{
    const std::optional<Profile> selected = selectedProfile();
    if (selected ? (m_detail && m_detail->profile().id == selected->id) : m_list != nullptr)
        return;
    // Back to the list from an account whose view had the keyboard (or the top bar's crumb
    // that just went): the keyboard goes to that account's card.
    const std::optional<QUuid> cameFrom = m_detail && TabOrder::keyboardWithin(m_detail)
                                              ? std::optional(m_detail->profile().id)
                                              : std::nullopt;
    for (QWidget *old : {static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_detail)}) {
        if (!old)
            continue;
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_list = nullptr;
    m_detail = nullptr;
    const AccountsListView::Actions actions = accountActions();
    if (selected) {
        // A new view for each account: its state and its sign-in check are its own. The
        // detail lives through edits of its account, so its actions take the account as it
        // is when they run: an edit begun from the last saved values keeps every earlier one.
        ProfileManager *manager = m_manager;
        const auto current = [manager, id = selected->id](const std::function<void(const Profile &)> &action) {
            return [manager, id, action] {
                if (const std::optional<Profile> profile = manager->profile(id))
                    action(*profile);
            };
        };
        m_detail = new AccountDetailView(m_manager, *selected, current(actions.onEdit), current(actions.onDelete), this);
        m_layout->addWidget(m_detail);
        // Shown now, not when the layout gets to it: the keyboard of the view it replaces goes
        // to its first control once this change is through.
        m_detail->show();
        return;
    }
    m_list = new AccountsListView(m_manager, actions, this);
    m_layout->addWidget(m_list);
    m_list->show();
    if (!cameFrom)
        return;
    const QList<AIAccountCard *> cards = m_list->cards();
    const auto card = std::find_if(cards.cbegin(), cards.cend(),
                                   [&](const AIAccountCard *shown) { return shown->profile().id == *cameFrom; });
    if (card != cards.cend())
        TabOrder::giveKeyboard(*card);
}

AccountsListView::Actions AccountsPage::accountActions() const
{
    ShellModel *shell = m_shell;
    AccountsListView::Actions actions;
    actions.onAdd = [shell] { shell->setEditor(EditorTarget::newAccount()); };
    actions.onSelect = [shell](const Profile &profile) { shell->setSelectedProfileID(profile.id); };
    actions.onEdit = [shell](const Profile &profile) { shell->setEditor(EditorTarget::edit(profile)); };
    actions.onDelete = [shell](const Profile &profile) { shell->setDeleting(profile); };
    return actions;
}

void AccountsPage::syncEditor()
{
    if (!isVisible())
        return;
    const auto &target = m_shell->editor();
    if (m_editor && (!target || m_editor->target().id() != target->id())) {
        ProfileEditor *old = m_editor;
        m_editor = nullptr;
        old->reject();
    }
    if (!target || m_editor)
        return;
    ShellModel *shell = m_shell;
    const bool isNew = target->isNew();
    auto *editor = new ProfileEditor(m_manager, *target, [shell, isNew](const Profile &saved) {
        if (isNew)
            shell->setSelectedProfileID(saved.id);
    }, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::finished, this, [this, editor] {
        if (m_editor != editor)
            return;
        m_editor = nullptr;
        m_shell->setEditor(std::nullopt);
    });
    m_editor = editor;
    editor->open();
}

QString AccountsPage::deletionTitle(const std::optional<Profile> &profile)
{
    return tr("Delete “%1”?").arg(profile ? profile->name : QString());
}

QString AccountsPage::deletionMessage(const Profile &profile)
{
    // A Claude Code account's sign-in is a token file: it is deleted, never put in the Trash.
    if (profile.provider == AIProvider::claudeCode)
        return tr("This account's Claude Code sign-in is deleted; its history and settings go to the Trash. You can "
                  "restore them from Files until the Trash is emptied.");
    return tr("This account's sign-in, history and settings go to the Trash. You can restore them from Files until "
              "the Trash is emptied.");
}

void AccountsPage::syncDeletion()
{
    if (!isVisible())
        return;
    const auto &deleting = m_shell->deleting();
    if (!deleting) {
        if (m_deletion) {
            KelvoAlert *old = m_deletion;
            m_deletion = nullptr;
            old->reject();
        }
        return;
    }
    if (m_deletion)
        return;
    auto *dialog = new KelvoAlert(deletionTitle(deleting), deletionMessage(*deleting), this);
    dialog->addCancelButton();
    dialog->addButton(tr("Move to Trash"), KelvoAlert::Role::destructive);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (m_deletion != dialog)
            return;
        m_deletion = nullptr;
        closeDeletion(result == QDialog::Accepted ? Choice::moveToTrash : Choice::keep);
    });
    m_deletion = dialog;
    dialog->open();
}

void AccountsPage::closeDeletion(Choice choice)
{
    const std::optional<Profile> profile = m_shell->deleting();
    if (choice == Choice::moveToTrash && profile) {
        // Back to the list first, so no detail shows an account that is going away.
        if (m_shell->selectedProfileID() == profile->id)
            m_shell->setSelectedProfileID(std::nullopt);
        m_manager->remove(*profile);
    }
    m_shell->setDeleting(std::nullopt);
}
