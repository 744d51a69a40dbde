#pragma once

#include <QByteArray>
#include <QList>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class KelvoStore;

// Backup folders "<name>.kelvobackup": a copy of the memory database ("memory.sqlite"),
// copies of a few application files, and "manifest.json", written last, that identifies
// the folder and says what it holds. A backup is made under a hidden name of its own
// (".<name>.kelvobackup-partial-<random>") and takes its name only once it is whole and on
// the disk: whatever stops the program meanwhile, no half backup bears a backup's name.
class KelvoBackup
{
public:
    KelvoBackup() = delete;

    static constexpr QLatin1StringView folderExtension {"kelvobackup"};
    static constexpr QLatin1StringView databaseFileName {"memory.sqlite"};
    static constexpr QLatin1StringView manifestFileName {"manifest.json"};

    struct Manifest
    {
        // "Kelvo AI" for a backup of this application.
        QString app {};
        qint64 format = 1;
        QDateTime createdAt {};
        qint32 schemaVersion = 0;
        qint64 projects = 0;
        // Memories that are not archived.
        qint64 memories = 0;
        qint64 sessions = 0;
        // "memory.sqlite", then the copied extra files.
        QStringList files {};
        // Written by the automatic backups, whose rotation touches no other backup.
        // Stored as the key "automatic" only when true; readers that do not know it skip it.
        bool automatic = false;

        // Pretty-printed JSON, keys sorted, the date as ISO 8601 UTC in whole seconds.
        QByteArray toJson() const;
        // Nothing unless every key is present with its type; unknown keys are ignored.
        static std::optional<Manifest> fromJson(const QByteArray &json);
        bool operator==(const Manifest &) const = default;
    };

    // Who asked for a backup: the automatic ones are marked in their manifest.
    enum class Origin { user, automatic };

    // An extra file that exists but could not be read, and why.
    struct LeftOut
    {
        QString path;
        QString reason;
        bool operator==(const LeftOut &) const = default;
    };

    struct Written
    {
        QString folder;
        // Extra files left out of the backup; the memory is in it all the same.
        QList<LeftOut> leftOut {};
    };

    // Where a backup is made before it takes its name.
    static constexpr QLatin1StringView partialMarker {".kelvobackup-partial-"};
    // Whether a folder's name is that of a backup still being made, or never finished.
    static bool isPartial(const QString &folderName);

    // The moments of an export, in order, for tests that stop it there.
    enum class Step { databaseCopied, extraFilesCopied, manifestWritten };

    // Larger extra files are left out as unreadable.
    static constexpr qint64 maxExtraFileBytes = 64LL * 1024 * 1024;
    static constexpr qint64 maxManifestBytes = 1024 * 1024;

    // Writes the backup folder `<destination>/<name>.kelvobackup`: the database copy, a
    // copy of each extra file that exists (under its own name), then the manifest dated
    // `now`, all for the user alone (folder 0700, files 0600). An extra file that cannot be
    // read (a folder, a FIFO, no permission...) is left out and named in the result: the
    // memory is always backed up. The backup is written under its partial name, synced to
    // the disk, renamed, and the destination synced; partial backups that an export stopped
    // for good left in the destination (their program gone) are removed first. Throws
    // KelvoStoreError: invalid "“<folder>” already exists." when anything is at that path
    // (nothing changed); the folder's creation error; any later failure removes what was
    // written before it is thrown. `reached`, for tests, is told each step as it is done.
    static Written exportBackup(KelvoStore &store, const QStringList &extraFiles,
                                const QString &destination, const QString &name,
                                const QDateTime &now, Origin origin = Origin::user,
                                const std::function<void(Step)> &reached = {});
    // "layouts.json (Permission denied), profiles.json (Not a regular file)".
    static QString leftOutText(const QList<LeftOut> &leftOut);

    // The manifest of a backup folder. Throws KelvoStoreError::invalid saying why it cannot
    // be restored: a backup that was never finished (its partial name, or a memory copy
    // without a manifest), else "This folder isn't a Kelvo AI backup." when the manifest is
    // missing, unreadable, incomplete or of another app.
    static Manifest manifest(const QString &folder);

    // "Kelvo AI Backup 2026-12-16 04.10": date and time of `time` in the local zone.
    static QString defaultName(const QDateTime &time);
};
