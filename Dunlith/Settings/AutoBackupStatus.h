#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class QSettings;

// What the automatic backups last did, as the settings show it: when the last one succeeded
// and why the last check failed, read from the preferences that the checks write
// (autoBackupLast, autoBackupError). Says when a check changed either, so that a view shows
// the new values while it is open. Main thread only.
class AutoBackupStatus : public QObject
{
    Q_OBJECT

public:
    // `preferences` outlives the status.
    explicit AutoBackupStatus(QSettings &preferences, QObject *parent = nullptr);

    // When the last automatic backup succeeded; none before the first.
    std::optional<QDateTime> lastBackup() const;
    // Why the last check failed; empty when it did not.
    QString lastError() const;

    // Called after each check of the automatic backups: emits changed() when it changed
    // either value.
    void checkDone();

signals:
    void changed();

private:
    QSettings &m_preferences;
    std::optional<QDateTime> m_lastBackup;
    QString m_lastError;
};
