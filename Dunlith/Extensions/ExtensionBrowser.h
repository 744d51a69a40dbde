#pragma once

#include "Extensions/ExtensionCatalog.h"
#include "Extensions/ExtensionListModel.h"
#include "Extensions/ExtensionScopes.h"

#include <QObject>

#include <functional>

// What an extension page has read: the scopes of its latest reload and the items of the
// latest scan, which runs on the thread pool. Reloads may overlap; a scan's result is
// applied only when no later reload has started, so the newest reading always wins. A
// scan that ends after the browser is gone touches nothing.
class ExtensionBrowser : public QObject
{
    Q_OBJECT

public:
    using Scanner = std::function<ExtensionCatalog::Scan(const QList<CodeScope> &, const QList<DesktopScope> &)>;

    // `scanner` is ExtensionCatalog::scan unless a test holds it.
    explicit ExtensionBrowser(QObject *parent = nullptr);
    ExtensionBrowser(Scanner scanner, QObject *parent = nullptr);

    const ExtensionScopes &scopes() const { return m_scopes; }
    ExtensionListModel *model() const { return m_model; }
    const QList<ExtensionItem> &items() const { return m_model->items(); }
    // The lists of MCP servers the latest scan left unread for a limit, one line each.
    const QStringList &unread() const { return m_unread; }
    // True until the first scan has been applied.
    bool isLoading() const { return m_loading; }

    // Takes the scopes and scans them in the background.
    void reload(const ExtensionScopes &scopes);

signals:
    void scopesChanged();
    void loadingChanged();
    // A scan's result was applied (whether or not the list changed).
    void scanApplied();

private:
    void apply(quint64 generation, const ExtensionCatalog::Scan &scan);

    Scanner m_scanner;
    ExtensionScopes m_scopes;
    ExtensionListModel *m_model;
    QStringList m_unread;
    bool m_loading = true;
    quint64 m_generation = 0;
};
