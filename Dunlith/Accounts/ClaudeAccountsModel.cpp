/*
 * Keeps sign-in status and usage limits by account id and answers questions about them from
 * memory. A refresh walks its list as a chain: refreshNext() reads one account's status,
 * finishAccount() stores it, fetches limits if the account is signed in, and calls refreshNext()
 * again until the list is used up. The steps share a Run, while m_refreshing keeps a second chain
 * from starting. rows(), available() and displayName() start no request, so they reflect whatever
 * the last refresh has stored so far.
 */
#include "Accounts/ClaudeAccountsModel.h"

#include "Platform/AppPaths.h"
#include "Platform/QueuedResult.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeCode/ClaudeUsageService.h"
#include "Base/KelvoError.h"
#include "Platform/Terminal.h"

#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent>

// State of one refresh, held by shared pointer because the pending continuations carry it from
// step to step after refresh() has returned.
struct ClaudeAccountsModel::Run
{
    QList<ClaudeCodeAccount> accounts;
    // Index of the account to take next; when it equals the list's size the refresh is over.
    qsizetype next = 0;
    QPromise<void> done;
};

ClaudeAccountsModel::ClaudeAccountsModel(QObject *parent)
    : ClaudeAccountsModel(Services {}, parent)
{
}

ClaudeAccountsModel::ClaudeAccountsModel(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // Services are filled in one by one, so a caller may replace a single one and keep the real
    // behaviour of the others.
    if (!m_services.readStatus) {
        m_services.readStatus = [](const std::optional<QString> &configDirectory) {
            // The folder is captured by value because the worker can still be running after the
            // caller's reference has gone.
            return QtConcurrent::run([configDirectory] {
                return configDirectory ? ClaudeCodeCLI::status(*configDirectory) : ClaudeCodeCLI::defaultStatus();
            });
        };
    }
    if (!m_services.fetchUsage) {
        // Parented to the model, which keeps the pointer captured below valid for as long as the
        // model can call it.
        auto *service = new ClaudeUsageService(ClaudeUsageService::defaultBaseAddress(), {}, this);
        m_services.fetchUsage = [service](const std::optional<QString> &configDirectory) {
            return service->fetch(configDirectory);
        };
    }
    if (!m_services.now)
        m_services.now = &QDateTime::currentDateTimeUtc;
    if (!m_services.openScript)
        m_services.openScript = [](const QString &scriptPath) { Terminal::openScript(scriptPath); };
}

ClaudeAccountsModel::~ClaudeAccountsModel() = default;

QMap<QString, QString> ClaudeAccountsModel::emails() const
{
    QMap<QString, QString> emails;
    for (auto entry = m_status.cbegin(); entry != m_status.cend(); ++entry) {
        if (entry->loggedIn && entry->email)
            emails.insert(entry.key(), *entry->email);
    }
    return emails;
}

QFuture<void> ClaudeAccountsModel::refresh(const QList<ClaudeCodeAccount> &accounts, Refresh when)
{
    // The second caller's list is dropped, not queued, and its finished future says nothing about
    // the refresh still under way.
    if (m_refreshing)
        return QtFuture::makeReadyFuture();
    // The age counts from the end of the last refresh: at exactly 60000 ms the call is still
    // skipped, at 60001 ms it runs. Before the first refresh m_checkedAt is empty and nothing is
    // skipped.
    if (when == Refresh::ifStale && m_checkedAt && m_checkedAt->msecsTo(m_services.now()) <= refreshIntervalMs)
        return QtFuture::makeReadyFuture();
    // Set before the first step, because an empty list runs through to the end inside
    // refreshNext() and must find the flag on to clear it.
    setRefreshing(true);
    auto run = std::make_shared<Run>();
    run->accounts = accounts;
    run->done.start();
    QFuture<void> future = run->done.future();
    refreshNext(run);
    return future;
}

void ClaudeAccountsModel::refreshNext(const std::shared_ptr<Run> &run)
{
    if (run->next == run->accounts.size()) {
        // The flag and the time are settled before the promise finishes, so code waiting on the
        // future sees an idle model with a fresh check time.
        setRefreshing(false);
        m_checkedAt = m_services.now();
        run->done.finish();
        return;
    }
    // A copy, since the continuations use the account later; the index moves on here, so each
    // account is visited once however its reading ends.
    const ClaudeCodeAccount account = run->accounts.at(run->next++);
    // The tool would create a missing folder; an account that was never used has none.
    if (account.configDirectory && !QFileInfo::exists(*account.configDirectory)) {
        finishAccount(run, account, std::nullopt);
        return;
    }
    const QFuture<ClaudeCodeStatus> reading = m_services.readStatus(account.configDirectory);
    // Taking the future instead of its value lets the continuation run for a failed read too;
    // otherwise the chain would stop and the refresh would never end.
    handedTo(this, reading).then([this, run, account](QFuture<ClaudeCodeStatus> read) {
        std::optional<ClaudeCodeStatus> status;
        try {
            status = read.result();
        } catch (...) {
            // A failed read leaves the account without a status.
        }
        finishAccount(run, account, status);
    });
}

void ClaudeAccountsModel::finishAccount(const std::shared_ptr<Run> &run, const ClaudeCodeAccount &account,
                                        const std::optional<ClaudeCodeStatus> &status)
{
    setStatus(account.id, status);
    // Limits from an earlier sign-in are dropped here, so usage() holds no entry for an account
    // that is signed out or could not be read.
    if (!status || !status->loggedIn) {
        setUsage(account.id, std::nullopt);
        refreshNext(run);
        return;
    }
    const QFuture<ClaudeUsage> fetching = m_services.fetchUsage(account.configDirectory);
    handedTo(this, fetching).then([this, run, account](QFuture<ClaudeUsage> fetched) {
        std::optional<ClaudeUsageResult> result;
        try {
            result = fetched.result();
        } catch (const ClaudeUsageError &error) {
            // Caught separately so that the error keeps its own kind; other exceptions are stored
            // as transportFailed with their text.
            result = error;
        } catch (const std::exception &error) {
            result = ClaudeUsageError(ClaudeUsageError::Kind::transportFailed, errorText(error));
        }
        setUsage(account.id, result);
        // The next account starts only after this one's limits are stored, which keeps the
        // requests strictly one at a time.
        refreshNext(run);
    });
}

void ClaudeAccountsModel::setStatus(const QString &id, const std::optional<ClaudeCodeStatus> &status)
{
    const auto found = m_status.constFind(id);
    // No status removes the entry. The signal is sent only when the map really changes, so
    // refreshing with the same answers stays silent.
    if (!status) {
        if (found == m_status.constEnd())
            return;
        m_status.remove(id);
    } else {
        if (found != m_status.constEnd() && *found == *status)
            return;
        m_status.insert(id, *status);
    }
    emit statusChanged();
}

void ClaudeAccountsModel::setUsage(const QString &id, const std::optional<ClaudeUsageResult> &result)
{
    const auto found = m_usage.constFind(id);
    if (!result) {
        if (found == m_usage.constEnd())
            return;
        m_usage.remove(id);
    } else {
        // An equal result returns early, so listeners are not told about limits that did not move.
        if (found != m_usage.constEnd() && *found == *result)
            return;
        m_usage.insert(id, *result);
    }
    emit usageChanged();
}

void ClaudeAccountsModel::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged(refreshing);
}

QList<ClaudeAccountRow> ClaudeAccountsModel::rows(const QList<ClaudeCodeAccount> &accounts) const
{
    const QMap<QString, QString> addresses = emails();
    QMap<QString, QStringList> aliases;
    QList<bool> merged(accounts.size(), false);
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        // The match is the first account in the list with that address, so it is not an alias
        // itself and the names collected under its id reach a row. For example, if accounts 2 and
        // 3 both share account 1's address, the result is one row for account 1 with two aliases.
        if (const auto original = ClaudeCodeAccount::duplicate(accounts.at(i), accounts, addresses)) {
            aliases[original->id].append(accounts.at(i).name);
            merged[i] = true;
        }
    }
    QList<ClaudeAccountRow> rows;
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (!merged.at(i))
            rows.append({accounts.at(i), aliases.value(accounts.at(i).id)});
    }
    return rows;
}

std::optional<ClaudeUsage> ClaudeAccountsModel::limits(const ClaudeCodeAccount &account) const
{
    const auto found = m_usage.constFind(account.id);
    // A stored error counts as no limits, the same as an account that was never asked.
    if (found == m_usage.constEnd() || !std::holds_alternative<ClaudeUsage>(*found))
        return std::nullopt;
    return std::get<ClaudeUsage>(*found);
}

std::optional<ClaudeCodeAccount> ClaudeAccountsModel::available(const QList<ClaudeCodeAccount> &accounts,
                                                                const ClaudeCodeAccount &except) const
{
    // Going through rows() leaves aliases out, as they would spend the same login's limits; the
    // first match in list order wins.
    for (const ClaudeAccountRow &row : rows(accounts)) {
        const ClaudeCodeAccount &account = row.account;
        if (account.id == except.id || !m_status.value(account.id).loggedIn)
            continue;
        const auto usage = limits(account);
        if (!usage || !usage->isLimited())
            return account;
    }
    return std::nullopt;
}

QString ClaudeAccountsModel::displayName(const ClaudeCodeAccount &account) const
{
    const auto found = m_status.constFind(account.id);
    // Unlike emails(), this does not ask for loggedIn: an address in the stored status is shown
    // even when the account is signed out.
    if (found != m_status.constEnd() && found->email)
        return *found->email;
    return account.name;
}

void ClaudeAccountsModel::signIn(const ClaudeCodeAccount &account)
{
    const QString script = account.configDirectory
                               ? ClaudeCodeCLI::terminalScript(*account.configDirectory,
                                                               {QStringLiteral("auth"), QStringLiteral("login")},
                                                               AppPaths::home(), QStringLiteral("login"))
                               : ClaudeCodeCLI::defaultLoginScript(AppPaths::motionWorkspaceRoot());
    m_services.openScript(script);
}
