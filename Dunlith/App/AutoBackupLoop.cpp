/*
 * Turns timer looks, memory openings and outside requests into backup checks that run one at a
 * time. runCheck() admits a check and check() either ends it at once or hands a job to the memory
 * hub's copier, whose result passes through record() to endCheck(). The preferences carry the
 * outcome from one check, or one run, to the next.
 */
#include "App/AutoBackupLoop.h"

#include "Base/EnumText.h"
#include "Platform/Folders.h"
#include "KelvoCore/KelvoBackup.h"
#include "KelvoCore/KelvoStoreError.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreCopier.h"
#include "Platform/QueuedResult.h"

#include <QSettings>
#include <QTimeZone>

#include <utility>

namespace {

const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

} // namespace

AutoBackupLoop::AutoBackupLoop(KelvoHub &kelvo, FilesProvider extraFiles, QSettings &preferences, Clock clock,
                               QObject *parent)
    : QObject(parent)
    , m_kelvo(kelvo)
    , m_extraFiles(std::move(extraFiles))
    , m_preferences(preferences)
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTimeUtc(); })
{
    connect(&m_timer, &QTimer::timeout, this, &AutoBackupLoop::look);
}

double AutoBackupLoop::secondsSinceReferenceDate(const QDateTime &time)
{
    return double(referenceDate().msecsTo(time)) / 1000.0;
}

bool AutoBackupLoop::isDue(AutoBackup::Frequency frequency, double lastBackup, const QDateTime &now)
{
    qint64 dueAge = 0;
    switch (frequency) {
    case AutoBackup::Frequency::Off: return false;
    case AutoBackup::Frequency::Daily: dueAge = dailyDueAgeSeconds; break;
    case AutoBackup::Frequency::Weekly: dueAge = weeklyDueAgeSeconds; break;
    }
    // Both ages are an hour short of the full period (82800 s is 23 h, 601200 s is 167 h): a daily
    // backup recorded at 10:00 is due from 09:00 the next day.
    return lastBackup == 0 || secondsSinceReferenceDate(now) - lastBackup >= double(dueAge);
}

void AutoBackupLoop::start(std::chrono::milliseconds look)
{
    // A memory that another program held locked at start opens later: the start's check is
    // made then.
    connect(&m_kelvo, &KelvoHub::storeChanged, this, [this] {
        if (m_kelvo.store())
            runCheck();
    });
    runCheck();
    // look() measures from this time: against an unset date secsTo() gives 0, and the hour would
    // never pass.
    m_lastCheck = m_clock();
    m_timer.start(look);
}

void AutoBackupLoop::look()
{
    const QDateTime now = m_clock();
    // A clock set back by the user must not hold the checks off for as long.
    if (now < m_lastCheck || m_lastCheck.secsTo(now) >= checkIntervalSeconds) {
        // The hour counts from the check's start whatever comes of it, so a failed backup is not
        // retried at every look.
        m_lastCheck = now;
        runCheck();
    }
}

void AutoBackupLoop::runCheck()
{
    if (m_checking) {
        // A flag, not a count: several requests during one check lead to a single further one.
        m_checkAgain = true;
        return;
    }
    m_checking = true;
    check();
}

void AutoBackupLoop::endCheck()
{
    // Cleared before the signal, so that a slot calling runCheck() starts a check instead of only
    // marking one.
    m_checking = false;
    emit checked();
    // A change of the settings during the check: the preferences as they are now decide.
    if (std::exchange(m_checkAgain, false))
        runCheck();
}

void AutoBackupLoop::check()
{
    const auto frequency = fromRaw<AutoBackup::Frequency>(m_preferences.value(QLatin1String(frequencyKey)).toString());
    if (!frequency || *frequency == AutoBackup::Frequency::Off || !m_kelvo.store()) {
        endCheck();
        return;
    }
    QString folder = m_preferences.value(QLatin1String(folderKey)).toString();
    if (folder.isEmpty())
        folder = AutoBackup::defaultFolder();
    const double last = m_preferences.value(QLatin1String(lastKey), 0.0).toDouble();
    const QDateTime now = m_clock();
    if (!isDue(*frequency, last, now)) {
        m_preferences.remove(QLatin1String(errorKey));
        endCheck();
        return;
    }
    // The files and preferences are read here, on the main thread; the job gets copies, as it runs
    // on another.
    const QStringList extraFiles = m_extraFiles();
    const auto backUp = [folder, extraFiles, now](KelvoStore &store) -> Made {
        if (auto created = Folders::create(folder, FolderAccess::ownerOnly); !created)
            throw created.error();
        const KelvoBackup::Written written = KelvoBackup::exportBackup(
            store, extraFiles, folder, KelvoBackup::defaultName(now), now, KelvoBackup::Origin::automatic);
        // Comes after the export: when that throws, the older backups are all kept.
        AutoBackup::prune(folder, keptBackups);
        return written.leftOut;
    };
    whenFinished(this, m_kelvo.copier()->run(StoreCopier::Kind::backup, backUp), [this](QFuture<Made> made) {
        record(made);
        endCheck();
    });
}

void AutoBackupLoop::record(const QFuture<Made> &made)
{
    Made missing;
    try {
        // Rethrows what the job threw. The last time then stays as it was, so the next check finds
        // the backup still due.
        missing = made.result();
    } catch (const std::exception &error) {
        m_preferences.setValue(QLatin1String(errorKey), errorText(error));
        return;
    }
    // Read anew: the age counts from the backup's end, not from the start time in its name.
    m_preferences.setValue(QLatin1String(lastKey), secondsSinceReferenceDate(m_clock()));
    m_preferences.remove(QLatin1String(errorKey));
    if (missing.isEmpty()) {
        m_preferences.remove(QLatin1String(leftOutKey));
        return;
    }
    const QString files = KelvoBackup::leftOutText(missing);
    m_preferences.setValue(QLatin1String(leftOutKey), files);
    emit leftOut(files);
}
