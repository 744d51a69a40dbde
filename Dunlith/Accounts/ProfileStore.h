#pragma once

#include "Accounts/Profile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

// Where the accounts file and every account's folders live:
//   <root>/profiles.json                           the accounts file
//   <root>/profiles/<UUID>/                        everything of one account
//   <root>/profiles/<UUID>/user-data/              its Claude Desktop data folder
//   <root>/profiles/<UUID>/claude-code/            its Claude Code configuration folder
//   <root>/profiles/<UUID>/claude-code-<name>.command  its terminal scripts
// The store creates only the root; the folders appear when something first writes there.
class ProfileStore
{
public:
    explicit ProfileStore(QString root);

    // A larger accounts file is unreadable: thousands of accounts take a few megabytes.
    static constexpr qint64 maxFileBytes = 16LL * 1024 * 1024;

    // <data home>/Dunlith.
    static QString defaultRoot();

    QString root() const { return m_root; }
    QString profilesFile() const;
    QString profileFolder(const QUuid &id) const;
    QString userDataFolder(const QUuid &id) const;
    QString claudeCodeFolder(const QUuid &id) const;

    // The accounts in file order; an empty list when there is no file. One bad element
    // fails the whole load. Throws ProfileStoreError.
    QList<Profile> load() const;
    // Replaces the accounts file in one step (root created when missing); on failure the
    // previous file stays as it was. Throws ProfileStoreError.
    void save(const QList<Profile> &profiles) const;

    // Reads any accounts file (a backed-up copy, for instance). Throws ProfileStoreError.
    static QList<Profile> read(const QString &path);
    // The accounts file's format: a JSON array, pretty-printed, keys sorted.
    static QList<Profile> decode(const QByteArray &json);
    static QByteArray encode(const QList<Profile> &profiles);

    friend bool operator==(const ProfileStore &, const ProfileStore &) = default;

private:
    QString m_root;
};
