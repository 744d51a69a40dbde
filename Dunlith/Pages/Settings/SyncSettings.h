#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class KelvoLabel;

// The Synchronization section: nothing goes to a cloud; how many Claude clients reach the
// local memory server, and when the memory last changed. The connection states are
// computed again each time the section is shown.
class SyncSettings : public QWidget
{
    Q_OBJECT

public:
    explicit SyncSettings(const AppEnvironment &environment, QWidget *parent = nullptr);

private:
    void showConnected();

    AppEnvironment m_environment;
    KelvoLabel *m_connected;
};
