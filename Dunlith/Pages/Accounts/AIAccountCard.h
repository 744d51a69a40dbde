#pragma once

#include "Accounts/Profile.h"

#include <QWidget>

#include <functional>

class AccountActions;
class AccountMenu;
class AccountStatusView;
class AnimatedValue;
class KelvoLabel;
class LastUsedText;
class ProfileIcon;
class ProfileManager;
class StatusIndicator;
class SymbolView;

// The tile of one account in the accounts list: icon, name and client, the menu, the live
// status with the sign-in line, the last use, the last error and the everyday buttons.
// Double-clicking the card, Return or Space while it has the keyboard focus, and its
// accessible press action select the account; a single click does nothing. Everything
// shown follows the manager's change signals.
class AIAccountCard : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> onSelect;
        std::function<void()> onEdit;
        std::function<void()> onDelete;
    };

    static constexpr int minimumCardHeight = 176;

    AIAccountCard(ProfileManager *manager, const Profile &profile, Actions actions, QWidget *parent = nullptr);

    const Profile &profile() const { return m_profile; }
    bool isHovered() const { return m_hovered; }
    // The card's fill and border at the hover amount shown now.
    QColor fillColor() const;
    QColor borderColor() const;

    KelvoLabel *nameLabel() const { return m_name; }
    StatusIndicator *statusIndicator() const;
    KelvoLabel *connectionLabel() const { return m_connection; }
    LastUsedText *lastUsedLabel() const { return m_lastUsed; }
    KelvoLabel *errorLabel() const { return m_error; }
    AccountActions *actions() const { return m_actions; }
    AccountMenu *menu() const { return m_menu; }

    static QString clientTitle(AIProvider provider);
    // Selects the account (its detail shows).
    void open();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildStatus();
    void refreshProfile();
    void refreshState();
    void refreshError();

    ProfileManager *m_manager;
    Profile m_profile;
    Actions m_callbacks;
    bool m_hovered = false;
    AnimatedValue *m_hover;

    ProfileIcon *m_icon = nullptr;
    KelvoLabel *m_name = nullptr;
    AccountStatusView *m_status = nullptr;
    KelvoLabel *m_connection = nullptr;
    LastUsedText *m_lastUsed = nullptr;
    KelvoLabel *m_error = nullptr;
    AccountMenu *m_menu = nullptr;
    AccountActions *m_actions = nullptr;
};
