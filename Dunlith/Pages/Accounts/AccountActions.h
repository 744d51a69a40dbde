#pragma once

#include "Accounts/AIProvider.h"
#include "Accounts/Profile.h"
#include "DesignSystem/Components/KelvoButtonKind.h"

#include <QWidget>

class KelvoButton;
class ProfileManager;
class QHBoxLayout;

// The account's everyday commands as a row of buttons: open or bring forward its Claude
// Desktop and stop it, or sign in, open Claude Code in a terminal and check the sign-in
// again. Compact in the card (the buttons share its width), full in the detail (each as
// wide as its label). Enabled from the manager's live marks; every command goes to the
// manager, which also refuses a second start.
class AccountActions : public QWidget
{
    Q_OBJECT
public:
    enum class Form { compact, full };
    enum class Command { open, show, stop, signIn, openInTerminal, recheck };

    // What decides the buttons.
    struct Inputs
    {
        AIProvider provider = AIProvider::claudeDesktop;
        bool running = false;
        bool busy = false;
        bool signedIn = false;
        bool checking = false;
        bool claudeFound = false;
    };
    struct Button
    {
        Command command;
        QString text;
        QString symbol;
        KelvoButtonKind kind;
        bool enabled;
        friend bool operator==(const Button &, const Button &) = default;
    };

    AccountActions(ProfileManager *manager, const Profile &profile, Form form, QWidget *parent = nullptr);

    // The account to act on, after an edit.
    void setProfile(const Profile &profile);

    static Inputs inputs(const Profile &profile, const ProfileManager &manager);
    // The buttons, left to right.
    static QList<Button> buttons(const Inputs &inputs);

    // The buttons shown now, left to right.
    QList<KelvoButton *> shownButtons() const;
    KelvoButton *button(Command command) const;

private:
    void refreshButtons();
    void replaceButtons(const QList<Button> &wanted);
    void run(Command command);

    ProfileManager *m_manager;
    Profile m_profile;
    Form m_form;
    QHBoxLayout *m_row;
    QList<KelvoButton *> m_buttons;
    QList<Command> m_commands;
};
