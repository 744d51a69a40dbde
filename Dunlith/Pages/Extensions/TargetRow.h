#pragma once

#include "MemoryHub/KelvoHubTarget.h"

#include <QWidget>

class KelvoButton;
class KelvoHub;
class KelvoLabel;
class QHBoxLayout;

// One Claude client configuration on the MCP servers page: its symbol, title and detail,
// the last failure of an operation on it, its registration state (a spinner while an
// operation runs, "Checking…" before the first check) and Connect, Repair or Disconnect, named
// after the target for assistive technology ("Connect Claude Code").
class TargetRow : public QWidget
{
    Q_OBJECT

public:
    TargetRow(KelvoHub &hub, KelvoHubTarget target, QWidget *parent = nullptr);

    const KelvoHubTarget &target() const { return m_target; }
    // What the status shows: a state's title, "Checking…", or empty while the spinner turns.
    QString statusText() const;
    bool isWorking() const;
    // Null when the state offers no action.
    KelvoButton *actionButton() const;
    QString errorText() const;

private:
    void refresh();
    void showAction(const QString &label, const QString &name);

    KelvoHub &m_hub;
    KelvoHubTarget m_target;
    KelvoLabel *m_error;
    QHBoxLayout *m_statusSlot;
    QWidget *m_status = nullptr;
    QWidget *m_actionSlot;
    KelvoButton *m_action;
    // What the action does: connect (Connect, Repair) or disconnect.
    bool m_connects = true;
};
