#pragma once

#include "KelvoCore/AutoBackup.h"
#include "KelvoCore/KelvoBackup.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class KelvoHub;
class QSettings;

// The automatic backups of the memory database with the accounts and layouts files: one
// check at start and then one an hour, each writing a backup when the frequency chosen in
// the settings makes one due. Its whole memory is five preferences:
//   autoBackupFrequency  "off", "daily" or "weekly" (absent or unknown: off)
//   autoBackupFolder     where the backups go (absent or empty: AutoBackup::defaultFolder())
//   autoBackupLast       when the last one succeeded, seconds since 2001-01-01 UTC; 0: never
//   autoBackupError      why the last check failed; removed by a check that does not fail
//   autoBackupLeftOut    the files the last backup left out as unreadable (the memory is in
//                        every backup); removed by a backup that left nothing out
// Main thread only; the backup itself (folder, database copy, files, rotation) is made
// through the memory hub's copier, away from the window's thread, and one check ends before
// the next begins.
class AutoBackupLoop : public QObject
{
    Q_OBJECT

public:
    using FilesProvider = std::function<QStringList()>;
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 checkIntervalSeconds = 3600;
    static constexpr qint64 dailyDueAgeSeconds = 82800;
    static constexpr qint64 weeklyDueAgeSeconds = 601200;
    static constexpr int keptBackups = AutoBackup::keptBackups;

    static constexpr const char *frequencyKey = AutoBackup::frequencyKey;
    static constexpr const char *folderKey = AutoBackup::folderKey;
    static constexpr const char *lastKey = AutoBackup::lastKey;
    static constexpr const char *errorKey = AutoBackup::errorKey;
    static constexpr const char *leftOutKey = AutoBackup::leftOutKey;

    // `kelvo` holds the memory (nothing is backed up while it is not open) and outlives the
    // loop; `extraFiles` gives the files copied into every backup, in order; `preferences`
    // holds the five values and outlives the loop; `clock` the wall-clock time.
    AutoBackupLoop(KelvoHub &kelvo, FilesProvider extraFiles, QSettings &preferences, Clock clock = {},
                   QObject *parent = nullptr);

    // Whether a backup is due at `now` when the last one was made at `lastBackup` (seconds
    // since 2001-01-01, 0 for never). A last time in the future is due only once the due
    // age has passed after it.
    static bool isDue(AutoBackup::Frequency frequency, double lastBackup, const QDateTime &now);
    // Seconds since 2001-01-01 00:00:00 UTC, the unit of autoBackupLast.
    static double secondsSinceReferenceDate(const QDateTime &time);

    // Runs a check now, then one whenever an hour of wall-clock time has passed since the
    // last: the time is looked at every `look`, so after the computer slept the next check
    // comes right after it wakes (a timer's own clock stops during sleep). A check runs too
    // whenever the memory opens, or is replaced, after that.
    void start(std::chrono::milliseconds look = std::chrono::minutes(1));
    bool isStarted() const { return m_timer.isActive(); }

    // One check: backs up when a backup is due, then emits checked(); a backup lands after
    // the call. Asked for while a check runs, it follows that one. Never throws.
    void runCheck();
    // Whether a check is under way.
    bool isChecking() const { return m_checking; }

signals:
    // A check has ended, whatever it did; the preferences hold its outcome.
    void checked();
    // A backup was written without these files, unreadable ("layouts.json (Not a regular
    // file)"); the memory is in it.
    void leftOut(const QString &files);

private:
    // What the backup of a due check left out; it fails with the reason it was not made.
    using Made = QList<KelvoBackup::LeftOut>;

    void check();
    void record(const QFuture<Made> &made);
    void endCheck();
    void look();

    KelvoHub &m_kelvo;
    FilesProvider m_extraFiles;
    QSettings &m_preferences;
    Clock m_clock;
    QTimer m_timer {this}; // a child, so that its looks can be counted from outside
    QDateTime m_lastCheck;
    bool m_checking = false;
    bool m_checkAgain = false;
};
