#pragma once

#include "Accounts/AIProvider.h"

#include <QWidget>

class ProviderOption;

// The Claude client of a new account: Claude Desktop and Claude Code, each greyed while it
// is not installed (a greyed choice that is selected stays selected), then two rows for
// clients that cannot be managed, never selectable. Installation is looked at whenever the
// picker is shown.
class ProviderPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ProviderPicker(AIProvider selection, QWidget *parent = nullptr);

    AIProvider selection() const { return m_selection; }
    ProviderOption *option(AIProvider provider) const;
    // The rows of the clients that cannot be managed.
    QList<ProviderOption *> unavailableOptions() const { return m_unavailable; }

    static bool isInstalled(AIProvider provider);
    static QString detail(AIProvider provider);
    // Looks again whether each client is installed.
    void refreshAvailability();

signals:
    void selectionChanged(AIProvider provider);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void select(AIProvider provider);

    AIProvider m_selection;
    QList<QPair<AIProvider, ProviderOption *>> m_supported;
    QList<ProviderOption *> m_unavailable;
};
