/*
 * Builds the list of Claude Code accounts and finds those that are the same login under another
 * name. Matching prefers known sign-in addresses and falls back to the words of the account's
 * name, both compared in lower case.
 */
#include "Accounts/ClaudeCodeAccount.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QSet>

#include <algorithm>

namespace {

// The name in lower case, cut at white space and at ( ) [ ] , ; and the middle dot.
QSet<QString> nameWords(const QString &name)
{
    // "Team (ops@host)" gives "team" and "ops@host": the @ does not separate, so a whole address
    // stays one word.
    QSet<QString> words;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty())
            words.insert(word);
        word.clear();
    };
    for (const QChar c : name.toLower()) {
        static const QString separators = QStringLiteral("()[],;\u00B7");
        if (c.isSpace() || separators.contains(c))
            flush();
        else
            word.append(c);
    }
    // The last word has no separator after it and would be lost without this.
    flush();
    return words;
}

QString localPart(const QString &address)
{
    // "ops@host" gives "ops"; an empty address gives an empty string, which matches no word
    // because empty words are not stored.
    const QStringList pieces = address.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return pieces.value(0);
}

} // namespace

QList<ClaudeCodeAccount> ClaudeCodeAccount::all(const QList<Profile> &profiles, const ProfileStore &store)
{
    QList<ClaudeCodeAccount> accounts {
        {QString(), QCoreApplication::translate("ClaudeCodeAccount", "Default account"), std::nullopt}};
    for (const Profile &profile : profiles)
        accounts.append({profile.idString(), profile.name, store.claudeCodeFolder(profile.id)});
    return accounts;
}

std::optional<ClaudeCodeAccount> ClaudeCodeAccount::duplicate(const ClaudeCodeAccount &account,
                                                              const QList<ClaudeCodeAccount> &accounts,
                                                              const QMap<QString, QString> &emails)
{
    if (account.isDefault())
        return std::nullopt;
    const QSet<QString> words = nameWords(account.name);
    const auto ownEmail = emails.constFind(account.id);
    // Only accounts before this position are compared, so of two with the same address the later
    // one is the alias and they can't point at each other.
    const auto position = std::find_if(accounts.begin(), accounts.end(),
                                       [&](const ClaudeCodeAccount &other) { return other.id == account.id; });
    for (auto earlier = accounts.begin(); earlier != position; ++earlier) {
        const QString address = emails.value(earlier->id).toLower();
        if (address.isEmpty())
            continue;
        // A known address decides alone. An account named "ops" with an address of its own is not
        // matched to ops@host by name; without one, it is.
        const bool matches = ownEmail != emails.constEnd()
                                 ? ownEmail->toLower() == address
                                 : words.contains(address) || words.contains(localPart(address));
        if (matches)
            return *earlier;
    }
    return std::nullopt;
}

size_t qHash(const ClaudeCodeAccount &account, size_t seed)
{
    // The has_value() flag separates a missing folder from an empty one, which value_or() alone
    // would hash alike.
    return qHashMulti(seed, account.id, account.name, account.configDirectory.value_or(QString()),
                      account.configDirectory.has_value());
}
