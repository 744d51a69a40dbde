/*
 * Watches one QSettings object through an event filter and turns its first access error into a
 * message for the user. The filter, by a zero timer, and check(), right after its own sync, both
 * end in look().
 */
#include "Platform/PreferencesSaveCheck.h"

#include "Platform/AppPaths.h"

#include <QEvent>
#include <QSettings>
#include <QTimer>

PreferencesSaveCheck::PreferencesSaveCheck(QSettings &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    m_preferences.installEventFilter(this);
}

void PreferencesSaveCheck::check()
{
    m_preferences.sync();
    look();
}

bool PreferencesSaveCheck::eventFilter(QObject *watched, QEvent *event)
{
    // QSettings saves when it receives this event; the outcome is known once it has.
    if (watched == &m_preferences && event->type() == QEvent::UpdateRequest)
        QTimer::singleShot(0, this, &PreferencesSaveCheck::look);
    // The base class returns false, so the event still reaches QSettings and the save goes ahead.
    return QObject::eventFilter(watched, event);
}

void PreferencesSaveCheck::look()
{
    if (m_failure || m_preferences.status() != QSettings::AccessError)
        return;
    // Preferences held in memory have no file name: the message then names the usual file.
    const QString file = m_preferences.fileName().isEmpty() ? AppPaths::preferencesFile() : m_preferences.fileName();
    m_failure = tr("%1 can't be written, so changes to the settings last only until Kelvo AI quits.")
                    .arg(AppPaths::abbreviatingHome(file));
    emit failed();
}
