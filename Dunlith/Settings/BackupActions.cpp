/*
 * Turns a backup or a restore into a future of one Outcome, whose text tells the user how it went.
 * Both give an empty outcome at once when the hub has no store, and both turn a std::exception
 * into an error outcome. backUp() hands its whole work to the copier as one job. restore() first
 * checks the backup folder and makes the safety folder, then chains the hub's restore and, for the
 * wider scope, restoreExtras().
 */
#include "Settings/BackupActions.h"

#include "Accounts/ProfileManager.h"
#include "Base/KelvoError.h"
#include "Dashboards/DashboardStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreCopier.h"
#include "Platform/AppPaths.h"
#include "Platform/Folders.h"

#include <QCoreApplication>
#include <QFileInfo>

// An empty clock is replaced by the system time here, so m_clock can be called without a check.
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
    // Whole seconds only: two restores within one second get the same name.
    return QStringLiteral("before-restore-%1.sqlite").arg(now.toSecsSinceEpoch());
}

bool BackupActions::offersEverything(const KelvoBackup::Manifest &manifest)
{
    return manifest.files.contains(QStringLiteral("profiles.json"))
           || manifest.files.contains(QStringLiteral("layouts.json"));
}

QStringList BackupActions::extraFiles() const
{
    // Without a manager or a layout store, its file is not listed.
    QStringList files;
    if (m_manager)
        files.append(m_manager->store().profilesFile());
    if (m_layouts)
        files.append(m_layouts->url());
    return files;
}

QFuture<BackupActions::Outcome> BackupActions::backUp(const QString &destination) const
{
    if (!m_kelvo || !m_kelvo->store())
        return QtFuture::makeReadyFuture(Outcome());
    // Read once, so that the folder's name and the time handed to exportBackup() agree.
    const QDateTime now = m_clock();
    const QStringList extras = extraFiles();
    // Captures copies and not this, so the job can outlast these actions.
    const auto copy = [extras, destination, now](KelvoStore &store) {
        const KelvoBackup::Written written =
            KelvoBackup::exportBackup(store, extras, destination, KelvoBackup::defaultName(now), now);
        QString text = tr("Saved %1 in %2.")
                           .arg(QFileInfo(written.folder).fileName(), AppPaths::abbreviatingHome(destination));
        if (!written.leftOut.isEmpty())
            text += u' ' + tr("Left out, as unreadable: %1.").arg(KelvoBackup::leftOutText(written.leftOut));
        // A left-out file marks the outcome as an error although the folder was written; folder is
        // set in both cases.
        return Outcome {.text = text, .isError = !written.leftOut.isEmpty(), .folder = written.folder};
    };
    return m_kelvo->copier()->run(StoreCopier::Kind::backup, copy).onFailed([](const std::exception &error) {
        return Outcome {.text = tr("Backup failed: %1").arg(errorText(error)), .isError = true};
    });
}

QFuture<BackupActions::Outcome> BackupActions::restore(const QString &backupFolder, RestoreScope scope) const
{
    if (!m_kelvo || !m_kelvo->store())
        return QtFuture::makeReadyFuture(Outcome());
    // Fixed before the work starts, as both the path of the safety copy and the final message use
    // it.
    const QString safetyName = safetyFileName(m_clock());
    const auto failure = [](const std::exception &error) {
        return Outcome {.text = tr("Restore failed: %1").arg(errorText(error)), .isError = true};
    };
    try {
        // The result is dropped: the call stands here so that an exception from it ends the
        // restore before the hub is asked to replace anything.
        KelvoBackup::manifest(backupFolder);
        // The error is thrown to reach the same handler as one from manifest().
        if (const auto made = Folders::create(m_safetyFolder, FolderAccess::ownerOnly); !made)
            throw made.error();
    } catch (const std::exception &error) {
        return QtFuture::makeReadyFuture(failure(error));
    }
    // The rest holds no pointer to these actions: it ends after a closed settings window too.
    ProfileManager *manager = m_manager;
    // Local copies, because naming a member inside the lambda would make [=] capture this.
    DashboardStore *layouts = m_layouts;
    // onFailed() comes last and so covers both the hub's restore and the continuation; when the
    // hub's future fails, then() is skipped and no extras are touched.
    return m_kelvo->restore(m_safetyFolder + u'/' + safetyName, backupFolder + u'/' + KelvoBackup::databaseFileName)
        .then([=] {
            QString text = tr("Memory restored. The previous memory was saved as %1.").arg(safetyName);
            bool failed = false;
            // A failure here sets the error flag but keeps the sentence about the restored memory
            // in front.
            if (scope == RestoreScope::everything)
                text += restoreExtras(manager, layouts, backupFolder, &failed);
            return Outcome {.text = text, .isError = failed};
        })
        .onFailed(failure);
}

// Returns sentences that each begin with a space, ready to append. *failed is only ever set to
// true, so the caller must start it at false.
QString BackupActions::restoreExtras(ProfileManager *manager, DashboardStore *layoutStore, const QString &backupFolder,
                                     bool *failed)
{
    QString text;
    const QString profiles = backupFolder + QStringLiteral("/profiles.json");
    // A backup without this file adds no text and is no failure.
    if (manager && QFileInfo(profiles).isFile()) {
        try {
            const int added = manager->restoreProfiles(profiles);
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
    if (layoutStore && QFileInfo(layouts).isFile()) {
        // Has its own try, so the layouts are still restored after the accounts have failed.
        try {
            layoutStore->restore(layouts);
            text += u' ' + tr("Dashboard layouts restored.");
        } catch (const std::exception &error) {
            text += u' ' + tr("The dashboard layouts couldn't be restored: %1.").arg(errorText(error));
            *failed = true;
        }
    }
    return text;
}
