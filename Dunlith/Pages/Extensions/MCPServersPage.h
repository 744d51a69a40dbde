#pragma once

#include "Extensions/ExtensionBrowser.h"
#include "Extensions/ExtensionItem.h"
#include "KelvoCore/KelvoStore.h"
#include "Shell/Model/AppEnvironment.h"

#include <QScrollArea>

class KelvoButton;
class KelvoLabel;
class QVBoxLayout;
class StatusIndicator;
class TargetRow;

// Where the memory server is connected to each Claude client configuration: the server's
// state and memory counts, one row per connection target, the other MCP servers found in
// Claude's configuration, and a note on chat applications without MCP. The connection
// state belongs to the memory hub and outlives the page.
class MCPServersPage : public QScrollArea
{
    Q_OBJECT

public:
    using Scanner = ExtensionBrowser::Scanner;

    explicit MCPServersPage(const AppEnvironment &environment, QWidget *parent = nullptr);
    MCPServersPage(const AppEnvironment &environment, Scanner scanner, QWidget *parent = nullptr);

    // Counts, scan, then the connection states, one after the other.
    void load();

    const QList<ExtensionItem> &otherServers() const { return m_otherServers; }
    QList<TargetRow *> targetRows() const;
    QString serverStatus() const;
    KelvoButton *manageButton() const { return m_manage; }
    QString otherServersHeader() const;
    // The lists of servers the scan left unread for a limit, one line each.
    const QStringList &unreadServerLists() const { return m_unreadLists; }

    // The server card's counts: "3 projects    1,234 memories    0 sessions".
    static QString metrics(const KelvoStore::Counts &counts);

signals:
    // The scan finished and the other servers are shown.
    void otherServersLoaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *serverCard();
    QWidget *targetsSection();
    QWidget *otherSection();
    void updateServerCard();
    void updateTargets();
    void updateOtherServers();

    AppEnvironment m_environment;
    Scanner m_scanner;
    QList<ExtensionItem> m_otherServers;
    QStringList m_unreadLists;
    bool m_shownOnce = false;
    QVBoxLayout *m_statusSlot = nullptr;
    StatusIndicator *m_status = nullptr;
    KelvoLabel *m_metrics = nullptr;
    KelvoLabel *m_openError = nullptr;
    KelvoLabel *m_databasePath = nullptr;
    QVBoxLayout *m_targets = nullptr;
    KelvoLabel *m_otherHeader = nullptr;
    KelvoButton *m_manage = nullptr;
    QVBoxLayout *m_others = nullptr;
};
