#include "Settings/BackupActions.h"

#include "Accounts/ProfileManager.h"
#include "Base/KelvoError.h"
#include "Dashboards/DashboardStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/AppPaths.h"
#include "Platform/Folders.h"

#include <QCoreApplication>
#include <QFileInfo>

BackupActions::BackupActions(KelvoHub *kelvo, ProfileManager *manager, DashboardStore *layouts,
                             QString safetyFolder, Clock clock)
    : m_kelvo(kelvo)
    , m_manager(manager)
    , m_layouts(layouts)
    , m_safetyFolder(std::move(safetyFolder))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

QString BackupActions::defaultSafetyFolder()
{
    return AppPaths::defaultBackupsFolder();
}

QString BackupActions::safetyFileName(const QDateTime &now)
{
    return QStringLiteral("before-restore-%1.sqlite").arg(now.toSecsSinceEpoch());
}

bool BackupActions::offersEverything(const KelvoBackup::Manifest &manifest)
{
    return manifest.files.contains(QStringLiteral("profiles.json"))
           || manifest.files.contains(QStringLiteral("layouts.json"));
}

QStringList BackupActions::extraFiles() const
{
    QStringList files;
    if (m_manager)
        files.append(m_manager->store().profilesFile());
    if (m_layouts)
        files.append(m_layouts->url());
    return files;
}

BackupActions::Outcome BackupActions::backUp(const QString &destination) const
{
    KelvoStore *store = m_kelvo ? m_kelvo->store() : nullptr;
    if (!store)
        return {};
    try {
        const QDateTime now = m_clock();
        const KelvoBackup::Written written = KelvoBackup::exportBackup(*store, extraFiles(), destination,
                                                                       KelvoBackup::defaultName(now), now);
        QString text = tr("Saved %1 in %2.")
                           .arg(QFileInfo(written.folder).fileName(), AppPaths::abbreviatingHome(destination));
        if (!written.leftOut.isEmpty())
            text += u' ' + tr("Left out, as unreadable: %1.").arg(KelvoBackup::leftOutText(written.leftOut));
        return {.text = text, .isError = !written.leftOut.isEmpty(), .folder = written.folder};
    } catch (const std::exception &error) {
        return {.text = tr("Backup failed: %1").arg(errorText(error)), .isError = true};
    }
}

BackupActions::Outcome BackupActions::restore(const QString &backupFolder, RestoreScope scope) const
{
    KelvoStore *store = m_kelvo ? m_kelvo->store() : nullptr;
    if (!store)
        return {};
    const QString safetyName = safetyFileName(m_clock());
    try {
        KelvoBackup::manifest(backupFolder);
        if (const auto made = Folders::create(m_safetyFolder); !made)
            throw made.error();
        store->backup(m_safetyFolder + u'/' + safetyName);
        store->restore(backupFolder + u'/' + KelvoBackup::databaseFileName);
    } catch (const std::exception &error) {
        return {.text = tr("Restore failed: %1").arg(errorText(error)), .isError = true};
    }
    m_kelvo->refreshCounts();
    QString text = tr("Memory restored. The previous memory was saved as %1.").arg(safetyName);
    bool failed = false;
    if (scope == RestoreScope::everything)
        text += restoreExtras(backupFolder, &failed);
    return {.text = text, .isError = failed};
}

QString BackupActions::restoreExtras(const QString &backupFolder, bool *failed) const
{
    QString text;
    const QString profiles = backupFolder + QStringLiteral("/profiles.json");
    if (m_manager && QFileInfo(profiles).isFile()) {
        try {
            const int added = m_manager->restoreProfiles(profiles);
            if (added == 0)
                text += u' ' + tr("No account was missing.");
            else
                text += u' ' + (added == 1 ? tr("1 account added back.") : tr("%1 accounts added back.").arg(added));
        } catch (const std::exception &error) {
            text += u' ' + tr("The accounts couldn't be added back: %1.").arg(errorText(error));
            *failed = true;
        }
    }
    const QString layouts = backupFolder + QStringLiteral("/layouts.json");
    if (m_layouts && QFileInfo(layouts).isFile()) {
        try {
            m_layouts->restore(layouts);
            text += u' ' + tr("Dashboard layouts restored.");
        } catch (const std::exception &error) {
            text += u' ' + tr("The dashboard layouts couldn't be restored: %1.").arg(errorText(error));
            *failed = true;
        }
    }
    return text;
}
