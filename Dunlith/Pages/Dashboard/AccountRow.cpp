/*
 * Lays out one account as a button made of child widgets. Profile and state are read in the
 * constructor alone, so a change needs a new row, which AccountsBody makes.
 */
#include "Pages/Dashboard/AccountRow.h"

#include "Pages/Accounts/ProfileIcon.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>

AccountRow::AccountRow(const Profile &profile, const AccountState &state, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and shows the ring; a click does not move the keyboard there.
    setFocusPolicy(Qt::TabFocus);
    // The button has no text of its own that assistive tools could read.
    setAccessibleName(profile.name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ProfileIcon(profile.color, profile.symbol, 18));
    // The name takes the spare width and pushes the state to the far edge.
    row->addWidget(new KelvoLabel(profile.name, KelvoFont::bodySmall(), KelvoColor::textPrimary()),
                   1);
    row->addWidget(new StatusIndicator(state.primary, state.tone));
}

// QAbstractButton leaves painting to its subclasses, so this override is required.
void AccountRow::paintEvent(QPaintEvent *)
{
    KelvoPainting::focusRing(this, 4);
}
