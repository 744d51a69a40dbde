#include "KelvoCore/AutoBackup.h"

#include "Platform/AppPaths.h"
#include "KelvoCore/KelvoBackup.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Platform/Trash.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

QString AutoBackup::title(Frequency frequency)
{
    switch (frequency) {
    case Frequency::Off: return QCoreApplication::translate("AutoBackup", "Off");
    case Frequency::Daily: return QCoreApplication::translate("AutoBackup", "Every day");
    case Frequency::Weekly: return QCoreApplication::translate("AutoBackup", "Every week");
    }
    return {};
}

QString AutoBackup::defaultFolder()
{
    return AppPaths::defaultBackupsFolder() + QStringLiteral("/Automatic");
}

QStringList AutoBackup::prune(const QString &folder, int keep)
{
    struct Backup
    {
        QString path;
        QDateTime createdAt;
    };
    QList<Backup> backups;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.suffix() != KelvoBackup::folderExtension)
            continue;
        try {
            const KelvoBackup::Manifest manifest = KelvoBackup::manifest(entry.filePath());
            // A backup the user made by hand may sit in the same folder: never rotate it out.
            if (manifest.automatic)
                backups.append({entry.filePath(), manifest.createdAt});
        } catch (const KelvoStoreError &) {
            // Not a backup of ours: left alone.
        }
    }
    std::stable_sort(backups.begin(), backups.end(),
                     [](const Backup &a, const Backup &b) { return a.createdAt > b.createdAt; });

    QStringList pruned;
    for (qsizetype i = std::max(keep, 0); i < backups.size(); ++i) {
        pruned.append(backups[i].path);
        // A backup that cannot be moved stays; it is reported all the same.
        [[maybe_unused]] const auto trashed = Trash::move(backups[i].path);
    }
    return pruned;
}
