#pragma once

#include "Shell/Model/AppDestination.h"

#include <QHash>

#include <functional>

class QWidget;
struct AppEnvironment;

// The page widget shown for each destination of the main window. The application registers
// one factory per page; the shell builds a fresh page each time its destination is shown.
class PageRegistry
{
public:
    using Factory = std::function<QWidget *(const AppEnvironment &environment, QWidget *parent)>;

    // Replaces an earlier factory of the same destination.
    void add(AppDestination destination, Factory factory);
    bool contains(AppDestination destination) const { return m_factories.contains(destination); }
    // A new page, or null when no page is registered for the destination.
    QWidget *make(AppDestination destination, const AppEnvironment &environment,
                  QWidget *parent) const;

private:
    QHash<AppDestination, Factory> m_factories;
};
