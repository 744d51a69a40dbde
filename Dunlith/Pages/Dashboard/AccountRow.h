#pragma once

#include "AccountState/AccountState.h"
#include "Accounts/Profile.h"

#include <QAbstractButton>

// One account in the accounts widget: its icon, its name and its state (never marked live);
// the whole row is one flat button.
class AccountRow : public QAbstractButton
{
    Q_OBJECT
public:
    AccountRow(const Profile &profile, const AccountState &state, QWidget *parent = nullptr);

protected:
    // Nothing of its own but the ring while the keyboard is on it.
    void paintEvent(QPaintEvent *event) override;
};
