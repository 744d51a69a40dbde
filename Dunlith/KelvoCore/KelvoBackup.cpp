/*
 * Makes a backup folder and later reads back the manifest that identifies it. An export fills a
 * hidden partial folder in a fixed order, database, extra files, manifest, and then publishes it
 * under its final name. The list of file names grows along the way and ends up in the manifest.
 * Reading relies on that order: a database without a manifest is taken for an interrupted export.
 * Failures leave as KelvoStoreError exceptions, while an extra file that can't be read is only
 * recorded in the result.
 */
#include "KelvoCore/KelvoBackup.h"

#include "Platform/AtomicFile.h"
#include "Platform/RegularFile.h"
#include "KelvoCore/FolderCreation.h"
#include "KelvoCore/KelvoStore.h"
#include "KelvoCore/PartialBackupFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

const QString appName = QStringLiteral("Kelvo AI");

// A JSON number that is a whole number within [minimum, maximum].
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 minimum, qint64 maximum)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Truncating 3.5 gives 3, so it is refused, while 3.0 passes. The schema version comes with
    // the limits of qint32, so 2147483648 is refused and the later narrowing loses nothing.
    if (std::trunc(number) != number || number < double(minimum) || number > double(maximum))
        return std::nullopt;
    return qint64(number);
}

std::optional<QStringList> stringList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        // One item of another type rejects the whole list; an empty array is still a valid, empty
        // list.
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

KelvoStoreError notABackup()
{
    return KelvoStoreError::invalid(
        QCoreApplication::translate("KelvoBackup", "This folder isn't a Kelvo AI backup."));
}

// Copies every existing extra file that can be read into `folder`; the names of the copies
// go to `names`, the files that could not be read to `leftOut`. Throws when a copy cannot
// be written.
void copyExtraFiles(const QStringList &extraFiles, const QString &folder, QStringList &names,
                    QList<KelvoBackup::LeftOut> &leftOut)
{
    for (const QString &path : extraFiles) {
        const auto bytes = RegularFile::read(path, {.maxBytes = KelvoBackup::maxExtraFileBytes});
        if (!bytes) {
            // An extra file that doesn't exist is skipped without a trace; any other read failure,
            // including a file above the size limit, is reported to the caller.
            if (bytes.error().reason() != FileError::Reason::missing)
                leftOut.append({path, bytes.error().description()});
            continue;
        }
        const QString name = QFileInfo(path).fileName();
        const QString copy = folder + QLatin1Char('/') + name;
        const auto failed = [&path](const QString &reason) {
            return KelvoStoreError::invalid(
                QCoreApplication::translate("KelvoBackup", "Couldn't copy “%1”: %2").arg(path, reason));
        };
        // Copies are stored flat under their bare names, so "a/layouts.json" and "b/layouts.json"
        // would collide. The list already holds the database's name, which keeps an extra file
        // from replacing the database copy. A collision ends the export instead of counting as
        // left out.
        if (names.contains(name))
            throw failed(QCoreApplication::translate("KelvoBackup", "The backup already holds a file of that name"));
        if (auto written = AtomicFile::write(copy, *bytes, {.newFileMode = AtomicFile::ownerOnly}); !written)
            throw failed(written.error().description());
        // Added only after the write succeeded, so the manifest lists no copy that failed.
        names.append(name);
    }
}

} // namespace

// The date loses its milliseconds here, so a manifest read back with fromJson() equals the
// original only if its date had none.
QByteArray KelvoBackup::Manifest::toJson() const
{
    QJsonObject json {
        {QStringLiteral("app"), app},
        {QStringLiteral("format"), format},
        {QStringLiteral("createdAt"), createdAt.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("schemaVersion"), schemaVersion},
        {QStringLiteral("projects"), projects},
        {QStringLiteral("memories"), memories},
        {QStringLiteral("sessions"), sessions},
        {QStringLiteral("files"), QJsonArray::fromStringList(files)},
    };
    if (automatic)
        json.insert(QStringLiteral("automatic"), true);
    // QJsonObject keeps its keys sorted.
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

std::optional<KelvoBackup::Manifest> KelvoBackup::Manifest::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
    constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

    const QJsonValue app = object.value(QStringLiteral("app"));
    const QJsonValue createdAtText = object.value(QStringLiteral("createdAt"));
    const QDateTime createdAt = QDateTime::fromString(createdAtText.toString(), Qt::ISODate);
    const auto format = wholeNumber(object.value(QStringLiteral("format")), int64Min, int64Max);
    const auto schemaVersion = wholeNumber(object.value(QStringLiteral("schemaVersion")),
                                           std::numeric_limits<qint32>::min(),
                                           std::numeric_limits<qint32>::max());
    const auto projects = wholeNumber(object.value(QStringLiteral("projects")), int64Min, int64Max);
    const auto memories = wholeNumber(object.value(QStringLiteral("memories")), int64Min, int64Max);
    const auto sessions = wholeNumber(object.value(QStringLiteral("sessions")), int64Min, int64Max);
    const auto files = stringList(object.value(QStringLiteral("files")));
    // Not part of the check below: a missing key, or one that isn't a boolean, reads as false,
    // which matches toJson() leaving the key out.
    const QJsonValue automatic = object.value(QStringLiteral("automatic"));
    if (!app.isString() || !createdAtText.isString() || !createdAt.isValid() || !format
        || !schemaVersion || !projects || !memories || !sessions || !files) {
        return std::nullopt;
    }
    return Manifest {
        .app = app.toString(),
        .format = *format,
        .createdAt = createdAt.toUTC(),
        .schemaVersion = qint32(*schemaVersion),
        .projects = *projects,
        .memories = *memories,
        .sessions = *sessions,
        .files = *files,
        .automatic = automatic.toBool(false),
    };
}

bool KelvoBackup::isPartial(const QString &folderName)
{
    // Both signs are needed: a name that contains the marker but has no leading dot counts as an
    // ordinary folder.
    return folderName.startsWith(QLatin1Char('.')) && folderName.contains(partialMarker);
}

KelvoBackup::Written KelvoBackup::exportBackup(KelvoStore &store, const QStringList &extraFiles,
                                               const QString &destination, const QString &name,
                                               const QDateTime &now, Origin origin,
                                               const std::function<void(Step)> &reached)
{
    const QString folderName = name + QLatin1Char('.') + folderExtension;
    const QString target = QDir::cleanPath(destination + QLatin1Char('/') + folderName);
    const QFileInfo targetInfo(target);
    // exists() follows links and is false for a link whose target is gone, so links are tested
    // separately. The check comes before any folder is created, so a refusal changes nothing on
    // the disk.
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        throw KelvoStoreError::invalid(
            QCoreApplication::translate("KelvoBackup", "“%1” already exists.").arg(folderName));
    }
    const QString parent = targetInfo.absolutePath();
    createFolders(parent);
    // Runs before this export makes its own partial folder, and needs the parent created just
    // above.
    PartialBackupFolder::removeAbandoned(parent);

    PartialBackupFolder partial(parent, name);
    const auto report = [&reached](Step step) {
        // The callback is empty by default, and calling an empty std::function would throw.
        if (reached)
            reached(step);
    };
    store.backup(partial.path() + QLatin1Char('/') + databaseFileName);
    report(Step::databaseCopied);
    Written written {.folder = target};
    // Starts with the database so that it comes first in the manifest and its name is taken before
    // the extra files are copied.
    QStringList files {databaseFileName};
    copyExtraFiles(extraFiles, partial.path(), files, written.leftOut);
    report(Step::extraFilesCopied);
    const KelvoStore::Counts counts = store.counts();
    const Manifest manifest {
        .app = appName,
        .format = 1,
        .createdAt = now,
        .schemaVersion = KelvoStore::schemaVersion,
        .projects = counts.projects,
        .memories = counts.nodes,
        .sessions = counts.sessions,
        .files = files,
        .automatic = origin == Origin::automatic,
    };
    // Has to stay after the database and the extra files: manifest() reads a missing manifest as a
    // sign that the export was cut short, and `files` is complete only now.
    if (auto saved = AtomicFile::write(partial.path() + QLatin1Char('/') + manifestFileName, manifest.toJson(),
                                       {.newFileMode = AtomicFile::ownerOnly});
        !saved) {
        throw KelvoStoreError::invalid(saved.error().description());
    }
    report(Step::manifestWritten);
    // The final name appears only here, so a failure in any step above leaves nothing under it.
    partial.publish(target);
    return written;
}

QString KelvoBackup::leftOutText(const QList<LeftOut> &leftOut)
{
    QStringList parts;
    // Shows the bare file name, not the path; an empty list gives an empty text.
    for (const LeftOut &file : leftOut)
        parts.append(QStringLiteral("%1 (%2)").arg(QFileInfo(file.path).fileName(), file.reason));
    return parts.join(QStringLiteral(", "));
}

KelvoBackup::Manifest KelvoBackup::manifest(const QString &folder)
{
    // Cleaning the path drops a trailing slash, after which fileName() would be empty and a
    // partial folder would go unnoticed. The name is tested before the manifest is read, because
    // an export stopped just before publishing already has a complete one.
    if (isPartial(QFileInfo(QDir::cleanPath(folder)).fileName())) {
        throw KelvoStoreError::invalid(QCoreApplication::translate(
            "KelvoBackup", "This backup was never finished: Kelvo AI stopped while it was being made, so it can't "
                           "be restored. Choose a backup whose name ends in .kelvobackup."));
    }
    // A backup folder is wherever the user keeps it; its manifest is only read.
    const auto bytes = RegularFile::read(folder + QLatin1Char('/') + manifestFileName,
                                         {.maxBytes = maxManifestBytes, .links = FileLinks::followAnywhere});
    // Only an absent manifest beside a database gets this message; one that exists but can't be
    // read falls through to the general error.
    if (!bytes && bytes.error().reason() == FileError::Reason::missing
        && QFileInfo::exists(folder + QLatin1Char('/') + databaseFileName)) {
        // The manifest is written last: an earlier version stopped while making the backup.
        throw KelvoStoreError::invalid(QCoreApplication::translate(
            "KelvoBackup", "This backup is incomplete: it has no manifest.json, which is written last, so it was "
                           "stopped while it was being made and can't be restored."));
    }
    if (!bytes)
        throw notABackup();
    const std::optional<Manifest> manifest = Manifest::fromJson(*bytes);
    // Well-formed JSON isn't enough: the manifest must also carry this application's name.
    if (!manifest || manifest->app != appName)
        throw notABackup();
    return *manifest;
}

QString KelvoBackup::defaultName(const QDateTime &time)
{
    // Date and time from one reading in the local zone; a point, since names hold no colon.
    const QDateTime local = time.toLocalTime();
    // The name is precise to the minute, so two backups in the same minute and destination get the
    // same one, and exportBackup() refuses the second.
    return QStringLiteral("Kelvo AI Backup ") + local.toString(QStringLiteral("yyyy-MM-dd HH.mm"));
}
