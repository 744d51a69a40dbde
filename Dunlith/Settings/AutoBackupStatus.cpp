/*
 * Reads the two preference values anew at each call and keeps the pair last seen, so that
 * checkDone() emits changed() only when one of them differs.
 */
#include "Settings/AutoBackupStatus.h"

#include "KelvoCore/AutoBackup.h"

#include <QSettings>
#include <QTimeZone>

// m_preferences is declared first, since lastBackup() and lastError() read through it while the
// other members are initialised.
AutoBackupStatus::AutoBackupStatus(QSettings &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_lastBackup(lastBackup())
    , m_lastError(lastError())
{
}

std::optional<QDateTime> AutoBackupStatus::lastBackup() const
{
    // Seconds since 2001-01-01 UTC; 0 for none.
    const double seconds = m_preferences.value(QLatin1String(AutoBackup::lastKey), 0.0).toDouble();
    if (seconds == 0)
        return std::nullopt;
    // Milliseconds keep the fraction: 1.5 gives 00:00:01.500 on 2001-01-01.
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).addMSecs(qint64(seconds * 1000));
}

QString AutoBackupStatus::lastError() const
{
    return m_preferences.value(QLatin1String(AutoBackup::errorKey)).toString();
}

void AutoBackupStatus::checkDone()
{
    std::optional<QDateTime> backup = lastBackup();
    QString error = lastError();
    if (backup == m_lastBackup && error == m_lastError)
        return;
    // Stored before the signal, so a slot that calls checkDone() compares with the new pair.
    m_lastBackup = std::move(backup);
    m_lastError = std::move(error);
    emit changed();
}
