/*
 * Starts fake Claude Desktop processes and checks how they are launched, listed by data folder,
 * activated, stopped and forced to stop, then how a missing or broken program and the packaged
 * version are handled. Starting and stopping are asynchronous, so the tests wait for a file the
 * fake writes, or poll, before they assert on the process list. Listed instances are keyed by the
 * resolved folder, whatever spelling was used at launch.
 */
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeAppError.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Gives an empty string for a folder that doesn't exist, so call it only once the folder has been
// created.
QString canonical(const QString &path) { return QDir(path).canonicalPath(); }

// Polls the process list for up to 30 seconds. An absent key yields a default-constructed
// instance, so pass a launched one: an invalid instance could match before anything is listed.
bool waitUntilListed(const QString &key, const ClaudeInstance &instance)
{
    return QTest::qWaitFor([&] { return ClaudeApp::runningInstances().value(key) == instance; }, 30000);
}

} // namespace

TEST(ClaudeAppProcesses, ListsALaunchedInstanceUnderItsResolvedKeyUntilItStops)
{
    FakeClaudeDesktop fake;
    const QString root = fake.home.path();
    QDir().mkpath(root + "/accounts/real");
    QDir().mkpath(root + "/accounts/x");
    ASSERT_TRUE(QFile::link(root + "/accounts/real", root + "/through-link"));

    const ClaudeInstance linked = ClaudeApp::launch(root + "/through-link");
    // Only x exists at this point; y is the folder the path resolves to, and it isn't created by
    // the test.
    const ClaudeInstance dotted = ClaudeApp::launch(root + "/accounts/x/../y");
    ASSERT_TRUE(linked.isValid() && dotted.isValid());
    ASSERT_TRUE(linked.launchDate().has_value());
    EXPECT_LT(std::abs(linked.launchDate()->secsTo(QDateTime::currentDateTimeUtc())), 30);
    // The folder reaches the process as it was spelled, link included; resolving it is left to the
    // listing.
    EXPECT_EQ(ClaudeApp::arguments(linked.pid()),
              (QStringList {fake.executable, "--user-data-dir=" + root + "/through-link"}))
        << "exactly one argument, the path as given";

    // Both files must be there before the listing is read: they show that the processes are up and
    // that y exists, without which its canonical path would be empty.
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(root + "/accounts/real"));
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(root + "/accounts/y"));
    const QMap<QString, ClaudeInstance> running = ClaudeApp::runningInstances();
    // QMap sorts its keys, so real comes before y regardless of which process started first.
    EXPECT_EQ(running.keys(), (QStringList {canonical(root + "/accounts/real"), canonical(root + "/accounts/y")}));
    EXPECT_EQ(running.value(canonical(root + "/accounts/real")), linked);
    EXPECT_EQ(running.value(canonical(root + "/accounts/y")), dotted);
    EXPECT_FALSE(QFile::exists(root + "/accounts/x/fake-claude-desktop.txt"));
    EXPECT_FALSE(ClaudeApp::defaultInstance().has_value());

    // A true result means the request was sent, not that the process has gone, hence the polling
    // that follows.
    EXPECT_TRUE(linked.terminate());
    EXPECT_TRUE(QTest::qWaitFor([&] { return linked.isTerminated(); }, 30000));
    EXPECT_EQ(ClaudeApp::runningInstances().keys(), QStringList {canonical(root + "/accounts/y")});
    EXPECT_FALSE(linked.terminate()) << "a stopped instance cannot be stopped again";
}

TEST(ClaudeAppProcesses, TheDefaultInstanceAndHelpersAreNeverListed)
{
    FakeClaudeDesktop fake;
    const QString folder = fake.home.path() + "/account";
    QDir().mkpath(folder);
    // This helper names a data folder just as an account instance does, so only its --type option
    // can keep it out of the listing.
    const ClaudeInstance helper = fake.start({"--type=renderer", "--user-data-dir=" + folder});
    const ClaudeInstance bareHelper = fake.start({"--type=gpu-process"});
    // Started without a data folder option, which is what makes it the default instance.
    const ClaudeInstance plain = fake.start({});
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(fake.home.configHome() + "/Claude"))
        << "the default instance keeps its data in Claude Desktop's own folder";

    EXPECT_EQ(ClaudeApp::defaultInstance(), plain);
    EXPECT_TRUE(ClaudeApp::runningInstances().isEmpty());

    const ClaudeInstance account = ClaudeApp::launch(folder);
    ASSERT_TRUE(waitUntilListed(canonical(folder), account));
    // The helper on the same folder is still running, yet the folder has one entry and it belongs
    // to the launched instance.
    EXPECT_EQ(ClaudeApp::runningInstances().size(), 1);
    EXPECT_EQ(ClaudeApp::defaultInstance(), plain);
    EXPECT_FALSE(helper.isTerminated() || bareHelper.isTerminated()) << "the helpers were running all along";
}

TEST(ClaudeAppProcesses, OfTwoInstancesOnOneFolderTheLaterIsListed)
{
    FakeClaudeDesktop fake;
    const QString folder = fake.home.path() + "/account";
    QDir().mkpath(folder);
    // Each writes elsewhere, so the second does not hand itself over to the first.
    const ClaudeInstance first = fake.start({"--user-data-dir=" + folder, "--fake-write-to=" + folder + "/one"});
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(folder + "/one"));
    // The trailing slash makes the two spellings differ, but both lead to the same key, so the map
    // has room for just one of the instances.
    const ClaudeInstance second = fake.start({"--user-data-dir=" + folder + "/", "--fake-write-to=" + folder + "/two"});
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(folder + "/two"));
    EXPECT_FALSE(first.isTerminated());
    EXPECT_EQ(ClaudeApp::runningInstances(), (QMap<QString, ClaudeInstance> {{canonical(folder), second}}));
}

TEST(ClaudeAppProcesses, AnInstanceIgnoringTheRequestToQuitIsForced)
{
    FakeClaudeDesktop fake;
    // launch passes nothing but the data folder, so extra options for the fake travel through the
    // environment.
    qputenv("FAKE_CLAUDE_DESKTOP_OPTIONS", "--fake-ignore-sigterm");
    const QString folder = fake.home.path() + "/stubborn";
    const ClaudeInstance instance = ClaudeApp::launch(folder);
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(folder));

    EXPECT_TRUE(instance.terminate());
    // Without this wait, the check that the instance is still running could pass merely because
    // the signal had not arrived yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/fake-claude-desktop.ignored"); }, 30000))
        << "the request reached the instance";
    EXPECT_FALSE(instance.isTerminated());
    EXPECT_TRUE(instance.forceTerminate());
    EXPECT_TRUE(QTest::qWaitFor([&] { return instance.isTerminated(); }, 30000));
}

TEST(ClaudeAppProcesses, AnInstanceThatQuitsAtOnceIsNoLaunchFailure)
{
    FakeClaudeDesktop fake;
    qputenv("FAKE_CLAUDE_DESKTOP_OPTIONS", "--fake-exit");
    const QString folder = fake.home.path() + "/brief";
    // Declared outside the assertion because ASSERT_NO_THROW runs its statement in a block of its
    // own.
    ClaudeInstance instance;
    ASSERT_NO_THROW(instance = ClaudeApp::launch(folder));
    // The instance stays valid after its process has ended; validity tells that a launch took
    // place, not that it is still running.
    EXPECT_TRUE(instance.isValid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return instance.isTerminated(); }, 30000));
    EXPECT_TRUE(ClaudeApp::runningInstances().isEmpty());
}

TEST(ClaudeAppProcesses, ActivatingHandsTheSameFolderToTheRunningInstance)
{
    FakeClaudeDesktop fake;
    const QString folder = fake.home.path() + "/account";
    const ClaudeInstance instance = ClaudeApp::launch(folder);
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(folder));

    const QString activations = folder + "/fake-claude-desktop.activations";
    EXPECT_TRUE(ClaudeApp::activate(instance, {"claude://login/callback?code=1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(activations); }, 30000));
    QFile file(activations);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the end of the line is compared, so whatever the fake writes before the options doesn't
    // matter. The folder comes first, then the link.
    EXPECT_TRUE(file.readAll().endsWith(" --user-data-dir=" + folder.toUtf8() + " claude://login/callback?code=1\n"));
    // The process started to deliver the link doesn't replace the original in the listing.
    EXPECT_EQ(ClaudeApp::runningInstances(), (QMap<QString, ClaudeInstance> {{canonical(folder), instance}}));

    instance.forceTerminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return instance.isTerminated(); }, 30000));
    // Once the instance has stopped there is nothing to hand over to, and activate reports that
    // instead of launching a new one.
    EXPECT_FALSE(ClaudeApp::activate(instance));
}

TEST(ClaudeAppProcesses, AMissingClaudeDesktopStartsNothing)
{
    KelvoTest::TestHome t;
    qputenv(ClaudeApp::overrideVariable, (t.path() + "/missing/claude-desktop").toUtf8());
    EXPECT_EQ(ClaudeApp::executable(), std::nullopt);
    EXPECT_EQ(ClaudeApp::version(), std::nullopt);
    try {
        ClaudeApp::launch(t.path() + "/account");
        FAIL() << "launched without Claude Desktop";
    } catch (const ClaudeAppError &error) {
        EXPECT_EQ(error.kind(), ClaudeAppError::Kind::notInstalled);
        EXPECT_EQ(error.description(), "Claude Desktop isn't installed. Get it from https://claude.ai/download.");
    }
    // The failed launch must not leave an empty account folder behind.
    EXPECT_FALSE(QFile::exists(t.path() + "/account"));

    // The file exists and is marked executable, so it passes for an installed program, but the
    // system can't run its content. That separates launchFailed from notInstalled.
    const QString broken = t.writeFile("opt/claude-desktop", "not a program");
    QFile::setPermissions(broken, QFile::permissions(broken) | QFileDevice::ExeOwner);
    qputenv(ClaudeApp::overrideVariable, broken.toUtf8());
    try {
        ClaudeApp::launch(t.path() + "/account");
        FAIL() << "launched a file that is not a program";
    } catch (const ClaudeAppError &error) {
        EXPECT_EQ(error.kind(), ClaudeAppError::Kind::launchFailed);
        EXPECT_FALSE(error.description().isEmpty());
    }
    // Environment variables belong to the whole test process, so the override would carry over
    // into later tests.
    qunsetenv(ClaudeApp::overrideVariable);
}

TEST(ClaudeAppProcesses, ReadsTheVersionOfThePackagedApplication)
{
    // An Electron archive holding one file, package.json.
    const auto archive = [](const QByteArray &packageJson) {
        // The offset counts from the end of the header block, so the one file starts at "0".
        const QByteArray header = QJsonDocument(QJsonObject {
            {"files", QJsonObject {{"package.json", QJsonObject {{"size", packageJson.size()}, {"offset", "0"}}}}}})
                                      .toJson(QJsonDocument::Compact);
        const auto u32 = [](quint32 value) {
            QByteArray le(4, '\0');
            qToLittleEndian(value, le.data());
            return le;
        };
        // Rounds up to a multiple of four: a header of 61 bytes is padded to 64, one of 64 stays
        // as it is.
        const quint32 padded = quint32((header.size() + 3) & ~3);
        // Four little-endian numbers precede the header. With a header of 61 bytes they are 4, 72,
        // 68 and 61; then come the header, 3 zero bytes and the content at byte 80, which is 8 +
        // 72.
        return u32(4) + u32(padded + 8) + u32(padded + 4) + u32(quint32(header.size())) + header
               + QByteArray(padded - header.size(), '\0') + packageJson;
    };
    const struct
    {
        const char *what;
        const char *file;
        QByteArray content;
        std::optional<QString> version;
    } cases[] = {
        {"archive", "resources/app.asar", archive(R"({"name":"claude","version":"0.14.10"})"), QString("0.14.10")},
        {"folder", "resources/app/package.json", R"({"version":"1.2.3"})", QString("1.2.3")},
        {"version not text", "resources/app/package.json", R"({"version":12})", std::nullopt},
        {"broken archive", "resources/app.asar", "garbage", std::nullopt},
        {"nothing beside it", "resources/other", "", std::nullopt},
    };
    // A new home for each case keeps the resources of one case from being found in the next.
    for (const auto &c : cases) {
        KelvoTest::TestHome t;
        const QString program = t.writeFile("opt/claude/claude-desktop", "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        t.writeFile(QString("opt/claude/") + c.file, c.content);
        // Installed through a link, as packages do.
        QDir().mkpath(t.home() + "/.local/bin");
        QFile::link(program, t.home() + "/.local/bin/claude-desktop");
        qunsetenv(ClaudeApp::overrideVariable);
        // The executable is reported as the link itself, whereas the version can only be found by
        // following the link to the folder that holds resources.
        EXPECT_EQ(ClaudeApp::executable(), t.home() + "/.local/bin/claude-desktop") << c.what;
        EXPECT_EQ(ClaudeApp::version(), c.version) << c.what;
    }
}
