/*
 * Maps each registered destination to the factory that builds its page, and keeps the whole-run
 * ones in a set beside it.
 */
#include "Shell/Model/PageRegistry.h"

void PageRegistry::add(AppDestination destination, Factory factory, PageLifetime lifetime)
{
    m_factories.insert(destination, std::move(factory));
    // Registering again also replaces the lifetime, so an earlier wholeRun mark is removed.
    if (lifetime == PageLifetime::wholeRun)
        m_kept.insert(destination);
    else
        m_kept.remove(destination);
}

QWidget *PageRegistry::make(AppDestination destination, const AppEnvironment &environment,
                            QWidget *parent) const
{
    const auto factory = m_factories.constFind(destination);
    return factory == m_factories.cend() ? nullptr : (*factory)(environment, parent);
}
