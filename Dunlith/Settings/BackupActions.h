#pragma once

#include "KelvoCore/KelvoBackup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFuture>
#include <QString>

#include <functional>

class DashboardStore;
class KelvoHub;
class ProfileManager;

// Backing up by hand and restoring a backup folder: the memory, and on request the
// accounts missing from the list and the dashboard layouts. The copies of the memory run
// through the hub's copier, away from the window's thread; each action ends in one line for
// the user, red when something failed. Called on the main thread; an action that has begun
// ends even when the caller goes away meanwhile.
class BackupActions
{
    Q_DECLARE_TR_FUNCTIONS(BackupActions)

public:
    using Clock = std::function<QDateTime()>;

    struct Outcome
    {
        QString text;
        bool isError = false;
        // The new backup folder of a successful backup.
        QString folder {};
    };

    enum class RestoreScope { memory, everything };

    // `safetyFolder` receives the copy of the memory made before each restore.
    BackupActions(KelvoHub *kelvo, ProfileManager *manager, DashboardStore *layouts,
                  QString safetyFolder = defaultSafetyFolder(), Clock clock = {});

    // <data home>/KelvoAI/Backups
    static QString defaultSafetyFolder();
    // "before-restore-<seconds since 1970>.sqlite"
    static QString safetyFileName(const QDateTime &now);
    // Whether "Restore Everything" has something more than the memory to bring back.
    static bool offersEverything(const KelvoBackup::Manifest &manifest);

    // The files copied into every backup beside the memory: the accounts and the layouts.
    QStringList extraFiles() const;

    // A backup folder named after the current minute inside `destination`. An empty outcome
    // when the memory is not open.
    QFuture<Outcome> backUp(const QString &destination) const;
    // The safety copy first; the memory stays as it was when that copy fails. Once the
    // memory is replaced, the accounts and the layouts are each tried on their own (on the
    // main thread), and a failure of either is told after the memory's success. An empty
    // outcome when the memory is not open.
    QFuture<Outcome> restore(const QString &backupFolder, RestoreScope scope) const;

private:
    static QString restoreExtras(ProfileManager *manager, DashboardStore *layouts, const QString &backupFolder,
                                 bool *failed);

    KelvoHub *m_kelvo;
    ProfileManager *m_manager;
    DashboardStore *m_layouts;
    QString m_safetyFolder;
    Clock m_clock;
};
