#pragma once

#include "Shell/Model/AppDestination.h"

#include <QHash>
#include <QSet>

#include <functional>

class QWidget;
struct AppEnvironment;

// How long the shell keeps a page it built.
enum class PageLifetime {
    // Built afresh each time its destination is shown, deleted when another is.
    oneVisit,
    // Built once and kept, hidden, while other pages show. Such a page starts again from its
    // first state each time it is shown anew (its show event), and drops what it was still
    // loading when it is hidden. For pages whose making costs, like one with a web view.
    wholeRun,
};

// The page widget shown for each destination of the main window. The application registers
// one factory per page; the shell builds a page when its destination is shown, and builds it
// again at the next visit unless the page is kept for the whole run.
class PageRegistry
{
public:
    using Factory = std::function<QWidget *(const AppEnvironment &environment, QWidget *parent)>;

    // Replaces an earlier factory of the same destination.
    void add(AppDestination destination, Factory factory, PageLifetime lifetime = PageLifetime::oneVisit);
    bool contains(AppDestination destination) const { return m_factories.contains(destination); }
    PageLifetime lifetime(AppDestination destination) const
    {
        return m_kept.contains(destination) ? PageLifetime::wholeRun : PageLifetime::oneVisit;
    }
    // A new page, or null when no page is registered for the destination.
    QWidget *make(AppDestination destination, const AppEnvironment &environment,
                  QWidget *parent) const;

private:
    QHash<AppDestination, Factory> m_factories;
    QSet<AppDestination> m_kept;
};
