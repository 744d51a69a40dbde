/*
 * Resolves the light or dark look from the user's setting and the desktop scheme, and publishes it
 * as an atomic for readers and as a signal for connected objects. Desktop changes and setting
 * changes both pass through update(), which recomputes the result from scratch.
 */
#include "DesignSystem/Tokens/AppAppearance.h"

#include "DesignSystem/Tokens/SystemColorScheme.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThread>

#include <atomic>

namespace {
std::atomic<AppAppearance *> g_instance{nullptr};
std::atomic<Appearance> g_current{Appearance::Light};

bool onMainThread()
{
    return QCoreApplication::instance()
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}
} // namespace

AppAppearance::AppAppearance(SystemColorScheme *system, QObject *parent)
    : QObject(parent)
    , m_system(system)
{
    m_system->setParent(this);
    m_appearance = m_system->appearance();
    connect(m_system, &SystemColorScheme::appearanceChanged, this, &AppAppearance::update);
    AppAppearance *expected = nullptr;
    // A later object loses this exchange: it still resolves and emits, but never writes g_current.
    if (g_instance.compare_exchange_strong(expected, this))
        g_current = m_appearance;
}

AppAppearance::~AppAppearance()
{
    // Unregisters only itself, so destroying a second object leaves the first in place.
    AppAppearance *expected = this;
    g_instance.compare_exchange_strong(expected, nullptr);
}

AppAppearance *AppAppearance::instance()
{
    AppAppearance *existing = g_instance.load();
    if (existing || !onMainThread())
        return existing;
    return new AppAppearance(new SystemColorScheme, QCoreApplication::instance());
}

Appearance AppAppearance::current()
{
    // Off the main thread, before any object exists, the read below yields the initial Light.
    if (!g_instance.load() && onMainThread())
        instance();
    return g_current.load(std::memory_order_relaxed);
}

void AppAppearance::setSetting(AppearanceSetting setting)
{
    m_setting = setting;
    update();
}

void AppAppearance::applyStoredSetting(const QSettings &preferences)
{
    setSetting(AppearanceSetting::stored(preferences));
}

void AppAppearance::update()
{
    Appearance next = m_system->appearance();
    if (m_setting == AppearanceSetting::Light)
        next = Appearance::Light;
    else if (m_setting == AppearanceSetting::Dark)
        next = Appearance::Dark;
    // Stored before the signal, so slots that read current() already get the new look.
    if (g_instance.load() == this)
        g_current = next;
    if (next == m_appearance)
        return;
    m_appearance = next;
    emit appearanceChanged(next);
}
