/*
 * Runs a KelvoHub through refresh, install and uninstall of its targets and checks what it keeps
 * under the target ids: the states, the errors and the set of ids being worked on. A HubFixture
 * gives the hub a home of its own, and a test that involves Claude Code then puts a fake or linked
 * `claude` tool into that home. The requests return futures whose results come back through the
 * main thread's events, so a test awaits the future before it reads the hub. Files are read back
 * as well, since the hub's own record alone would not prove what was written.
 */
#include "HubTestSupport.h"
#include "MemoryHub/KelvoHub.h"
#include "Accounts/Profile.h"
#include "Accounts/ProfileStore.h"

#include "Common/EventWaits.h"

#include <QSignalSpy>

using HubTest::await;
using HubTest::FakeClaude;
using HubTest::readAll;
using KelvoTest::TestHome;
using State = MCPIntegration::State;
using Target = KelvoHub::Target;

namespace {

const QString server = QStringLiteral("/opt/kelvo/bin/kelvo-mcp");
// Upper case matters: target ids carry the account id in upper case and are compared as plain
// strings.
const QString accountA = QStringLiteral("8F14E45F-CEEA-467F-A0E6-3B2C1D0E9A77");
const QString accountB = QStringLiteral("0B5A1C3D-1111-4222-8333-444455556666");

struct HubFixture
{
    // Declared first because the hub and the account store take their paths from it. Members are
    // destroyed in reverse order, so the hub is gone before its home is.
    TestHome home;
    std::optional<QString> executable = server;
    // The locator reads `executable` at the time it is called, so a test can take the server away
    // from a hub that already exists.
    KelvoHub hub {home.path() + "/kelvo.sqlite", [this] { return executable; }};
    ProfileStore accounts {home.path() + "/Dunlith"};

    QList<Profile> profiles() const
    {
        Profile a;
        a.id = QUuid(accountA);
        a.name = "Home";
        a.provider = AIProvider::claudeDesktop;
        Profile b = a;
        b.id = QUuid(accountB);
        b.name = "Work";
        b.provider = AIProvider::claudeCode;
        return {a, b};
    }
    // An unknown id fails the test but does not stop it, and an empty Target comes back.
    Target target(const QString &id) const
    {
        for (const Target &target : KelvoHub::targets(profiles(), accounts))
            if (target.id == id)
                return target;
        ADD_FAILURE() << "no target " << id.toStdString();
        return {};
    }
    // For Claude Desktop targets: std::get throws when the id belongs to a Claude Code target.
    QString desktopFile(const QString &id) const { return std::get<Target::Desktop>(target(id).kind).configFile; }
};

} // namespace

TEST(KelvoHubRegistration, RefreshFillsEveryTargetInListOrderAndKeepsOldEntries)
{
    HubFixture f;
    FakeClaude fake(f.home);
    fake.answer(0, HubTest::getOutput(server));
    // Written before the refresh, so this account is found installed while the main app, which has
    // no config yet, is not.
    MCPIntegration::installDesktop(f.desktopFile("desktop-" + accountA), server);
    // Notes the ids in the order they first show up. The keys of a QMap come sorted, so if all
    // states landed in one signal the list would start with "code-0B5A…"; the expected list starts
    // with "code-default", which needs the states to arrive one after another.
    QStringList arrivals;
    QObject::connect(&f.hub, &KelvoHub::statesChanged, &f.hub, [&] {
        for (const QString &id : f.hub.states().keys())
            if (!arrivals.contains(id))
                arrivals << id;
    });

    await(f.hub.refreshStates(f.profiles(), f.accounts));
    EXPECT_EQ(arrivals, QStringList({"code-default", "desktop-main", "desktop-" + accountA, "code-" + accountB}));
    EXPECT_EQ(f.hub.states(), (QMap<QString, State> {{"code-default", State::installed()},
                                                     {"desktop-main", State::notInstalled()},
                                                     {"desktop-" + accountA, State::installed()},
                                                     {"code-" + accountB, State::installed()}}));

    // The same hub sees the change, as the locator is asked again at each refresh. With no
    // accounts passed, the two fixed targets are the ones looked at.
    f.executable.reset();
    await(f.hub.refreshStates({}, f.accounts));
    const State missing = State::unavailable("kelvo-mcp missing from the app");
    EXPECT_EQ(f.hub.states().value("code-default"), missing);
    EXPECT_EQ(f.hub.states().value("desktop-main"), missing);
    EXPECT_EQ(f.hub.states().value("code-" + accountB), State::installed()) << "a removed account's entry stays";
    EXPECT_TRUE(f.hub.working().isEmpty());
    EXPECT_TRUE(f.hub.errors().isEmpty());
}

TEST(KelvoHubRegistration, WithoutTheServerInstallChangesNothing)
{
    HubFixture f;
    f.executable.reset();
    QSignalSpy working(&f.hub, &KelvoHub::workingChanged);
    QSignalSpy states(&f.hub, &KelvoHub::statesChanged);
    QSignalSpy errors(&f.hub, &KelvoHub::errorsChanged);
    const QFuture<void> install = f.hub.install(f.target("desktop-main"));
    // Checked before any event has run: the future is handed back already finished. The queue is
    // drained afterwards so that a late signal would still be counted.
    EXPECT_TRUE(install.isFinished());
    ASSERT_TRUE(KelvoTest::drainQueued());
    EXPECT_EQ(working.count() + states.count() + errors.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(MCPIntegration::mainDesktopConfig()));
}

TEST(KelvoHubRegistration, ASecondRequestWhileOneRunsIsDropped)
{
    HubFixture f;
    FakeClaude fake(f.home);
    fake.answer(0, HubTest::getOutput(server));
    QSignalSpy working(&f.hub, &KelvoHub::workingChanged);
    const Target code = f.target("code-" + accountB);

    const QFuture<void> first = f.hub.install(code);
    // The id is entered before install() returns, with no event run in between. The next two calls
    // depend on this to be recognised as repeats.
    EXPECT_EQ(f.hub.working(), QSet<QString> {code.id});
    // A dropped request gives a finished future, which says nothing about the first one: that
    // still has to be awaited.
    EXPECT_TRUE(f.hub.install(code).isFinished());
    EXPECT_TRUE(f.hub.uninstall(code).isFinished());
    await(first);

    EXPECT_TRUE(f.hub.working().isEmpty());
    EXPECT_EQ(working.count(), 2) << "in once, out once";
    EXPECT_EQ(f.hub.states().value(code.id), State::installed());
    EXPECT_TRUE(f.hub.errors().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.accounts.claudeCodeFolder(QUuid(accountB)) + "/commands/setup.md"))
        << "the dropped uninstall did not run";
}

TEST(KelvoHubRegistration, ConnectingClaudeDesktopAlsoConnectsItsCodeTab)
{
    HubFixture f;
    linkRealClaudeTool(f.home);
    const Target desktop = f.target("desktop-" + accountA);

    await(f.hub.install(desktop));
    EXPECT_TRUE(f.hub.errors().isEmpty()) << f.hub.errors().value(desktop.id).toStdString();
    EXPECT_EQ(f.hub.states().value(desktop.id), State::installed());
    EXPECT_EQ(f.hub.states().value("code-default"), State::installed());
    EXPECT_TRUE(readAll(f.home.home() + "/.claude.json").contains(server.toUtf8()));
    EXPECT_FALSE(f.hub.states().contains("desktop-main")) << "only the target asked for";

    await(f.hub.uninstall(desktop));
    EXPECT_EQ(f.hub.states().value(desktop.id), State::notInstalled());
    // The hub's entry for "code-default" could simply be left over from the install, so the
    // registration itself is looked up again.
    EXPECT_EQ(MCPIntegration::codeState(std::nullopt, server).result(), State::installed())
        << "removing Claude Desktop's registration leaves Claude Code's";
    EXPECT_TRUE(f.hub.working().isEmpty());
}

TEST(KelvoHubRegistration, ACodeTabThatCannotBeConnectedShowsOnTheDesktopTarget)
{
    HubFixture f;
    FakeClaude fake(f.home);
    fake.answer(1, "", "Error: config is read-only");
    const Target desktop = f.target("desktop-" + accountA);

    await(f.hub.install(desktop));
    EXPECT_EQ(f.hub.states().value(desktop.id), State::installed());
    // A half success leaves both an installed state and an error on the desktop target. Comparing
    // the whole map also shows that no second error was filed under "code-default".
    EXPECT_EQ(f.hub.errors(), (QMap<QString, QString> {
                                  {desktop.id, "Chat connected. Code tab not connected: Error: config is read-only"}}));
    EXPECT_EQ(f.hub.states().value("code-default"), State::notInstalled());
    EXPECT_TRUE(f.hub.working().isEmpty());
}

TEST(KelvoHubRegistration, AFailureKeepsTheStateUntilALaterSuccessClearsTheError)
{
    HubFixture f;
    FakeClaude fake(f.home);
    fake.answer(0, HubTest::getOutput(server));
    const Target main = f.target("desktop-main");
    const QString file = MCPIntegration::mainDesktopConfig();
    // writeFile() takes a path relative to the home, hence the conversion. A config that can't be
    // parsed counts as not installed in a refresh, but makes an install fail.
    f.home.writeFile(QDir(f.home.path()).relativeFilePath(file), "{ broken");
    await(f.hub.refreshStates({}, f.accounts));
    ASSERT_EQ(f.hub.states().value(main.id), State::notInstalled());

    await(f.hub.install(main));
    EXPECT_EQ(f.hub.errors().value(main.id), file + " isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again.");
    EXPECT_EQ(f.hub.states().value(main.id), State::notInstalled());
    EXPECT_EQ(readAll(file), "{ broken");
    EXPECT_TRUE(f.hub.working().isEmpty());

    f.home.writeFile(QDir(f.home.path()).relativeFilePath(file), "{}");
    await(f.hub.install(main));
    EXPECT_FALSE(f.hub.errors().contains(main.id));
    EXPECT_EQ(f.hub.states().value(main.id), State::installed());

    // The same for a Claude Code target, through uninstall this time.
    const Target code = f.target("code-" + accountB);
    await(f.hub.install(code));
    // The tool now fails every call. If the state were asked for again after the failed install it
    // would turn to not installed, so the installed state below is the one kept from before.
    fake.answer(1, "", "Error: could not write the configuration");
    await(f.hub.install(code));
    EXPECT_EQ(f.hub.errors().value(code.id), "Error: could not write the configuration");
    EXPECT_EQ(f.hub.states().value(code.id), State::installed());
    fake.answer(1, "");  // `mcp remove` of nothing fails, `mcp get` finds nothing
    // Success is judged by the outcome: the remove command fails, yet nothing is registered
    // afterwards, so the old error goes and the state changes.
    await(f.hub.uninstall(code));
    EXPECT_FALSE(f.hub.errors().contains(code.id));
    EXPECT_EQ(f.hub.states().value(code.id), State::notInstalled());
}

// Disconnecting from a file that no longer reads as JSON (caught half written, say) is
// reported: a removal that removed nothing never passes for done.
TEST(KelvoHubRegistration, ADisconnectThatRemovesNothingIsReported)
{
    HubFixture f;
    FakeClaude fake(f.home);
    fake.answer(0, HubTest::getOutput(server));
    const Target main = f.target("desktop-main");
    const QString file = MCPIntegration::mainDesktopConfig();
    f.home.writeFile(QDir(f.home.path()).relativeFilePath(file), "{}");
    await(f.hub.install(main));
    ASSERT_EQ(f.hub.states().value(main.id), State::installed());
    // The config contains the server's path, 24 characters by itself, so its first 20 bytes can't
    // be a complete JSON object.
    const QByteArray halfWritten = readAll(file).left(20);
    f.home.writeFile(QDir(f.home.path()).relativeFilePath(file), halfWritten);

    await(f.hub.uninstall(main));

    EXPECT_EQ(f.hub.errors().value(main.id), file + " isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again.");
    EXPECT_EQ(readAll(file), halfWritten);
    EXPECT_TRUE(f.hub.working().isEmpty());
}
