#pragma once

#include "Accounts/ClaudeCodeAccount.h"
#include "ClaudeCode/ClaudeCodeStatus.h"
#include "ClaudeCode/ClaudeUsage.h"
#include "ClaudeCode/ClaudeUsageError.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class ClaudeUsageService;

// The limits of an account's last limits request, or why there are none.
using ClaudeUsageResult = std::variant<ClaudeUsage, ClaudeUsageError>;

// One row of the account lists: an account with the names of the accounts that are the
// same Claude login (its aliases).
struct ClaudeAccountRow
{
    ClaudeCodeAccount account;
    QStringList aliases;

    friend bool operator==(const ClaudeAccountRow &, const ClaudeAccountRow &) = default;
};

// Sign-in status and usage limits of the Claude Code accounts, refreshed on request and
// kept for the run (nothing is saved). Lives on the main thread; the `claude` runs and
// the limits requests happen off it, one account after the other.
class ClaudeAccountsModel : public QObject
{
    Q_OBJECT

public:
    // Seams for tests; an empty member takes the real behaviour.
    struct Services
    {
        // The `claude auth status` of an account folder (nothing: the default account).
        std::function<QFuture<ClaudeCodeStatus>(const std::optional<QString> &configDirectory)> readStatus;
        // The limits of a signed-in account; fails with ClaudeUsageError.
        std::function<QFuture<ClaudeUsage>(const std::optional<QString> &configDirectory)> fetchUsage;
        std::function<QDateTime()> now;
        // Opens a sign-in script in a terminal.
        std::function<void(const QString &scriptPath)> openScript;
    };

    // A refresh sooner than this after the previous one is skipped unless forced.
    static constexpr qint64 refreshIntervalMs = 60 * 1000;

    explicit ClaudeAccountsModel(QObject *parent = nullptr);
    explicit ClaudeAccountsModel(Services services, QObject *parent = nullptr);
    ~ClaudeAccountsModel() override;

    // By account id: the last status read. No entry: not known.
    const QMap<QString, ClaudeCodeStatus> &status() const { return m_status; }
    // By account id, only for accounts signed in at the last refresh.
    const QMap<QString, ClaudeUsageResult> &usage() const { return m_usage; }
    bool refreshing() const { return m_refreshing; }
    // By account id: the address of each signed-in account with a known address.
    QMap<QString, QString> emails() const;

    enum class Refresh { ifStale, force };
    // Reads status and limits of the accounts, one after the other. Returns at once
    // (with a finished future) while another refresh runs, and, unless forced, within
    // a minute of the end of the previous one. Never fails.
    QFuture<void> refresh(const QList<ClaudeCodeAccount> &accounts, Refresh when = Refresh::ifStale);

    // The accounts without the aliases, each with the names of its aliases.
    QList<ClaudeAccountRow> rows(const QList<ClaudeCodeAccount> &accounts) const;
    // The account's limits when its last limits request succeeded.
    std::optional<ClaudeUsage> limits(const ClaudeCodeAccount &account) const;
    // Another signed-in account, not an alias, whose limits are not used up (unknown or
    // failed limits count as available), to take over a run from `except`.
    std::optional<ClaudeCodeAccount> available(const QList<ClaudeCodeAccount> &accounts,
                                               const ClaudeCodeAccount &except) const;
    // The sign-in address when known, otherwise the account's name.
    QString displayName(const ClaudeCodeAccount &account) const;

    // Writes the account's sign-in script and opens it in a terminal. Throws
    // ClaudeCodeCLIError when the script cannot be written; nothing is opened then.
    void signIn(const ClaudeCodeAccount &account);

signals:
    void statusChanged();
    void usageChanged();
    void refreshingChanged(bool refreshing);

private:
    struct Run;

    void refreshNext(const std::shared_ptr<Run> &run);
    void finishAccount(const std::shared_ptr<Run> &run, const ClaudeCodeAccount &account,
                       const std::optional<ClaudeCodeStatus> &status);
    void setStatus(const QString &id, const std::optional<ClaudeCodeStatus> &status);
    void setUsage(const QString &id, const std::optional<ClaudeUsageResult> &result);
    void setRefreshing(bool refreshing);

    Services m_services;
    QMap<QString, ClaudeCodeStatus> m_status;
    QMap<QString, ClaudeUsageResult> m_usage;
    bool m_refreshing = false;
    std::optional<QDateTime> m_checkedAt;
};
