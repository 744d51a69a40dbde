/*
 * Scans on the thread pool at each reload() and lets apply() show the latest scan only, matched by
 * generation number.
 */
#include "Extensions/ExtensionBrowser.h"

#include "Extensions/ExtensionCatalog.h"
#include "Platform/QueuedResult.h"

#include <QtConcurrent/QtConcurrentRun>

ExtensionBrowser::ExtensionBrowser(QObject *parent)
    : ExtensionBrowser(&ExtensionCatalog::scan, parent)
{
}

ExtensionBrowser::ExtensionBrowser(Scanner scanner, QObject *parent)
    : QObject(parent)
    , m_scanner(std::move(scanner))
    , m_model(new ExtensionListModel(this))
{
}

void ExtensionBrowser::reload(const ExtensionScopes &scopes)
{
    if (scopes != m_scopes) {
        m_scopes = scopes;
        emit scopesChanged();
    }
    // Counted up even when the scopes are the same, since the files may have changed.
    const quint64 generation = ++m_generation;
    whenFinished(this, QtConcurrent::run(m_scanner, scopes.code, scopes.desktop),
                 [this, generation](QFuture<ExtensionCatalog::Scan> scan) { apply(generation, scan.result()); });
}

void ExtensionBrowser::apply(quint64 generation, const ExtensionCatalog::Scan &scan)
{
    // With scans 1 and 2 running, the counter is 2: scan 1 is dropped whenever it finishes, and
    // loading goes on until 2 arrives.
    if (generation != m_generation)
        return;
    m_unread = scan.unread;
    m_model->setItems(scan.items);
    if (m_loading) {
        m_loading = false;
        emit loadingChanged();
    }
    emit scanApplied();
}
