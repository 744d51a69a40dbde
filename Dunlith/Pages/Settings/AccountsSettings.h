#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class KelvoLabel;

// The AI Accounts section: accounts by Claude client, how many are open, and where the
// accounts' data lives.
class AccountsSettings : public QWidget
{
    Q_OBJECT

public:
    explicit AccountsSettings(const AppEnvironment &environment, QWidget *parent = nullptr);

    // Creates the data folder when missing, then shows it in the file manager.
    void showDataFolder();

private:
    void refresh();

    AppEnvironment m_environment;
    KelvoLabel *m_desktop;
    KelvoLabel *m_code;
    KelvoLabel *m_open;
};
