#pragma once

#include "Accounts/Profile.h"
#include "Accounts/ProfileStore.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// A Claude Code account as the pages list it: the default account (Claude Code's own
// configuration, id "") or an account profile with its own configuration folder.
// Equal, and hashed alike, only when all three fields are.
struct ClaudeCodeAccount
{
    // "" for the default account, else the profile's upper-case UUID.
    QString id;
    QString name;
    // The account's CLAUDE_CONFIG_DIR; nothing for the default account.
    std::optional<QString> configDirectory;

    bool isDefault() const { return !configDirectory.has_value(); }

    // The default account first, then one account per profile in the given order,
    // whatever its provider. Nothing is created or looked at on disk.
    static QList<ClaudeCodeAccount> all(const QList<Profile> &profiles, const ProfileStore &store);

    // The earlier account of `accounts` that `account` is an alias of, by the sign-in
    // addresses in `emails` (account id to address): the same address, or, for an
    // account without an address, a name that holds an earlier account's address or the
    // part before its "@" as a word. The default account is never an alias.
    static std::optional<ClaudeCodeAccount> duplicate(const ClaudeCodeAccount &account,
                                                      const QList<ClaudeCodeAccount> &accounts,
                                                      const QMap<QString, QString> &emails);

    friend bool operator==(const ClaudeCodeAccount &, const ClaudeCodeAccount &) = default;
};

size_t qHash(const ClaudeCodeAccount &account, size_t seed = 0);
