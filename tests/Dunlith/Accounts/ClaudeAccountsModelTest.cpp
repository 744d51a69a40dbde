#include "Accounts/ClaudeAccountsModel.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeCode/ClaudeCodeCLIError.h"
#include "ClaudeCode/ClaudeUsageService.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "LoopbackHttpServer/LoopbackHttpServer.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include "Platform/AppPaths.h"

#include <QDir>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;
using Refresh = ClaudeAccountsModel::Refresh;

namespace {

// Tests move the clock forward from this fixed time, so the results do not depend on when they
// run.
const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

ClaudeCodeStatus signedIn(const QString &email) { return {true, QStringLiteral("claude.ai"), email, {}, {}}; }
// Usage is a share of the limit, so 1.0 means used up. The second window is left empty, and one
// full window is enough to rule an account out.
ClaudeUsage usedUp() { return {ClaudeUsage::Window {1.0, {}}, std::nullopt}; }
ClaudeUsage halfUsed() { return {ClaudeUsage::Window {0.5, {}}, ClaudeUsage::Window {0.2, {}}}; }

// A model whose `claude` runs and limits requests answer from tables, by account folder
// ("" for the default account).
struct Harness
{
    TestHome home;
    QDateTime clock = t0;
    QMap<QString, ClaudeCodeStatus> statuses;  // no entry: the run fails
    QMap<QString, ClaudeUsageResult> limits;   // no entry: Not connected
    // A read is recorded before its answer is chosen, so failed and waiting reads count too.
    QStringList statusReads, usageReads, opened;
    std::shared_ptr<QPromise<ClaudeCodeStatus>> held; // set: status reads wait for it
    // Must stay the last member. Its services capture this and use the members above, which
    // therefore have to exist before the model and outlive it. For the same reason a Harness must
    // not be copied or moved.
    ClaudeAccountsModel model {services()};

    ClaudeAccountsModel::Services services()
    {
        ClaudeAccountsModel::Services s;
        s.readStatus = [this](const std::optional<QString> &folder) {
            // The default account has no folder and is looked up under the empty string.
            const QString key = folder.value_or(QString());
            statusReads.append(key);
            // While a promise is set the tables are not consulted, so a test can keep a refresh
            // open for as long as it needs.
            if (held)
                return held->future();
            if (!statuses.contains(key))
                return QtFuture::makeExceptionalFuture<ClaudeCodeStatus>(
                    ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::failed, QStringLiteral("boom")));
            return QtFuture::makeReadyFuture(statuses.value(key));
        };
        s.fetchUsage = [this](const std::optional<QString> &folder) {
            const QString key = folder.value_or(QString());
            usageReads.append(key);
            const ClaudeUsageResult result = limits.value(key, ClaudeUsageError::signedOut());
            // An error in the table is handed out as a failed future, not as a value. The model
            // has to catch it and store it as the account's result.
            if (const auto *error = std::get_if<ClaudeUsageError>(&result))
                return QtFuture::makeExceptionalFuture<ClaudeUsage>(*error);
            return QtFuture::makeReadyFuture(std::get<ClaudeUsage>(result));
        };
        s.now = [this] { return clock; };
        s.openScript = [this](const QString &script) { opened.append(script); };
        return s;
    }

    // An account whose configuration folder exists.
    ClaudeCodeAccount account(const QString &name, bool withFolder = true)
    {
        const QString folder = home.path() + "/profiles/" + name + "/claude-code";
        if (withFolder)
            QDir().mkpath(folder);
        return {name.toUpper(), name, folder};
    }
    static ClaudeCodeAccount defaultAccount() { return {QString(), QStringLiteral("Default account"), std::nullopt}; }
    static QString key(const ClaudeCodeAccount &account) { return account.configDirectory.value_or(QString()); }

    // Runs the event loop until the refresh is done. The result is false if that takes more than
    // 30 seconds, so callers assert it before reading the model.
    bool refresh(const QList<ClaudeCodeAccount> &accounts, Refresh when = Refresh::ifStale)
    {
        QFuture<void> done = model.refresh(accounts, when);
        return QTest::qWaitFor([&] { return done.isFinished(); }, 30000);
    }
};

// Writes a row as its main account, followed by "=" and the aliases joined with "+", such as
// "Default account=Work+Other".
QStringList names(const QList<ClaudeAccountRow> &rows)
{
    QStringList result;
    for (const ClaudeAccountRow &row : rows)
        result.append(row.account.name + (row.aliases.isEmpty() ? QString() : "=" + row.aliases.join("+")));
    return result;
}

} // namespace

TEST(ClaudeCodeAccount, ListsTheDefaultAccountThenEveryProfile)
{
    const ProfileStore store(QStringLiteral("/data/Dunlith"));
    const auto defaultOnly = ClaudeCodeAccount::all({}, store);
    ASSERT_EQ(defaultOnly.size(), 1);
    EXPECT_EQ(defaultOnly.first(), (ClaudeCodeAccount {QString(), "Default account", std::nullopt}));

    Profile desktop;
    desktop.id = QUuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    desktop.name = QStringLiteral("Work");
    // Copied from the desktop profile and then given another id, name and provider, so the two
    // differ in just these.
    Profile code = desktop;
    code.id = QUuid(QStringLiteral("{7c9e6679-7425-40de-944b-e07fc1f90ae7}"));
    code.name = QStringLiteral("Side");
    code.provider = AIProvider::claudeCode;
    // Profiles of either provider are listed, and the desktop one gets a claude-code folder too.
    // With the default account in front, two profiles make three accounts.
    const auto accounts = ClaudeCodeAccount::all({desktop, code}, store);
    ASSERT_EQ(accounts.size(), 3);
    EXPECT_EQ(accounts.at(1), (ClaudeCodeAccount {"0F8FAD5B-D9CB-469F-A165-70867728950E", "Work",
                                                   "/data/Dunlith/profiles/0F8FAD5B-D9CB-469F-A165-70867728950E/claude-code"}));
    EXPECT_EQ(accounts.at(2).name, "Side");
    EXPECT_FALSE(QFileInfo::exists("/data/Dunlith")) << "nothing is created";
}

TEST(ClaudeAccountsModel, MergesAccountsOfOneLoginIntoRows)
{
    const struct
    {
        const char *what;
        // name -> status; "Default account" is the default account, listed first.
        QList<std::pair<QString, std::optional<ClaudeCodeStatus>>> accounts;
        QStringList rows;
    } cases[] = {
        {"same address in other letter case",
         {{"Default account", signedIn("Ann@Example.com")}, {"Work", signedIn("ann@example.COM")}},
         {"Default account=Work"}},
        {"signed-out name holding the local part as a word",
         {{"Default account", signedIn("ann@example.com")}, {"ann (backup)", std::nullopt}, {"Anna", std::nullopt}},
         {"Default account=ann (backup)", "Anna"}},
        {"words split at the listed separators",
         {{"Default account", signedIn("ann@example.com")}, {"Team\u00B7Ann;[x]", std::nullopt}},
         {"Default account=Team\u00B7Ann;[x]"}},
        {"a signed-in account is matched by its own address only",
         {{"Default account", signedIn("ann@example.com")}, {"ann", signedIn("bob@example.com")}},
         {"Default account", "ann"}},
        {"two profiles of one login, default signed out",
         {{"Default account", ClaudeCodeStatus {}}, {"First", signedIn("x@y.com")}, {"Second", signedIn("X@y.com")}},
         {"Default account", "First=Second"}},
        {"a name that is the whole address",
         {{"Default account", signedIn("ann@example.com")}, {"Ann@Example.com", ClaudeCodeStatus {}}},
         {"Default account=Ann@Example.com"}},
        {"an address of a signed-out status does not count",
         {{"Default account", ClaudeCodeStatus {false, {}, QStringLiteral("ann@example.com"), {}, {}}}, {"ann", std::nullopt}},
         {"Default account", "ann"}},
        {"the default account is never an alias",
         {{"Default account", signedIn("ann@example.com")}, {"Work", signedIn("ann@example.com")}, {"Other", signedIn("ann@example.com")}},
         {"Default account=Work+Other"}},
    };
    for (const auto &c : cases) {
        // A new model for each case, because the one-minute guard would skip a second unforced
        // refresh at the same clock time.
        Harness h;
        QList<ClaudeCodeAccount> accounts;
        for (const auto &[name, status] : c.accounts) {
            // An account without a status gets no table entry, so its status read fails. This
            // differs from a status that says signed out.
            const ClaudeCodeAccount account = name == "Default account" ? Harness::defaultAccount() : h.account(name);
            if (status)
                h.statuses.insert(Harness::key(account), *status);
            accounts.append(account);
        }
        ASSERT_TRUE(h.refresh(accounts)) << c.what;
        EXPECT_EQ(names(h.model.rows(accounts)), c.rows) << c.what;
    }
}

TEST(ClaudeAccountsModel, OffersAnotherSignedInAccountWithLimitsLeft)
{
    Harness h;
    const ClaudeCodeAccount main = Harness::defaultAccount();
    const ClaudeCodeAccount alias = h.account("alias"), signedOut = h.account("out"), limitedWeek = h.account("week"),
                            failed = h.account("failed"), free = h.account("free");
    // The alias has the default account's address in other letter case, so the two are one login.
    h.statuses = {{"", signedIn("a@x.com")},
                  {Harness::key(alias), signedIn("A@x.com")},
                  {Harness::key(signedOut), ClaudeCodeStatus {}},
                  {Harness::key(limitedWeek), signedIn("w@x.com")},
                  {Harness::key(failed), signedIn("f@x.com")},
                  {Harness::key(free), signedIn("z@x.com")}};
    // The alias has half its limits left, so only the shared login can rule it out. The "week"
    // account is low in its first window, at 0.1, but over the limit in the second, at 1.2.
    h.limits = {{"", usedUp()},
                {Harness::key(alias), halfUsed()},
                {Harness::key(limitedWeek), ClaudeUsage {ClaudeUsage::Window {0.1, {}}, ClaudeUsage::Window {1.2, {}}}},
                {Harness::key(failed), ClaudeUsageError::failed(500)},
                {Harness::key(free), halfUsed()}};
    const QList<ClaudeCodeAccount> accounts {main, alias, signedOut, limitedWeek, failed, free};
    ASSERT_TRUE(h.refresh(accounts));

    EXPECT_EQ(h.model.available(accounts, main), failed) << "aliases and used-up accounts are skipped; failed limits count as free";
    // With "failed" excepted the search goes on down the list to "free", the next account that
    // qualifies.
    EXPECT_EQ(h.model.available(accounts, failed), free);
    // The default account is used up, the alias belongs to it and the third is excepted, so
    // nothing is left to offer.
    EXPECT_EQ(h.model.available({main, alias, failed}, failed), std::nullopt) << "never the alias, never except";
    // A failed request gives no limits, which is why such an account is not taken for a used-up
    // one.
    EXPECT_EQ(h.model.limits(failed), std::nullopt);
    EXPECT_EQ(h.model.limits(free), halfUsed());
}

TEST(ClaudeAccountsModel, NamesAnAccountByItsAddressWhileSignedIn)
{
    Harness h;
    const ClaudeCodeAccount work = h.account("Work");
    // Nothing has been refreshed yet, so only the account's own name is known.
    EXPECT_EQ(h.model.displayName(work), "Work");
    h.statuses.insert(Harness::key(work), signedIn("me@work.com"));
    ASSERT_TRUE(h.refresh({work}));
    EXPECT_EQ(h.model.displayName(work), "me@work.com");
    h.statuses.insert(Harness::key(work), ClaudeCodeStatus {});
    // The clock has not moved since the first refresh, so without force the sign-out would not be
    // read.
    ASSERT_TRUE(h.refresh({work}, Refresh::force));
    EXPECT_EQ(h.model.displayName(work), "Work");
}

TEST(ClaudeAccountsModel, RefreshesAtMostOnceAMinuteUnlessForced)
{
    Harness h;
    h.statuses.insert("", signedIn("a@x.com"));
    h.limits.insert("", halfUsed());
    const QList<ClaudeCodeAccount> accounts {Harness::defaultAccount()};
    QSignalSpy refreshing(&h.model, &ClaudeAccountsModel::refreshingChanged);

    ASSERT_TRUE(h.refresh(accounts));
    EXPECT_EQ(h.statusReads.size(), 1);
    // One refresh gives two signals, one when it starts and one when it ends. A skipped call gives
    // none, so the count is still 2 further down.
    EXPECT_EQ(refreshing.size(), 2);

    h.clock = t0.addSecs(30);
    // A different address in the table would give away an unwanted read through the displayed
    // name.
    h.statuses.insert("", signedIn("b@x.com"));
    ASSERT_TRUE(h.refresh(accounts));
    EXPECT_EQ(h.statusReads.size(), 1) << "30 seconds later, not forced";
    EXPECT_EQ(h.model.displayName(accounts.first()), "a@x.com");
    EXPECT_EQ(refreshing.size(), 2);

    h.clock = t0.addSecs(60);
    ASSERT_TRUE(h.refresh(accounts));
    EXPECT_EQ(h.statusReads.size(), 1) << "exactly 60 seconds is still within the guard";

    ASSERT_TRUE(h.refresh(accounts, Refresh::force));
    EXPECT_EQ(h.statusReads.size(), 2) << "forced";
    EXPECT_EQ(h.model.displayName(accounts.first()), "b@x.com");

    // The forced refresh ran at 60 seconds, so this is 30 seconds after it, though 90 after the
    // first one. At 121 seconds, 61 have passed and the next read goes ahead.
    h.clock = t0.addSecs(90);
    ASSERT_TRUE(h.refresh(accounts));
    EXPECT_EQ(h.statusReads.size(), 2) << "the guard counts from the end of the forced refresh";
    h.clock = t0.addSecs(121);
    ASSERT_TRUE(h.refresh(accounts));
    EXPECT_EQ(h.statusReads.size(), 3);
}

TEST(ClaudeAccountsModel, ACallDuringARefreshReturnsAtOnceEvenWhenForced)
{
    Harness h;
    h.held = std::make_shared<QPromise<ClaudeCodeStatus>>();
    // The promise has to be started before it can take a result.
    h.held->start();
    const QList<ClaudeCodeAccount> accounts {Harness::defaultAccount()};

    QFuture<void> first = h.model.refresh(accounts);
    EXPECT_TRUE(h.model.refreshing());
    // The second call is dropped, not queued: its future is finished at once and no further read
    // follows. A finished future therefore does not prove that the data is new.
    QFuture<void> second = h.model.refresh(accounts, Refresh::force);
    EXPECT_TRUE(second.isFinished());
    EXPECT_EQ(h.statusReads.size(), 1);

    // Lets the waiting status read go on, and with it the first refresh.
    h.held->addResult(signedIn("a@x.com"));
    h.held->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isFinished(); }, 30000));
    EXPECT_FALSE(h.model.refreshing());
    EXPECT_EQ(h.model.status().value("").email, "a@x.com");
}

TEST(ClaudeAccountsModel, KeepsWhatTheLastRefreshFound)
{
    Harness h;
    // This account's folder is not created, so it must be skipped: no read, and no entry in either
    // map.
    const ClaudeCodeAccount unused = h.account("unused", false), work = h.account("work"), side = h.account("side");
    const ClaudeCodeAccount elsewhere = h.account("elsewhere");
    h.statuses = {{Harness::key(work), signedIn("w@x.com")}, {Harness::key(side), signedIn("s@x.com")},
                  {Harness::key(elsewhere), signedIn("e@x.com")}};
    h.limits = {{Harness::key(work), halfUsed()}, {Harness::key(side), halfUsed()}, {Harness::key(elsewhere), halfUsed()}};
    ASSERT_TRUE(h.refresh({unused, work, side, elsewhere}));
    EXPECT_FALSE(h.statusReads.contains(Harness::key(unused))) << "the tool is not run for a missing folder";
    EXPECT_FALSE(h.model.status().contains("UNUSED"));
    EXPECT_FALSE(h.model.usage().contains("UNUSED"));
    EXPECT_EQ(h.model.usage().size(), 3);

    // work signs out, side's limits request fails, the tool fails for elsewhere (which
    // is not in this refresh's list, so it keeps its entries).
    h.statuses.insert(Harness::key(work), ClaudeCodeStatus {});
    h.limits.insert(Harness::key(side), ClaudeUsageError::failed(429));
    QSignalSpy usageChanges(&h.model, &ClaudeAccountsModel::usageChanged);
    // Three things are shown at once: an account that signs out keeps a status but loses its
    // limits, a failed request is stored as an error in place of the old limits, and an account
    // outside the list is left as it was.
    ASSERT_TRUE(h.refresh({unused, work, side}, Refresh::force));
    EXPECT_TRUE(h.model.status().contains("WORK"));
    EXPECT_FALSE(h.model.usage().contains("WORK"));
    EXPECT_EQ(h.model.usage().value("SIDE"), ClaudeUsageResult(ClaudeUsageError::failed(429)));
    EXPECT_EQ(h.model.limits(side), std::nullopt);
    EXPECT_TRUE(h.model.usage().contains("ELSEWHERE"));
    // One change comes from the removed limits of "work" and one from the new error of "side".
    EXPECT_EQ(usageChanges.size(), 2);

    // A failing status read removes both entries.
    h.statuses.remove(Harness::key(side));
    ASSERT_TRUE(h.refresh({side}, Refresh::force));
    EXPECT_FALSE(h.model.status().contains("SIDE"));
    EXPECT_FALSE(h.model.usage().contains("SIDE"));

    // Nothing changed: no notification.
    QSignalSpy statusChanges(&h.model, &ClaudeAccountsModel::statusChanged);
    // "work" is still signed out and "side" still fails with no entry left to remove, so the
    // refresh reads again but finds the same.
    ASSERT_TRUE(h.refresh({unused, work, side}, Refresh::force));
    EXPECT_EQ(statusChanges.size(), 0);
}

TEST(ClaudeAccountsModel, ARefreshOfNoAccountsStillCounts)
{
    Harness h;
    h.statuses.insert("", signedIn("a@x.com"));
    // Even an empty list sets the time of the last refresh, so the call below, at the same clock
    // time, falls within the guard and reads nothing.
    ASSERT_TRUE(h.refresh({}));
    ASSERT_TRUE(h.refresh({Harness::defaultAccount()}));
    EXPECT_TRUE(h.statusReads.isEmpty());
}

TEST(ClaudeAccountsModel, SignInWritesTheScriptAndOpensIt)
{
    Harness h;
    const ClaudeCodeAccount work = h.account("work", false);
    // The tool is installed only further down, so the sign-in has to fail here, before any script
    // is opened.
    EXPECT_THROW(h.model.signIn(work), ClaudeCodeCLIError) << "no claude tool";
    EXPECT_TRUE(h.opened.isEmpty());

    makeExecutable(installFakeClaudeTool(h.home));
    h.model.signIn(Harness::defaultAccount());
    // The account's configuration folder was not created, so signing in must work for an account
    // that was not used before.
    h.model.signIn(work);
    const QString defaultScript = AppPaths::videosFolder() + "/Kelvo AI/claude-code-login.command";
    const QString workScript = h.home.path() + "/profiles/work/claude-code-login.command";
    EXPECT_EQ(h.opened, QStringList({defaultScript, workScript}));
    QFile script(workScript);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    // The exported folder is what makes the tool sign in to this account and not the default one.
    // It is compared in its shell-quoted form, since the path goes into a script.
    EXPECT_TRUE(text.contains("export CLAUDE_CONFIG_DIR=" + ClaudeCodeCLI::shellQuote(*work.configDirectory)));
    EXPECT_TRUE(text.contains("cd " + ClaudeCodeCLI::shellQuote(AppPaths::home())));
    EXPECT_TRUE(text.contains("'auth' 'login'"));
}

TEST(ClaudeAccountsModel, RealServicesReadTheToolAndTheEndpoint)
{
    TestHome t;
    makeExecutable(installFakeClaudeTool(t));
    qputenv("FAKE_OUT", R"({"loggedIn":true,"email":"me@example.com","subscriptionType":"max"})");
    LoopbackHttpServer server;
    // The endpoint gives a percentage and the model a share: 50 becomes 0.5 in the check below.
    // The answer holds only the five-hour window, which becomes the session.
    server.answer = LoopbackHttpServer::http(200, R"({"five_hour":{"utilization":50}})");
    // The default account has no folder of its own, so its credentials are read from .claude in
    // the home folder.
    t.writeFile("home/.claude/.credentials.json", R"({"claudeAiOauth":{"accessToken":"t"}})");
    // The terminal stand-in records its arguments.
    const QString record = t.path() + "/terminal.txt";
    // Writes each argument on a line of its own, so the record shows exactly how the terminal was
    // called.
    const QString terminal =
        t.writeFile("terminal", ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n").toUtf8());
    makeExecutable(terminal);
    qputenv("KELVO_TERMINAL", terminal.toUtf8());

    ClaudeUsageService service(server.address());
    ClaudeAccountsModel::Services services;
    // Only this service is set, to reach the local server. The others stay empty, and the model
    // falls back on its own for running the tool and opening the script. The lambda refers to the
    // service object, which must therefore outlive the model.
    services.fetchUsage = [&service](const std::optional<QString> &folder) { return service.fetch(folder); };
    ClaudeAccountsModel model(services);
    const auto account = ClaudeCodeAccount::all({}, ProfileStore(t.path())).first();
    QFuture<void> done = model.refresh({account});
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 20'000));
    EXPECT_EQ(model.displayName(account), "me@example.com");
    ASSERT_TRUE(model.limits(account));
    EXPECT_DOUBLE_EQ(model.limits(account)->session->used, 0.5);

    model.signIn(account);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 30000));
    QFile recorded(record);
    // The shell creates the record before printf writes to it, so the file can exist while still
    // empty. Waiting for its size avoids reading it too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorded.size() > 0; }, 30000));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll(), "-e\n" + (AppPaths::motionWorkspaceRoot() + "/claude-code-login.command").toUtf8() + "\n");
    qunsetenv("FAKE_OUT");
    qunsetenv("KELVO_TERMINAL");
}
