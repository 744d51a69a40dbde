#pragma once

#include "DesignSystem/Vocabulary/BentoSize.h"
#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class QVBoxLayout;

// The body of the accounts widget: how many accounts run, then the first accounts with
// their icon, name and state, each row opening its account. Follows the profile manager
// live, not only the snapshot.
class AccountsBody : public QWidget
{
    Q_OBJECT
public:
    AccountsBody(BentoSize size, const AppEnvironment &environment, QWidget *parent = nullptr);

private:
    void rebuild();
    QWidget *accountsList();
    QWidget *emptyState();

    BentoSize m_size;
    AppEnvironment m_environment;
    QVBoxLayout *m_layout;
    QWidget *m_shown = nullptr;
};
