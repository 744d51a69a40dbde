#pragma once

#include "Accounts/AIProvider.h"
#include "Accounts/Profile.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

class ProfileManager;
class QMenu;

// The "…" button of an account and its menu of the less frequent commands: edit, restart,
// the standalone app, sign in and out, the data folder, delete. Edit and delete are handed
// to the view that embeds it. The items are chosen from the manager's state each time the
// menu opens; the whole button is disabled while the account is busy.
class AccountMenu : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Item { edit, restart, showApp, rebuildApp, createApp, signIn, signOut, showData, remove };

    struct Inputs
    {
        AIProvider provider = AIProvider::claudeDesktop;
        bool running = false;
        bool signedIn = false;
        bool hasLauncher = false;
    };
    struct Entry
    {
        Item item;
        QString text;
        QString symbol;
        bool enabled = true;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    AccountMenu(ProfileManager *manager, const Profile &profile, std::function<void()> onEdit,
                std::function<void()> onDelete, QWidget *parent = nullptr);

    // The account to act on, after an edit.
    void setProfile(const Profile &profile);

    static Inputs inputs(const Profile &profile, const ProfileManager &manager);
    // The menu from top to bottom; an empty entry is a separator.
    static QList<std::optional<Entry>> entries(const Inputs &inputs);

    // A new menu with the items of the moment (owned by the caller).
    QMenu *buildMenu();
    // Runs an item's command as choosing it in the menu does.
    void run(Item item);

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshState();
    void popUp();

    ProfileManager *m_manager;
    Profile m_profile;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;
};
