#include "App/AutoBackupLoop.h"

#include "Base/EnumText.h"
#include "Platform/Folders.h"
#include "KelvoCore/KelvoBackup.h"
#include "KelvoCore/KelvoStoreError.h"

#include <QSettings>
#include <QTimeZone>

namespace {

const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

} // namespace

AutoBackupLoop::AutoBackupLoop(StoreProvider store, FilesProvider extraFiles, QSettings &preferences, Clock clock,
                               QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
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
    return lastBackup == 0 || secondsSinceReferenceDate(now) - lastBackup >= double(dueAge);
}

void AutoBackupLoop::start(std::chrono::milliseconds look)
{
    runCheck();
    m_lastCheck = m_clock();
    m_timer.start(look);
}

void AutoBackupLoop::look()
{
    const QDateTime now = m_clock();
    // A clock set back by the user must not hold the checks off for as long.
    if (now < m_lastCheck || m_lastCheck.secsTo(now) >= checkIntervalSeconds) {
        m_lastCheck = now;
        runCheck();
    }
}

void AutoBackupLoop::runCheck()
{
    check();
    emit checked();
}

void AutoBackupLoop::check()
{
    QSettings *preferences = &m_preferences;
    const auto frequency = fromRaw<AutoBackup::Frequency>(preferences->value(QLatin1String(frequencyKey)).toString());
    if (!frequency || *frequency == AutoBackup::Frequency::Off)
        return;
    KelvoStore *store = m_store();
    if (!store)
        return;
    QString folder = preferences->value(QLatin1String(folderKey)).toString();
    if (folder.isEmpty())
        folder = AutoBackup::defaultFolder();
    const QStringList extraFiles = m_extraFiles();
    const double last = preferences->value(QLatin1String(lastKey), 0.0).toDouble();
    const QDateTime now = m_clock();
    if (!isDue(*frequency, last, now)) {
        preferences->remove(QLatin1String(errorKey));
        return;
    }
    if (auto created = Folders::create(folder); !created) {
        preferences->setValue(QLatin1String(errorKey), created.error().description());
        return;
    }
    KelvoBackup::Written written;
    try {
        written = KelvoBackup::exportBackup(*store, extraFiles, folder, KelvoBackup::defaultName(now), now,
                                            KelvoBackup::Origin::automatic);
    } catch (const std::exception &error) {
        preferences->setValue(QLatin1String(errorKey), errorText(error));
        return;
    }
    AutoBackup::prune(folder, keptBackups);
    preferences->setValue(QLatin1String(lastKey), secondsSinceReferenceDate(m_clock()));
    preferences->remove(QLatin1String(errorKey));
    if (written.leftOut.isEmpty()) {
        preferences->remove(QLatin1String(leftOutKey));
        return;
    }
    const QString files = KelvoBackup::leftOutText(written.leftOut);
    preferences->setValue(QLatin1String(leftOutKey), files);
    emit leftOut(files);
}
