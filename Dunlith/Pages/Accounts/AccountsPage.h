#pragma once

#include "Accounts/Profile.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "Pages/Accounts/AccountsListView.h"
#include "Pages/Accounts/ProfileEditor.h"
#include "Shell/Model/AppEnvironment.h"

#include <QPointer>
#include <QWidget>

class AccountDetailView;
class QVBoxLayout;

// The AI Accounts page: the list, or the detail of the selected account (a selection that
// names no account shows the list), the account editor while the navigation model asks for
// one, and the confirmation before an account is deleted. It owns no data: the accounts
// live in the profile manager, the selection and the requests in the navigation model.
class AccountsPage : public QWidget
{
    Q_OBJECT
public:
    AccountsPage(const AppEnvironment &environment, QWidget *parent = nullptr);

    // One of the two is shown.
    AccountsListView *listView() const { return m_list; }
    AccountDetailView *detailView() const { return m_detail; }
    ProfileEditor *editor() const { return m_editor; }
    KelvoAlert *deletionDialog() const { return m_deletion; }

    static QString deletionTitle(const std::optional<Profile> &profile);
    static QString deletionMessage(const Profile &profile);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<Profile> selectedProfile() const;
    void showContent();
    AccountsListView::Actions accountActions() const;
    void syncEditor();
    void syncDeletion();
    enum class Choice { keep, moveToTrash };
    void closeDeletion(Choice choice);

    ProfileManager *m_manager;
    ShellModel *m_shell;
    QVBoxLayout *m_layout;
    AccountsListView *m_list = nullptr;
    AccountDetailView *m_detail = nullptr;
    QPointer<ProfileEditor> m_editor;
    QPointer<KelvoAlert> m_deletion;
};
