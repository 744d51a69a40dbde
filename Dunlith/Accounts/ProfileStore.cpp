/*
 * Turns account ids into paths below one root folder and moves the list of accounts between memory
 * and its JSON file. The path methods only build strings and touch no disk. Loading and reading a
 * copy share the same decoding and differ in how they treat a missing file. Nothing is cached, so
 * each load reads the file again, and file errors are rethrown as ProfileStoreError.
 */
#include "Accounts/ProfileStore.h"

#include "Platform/Folders.h"
#include "Platform/AppPaths.h"
#include "Platform/AtomicFile.h"
#include "Platform/RegularFile.h"
#include "Accounts/ProfileStoreError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

ProfileStore::ProfileStore(QString root) : m_root(std::move(root)) {}

QString ProfileStore::defaultRoot() { return AppPaths::dunlithDataFolder(); }

QString ProfileStore::profilesFile() const { return m_root + QStringLiteral("/profiles.json"); }

QString ProfileStore::profileFolder(const QUuid &id) const
{
    // The upper-case form is part of the layout on disk: an id ending in 9abc gives a folder
    // ending in 9ABC, and on a case-sensitive file system another spelling would miss the existing
    // folder.
    return m_root + QStringLiteral("/profiles/") + id.toString(QUuid::WithoutBraces).toUpper();
}

QString ProfileStore::userDataFolder(const QUuid &id) const
{
    return profileFolder(id) + QStringLiteral("/user-data");
}

QString ProfileStore::claudeCodeFolder(const QUuid &id) const
{
    return profileFolder(id) + QStringLiteral("/claude-code");
}

QList<Profile> ProfileStore::load() const
{
    const auto bytes = RegularFile::read(profilesFile(), {.maxBytes = maxFileBytes});
    // Just a missing file counts as no accounts. Were other failures to return an empty list too,
    // a later save could replace accounts that merely could not be read.
    if (!bytes && bytes.error().reason() == FileError::Reason::missing)
        return {};
    if (!bytes)
        throw ProfileStoreError(bytes.error().description());
    return decode(*bytes);
}

void ProfileStore::save(const QList<Profile> &profiles) const
{
    if (auto created = Folders::create(m_root, FolderAccess::ownerOnly); !created)
        throw ProfileStoreError(created.error().description());
    if (auto written = AtomicFile::write(profilesFile(), encode(profiles), {.newFileMode = AtomicFile::ownerOnly});
        !written)
        throw ProfileStoreError(written.error().description());
}

QList<Profile> ProfileStore::read(const QString &path)
{
    const auto bytes = RegularFile::read(path, {.maxBytes = maxFileBytes});
    // Here a missing file is an error as well, since the caller named it.
    if (!bytes)
        throw ProfileStoreError(bytes.error().description());
    return decode(*bytes);
}

QList<Profile> ProfileStore::decode(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // An empty file ends here too, as it is not valid JSON; an empty list has to be written as [].
    if (parseError.error != QJsonParseError::NoError)
        throw ProfileStoreError(QCoreApplication::translate("ProfileStore", "profiles.json is not valid JSON: %1 (at byte %2)")
                                    .arg(parseError.errorString())
                                    .arg(parseError.offset));
    if (!document.isArray())
        throw ProfileStoreError(QCoreApplication::translate("ProfileStore", "profiles.json does not hold a list of accounts."));
    QList<Profile> profiles;
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array)
        profiles.append(Profile::fromJson(element));
    return profiles;
}

QByteArray ProfileStore::encode(const QList<Profile> &profiles)
{
    QJsonArray array;
    for (const Profile &profile : profiles)
        array.append(profile.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
