/*
 * Runs the built launcher inside app bundles made for the test and watches what it does to a fake
 * desktop program. Each test prepares a bundle, calls open(), which waits for the launcher to end,
 * and then looks at its exit status, its standard error and the instances of the fake. Instances
 * come and go in processes of their own, so their state is polled with a time limit. The fake
 * counts how often it was brought forward in a file in its data folder, which activations() reads.
 */
#include "Accounts/AppGenerator.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "LauncherBundle/InfoPlist.h"
#include "AccountIcons/ProfileIconPainter.h"

#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace KelvoTest;

namespace {

// The status stays -1 when the launcher does not start, crashes or runs past the time limit, so
// such a run matches neither the 0 nor the 1 that the tests expect.
struct LauncherRun
{
    int status = -1;
    QString err;
};

// Opens the launcher as the desktop would: no arguments, the user's environment (with the
// fake Claude Desktop), no display.
LauncherRun open(const QString &bundle)
{
    QProcess launcher;
    // The environment is read anew at each call, so a variable the test has just set with
    // qputenv() reaches the launcher.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launcher.setProcessEnvironment(environment);
    launcher.start(bundle + QStringLiteral("/Contents/MacOS/Ostrel"), {});
    if (!launcher.waitForFinished(30000))
        return {};
    return {launcher.exitStatus() == QProcess::NormalExit ? launcher.exitCode() : -1,
            QString::fromUtf8(launcher.readAllStandardError())};
}

// Returns one element for each line that is not empty. A file that does not exist yet gives an
// empty list, so callers can poll the size from 0 upwards.
QStringList activations(const QString &folder)
{
    QFile file(folder + QStringLiteral("/fake-claude-desktop.activations"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

class OstrelTest : public ::testing::Test
{
protected:
    // A bundle holding the built launcher and a property list with these entries.
    QString bundle(const QList<QPair<QString, QVariant>> &info, const QString &name = QStringLiteral("Claude Test.app"))
    {
        const QString path = home.path() + QStringLiteral("/Applications/") + name;
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        const QString program = path + QStringLiteral("/Contents/MacOS/Ostrel");
        // QFile::copy() neither creates folders nor replaces a file. The folder must exist before
        // it, and a second bundle of the same name needs the first one removed.
        if (!QFile::copy(programsDir() + QStringLiteral("/Ostrel"), program))
            ADD_FAILURE() << "Ostrel is not built";
        if (!info.isEmpty())
            home.writeFile(QStringLiteral("Applications/") + name + QStringLiteral("/Contents/Info.plist"),
                           InfoPlist::encode(info));
        return path;
    }

    Profile account(const QString &name)
    {
        Profile profile;
        profile.id = QUuid::createUuid();
        profile.name = name;
        profile.createdAt = QDateTime::currentDateTimeUtc();
        return profile;
    }

    FakeClaudeDesktop fake;
    // Refers into the fake, which therefore has to be declared first.
    const TestHome &home = fake.home;
};

TEST_F(OstrelTest, OpeningAGeneratedAppTwiceStartsOneInstanceThenBringsItForward)
{
    const Profile profile = account(QStringLiteral("Work"));
    const QString folder = home.dataHome() + QStringLiteral("/Dunlith/profiles/") + profile.idString() +
                           QStringLiteral("/user-data");
    QDir().mkpath(folder);
    AppGenerator generator(std::make_shared<ProfileIconPainter>(),
                           {home.home() + QStringLiteral("/Applications"), home.dataHome() + QStringLiteral("/applications"),
                            programsDir() + QStringLiteral("/Ostrel")});
    const QString app = generator.generate(profile, folder);

    const LauncherRun first = open(app);
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    // The first instance must be up and listed under its folder's key before the second opening;
    // otherwise the launcher would find nothing to bring forward.
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(folder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ClaudeApp::runningInstances().contains(ClaudeApp::dataFolderKey(folder)); }, 30000));

    const LauncherRun second = open(app);
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations(folder).size() == 1; }, 30000));
    // The launcher has ended; once the instance it started for the hand-over has quit too,
    // nothing of the second opening is left to start anything.
    EXPECT_TRUE(QTest::qWaitFor([] { return ClaudeApp::instances().size() == 1; }, 30000));
    // Counted again now that the extra instance is gone: the wait above ended at the first
    // activation and would not have noticed one that came later.
    EXPECT_EQ(activations(folder).size(), 1);
}

// The instance is found by its folder's key, however either side spells the folder.
TEST_F(OstrelTest, TheInstanceOnTheSameFolderIsBroughtForwardAndNoOther)
{
    struct Case
    {
        const char *what;
        QString startedOn;   // the running instance's folder option; empty: the default instance
        QString launcherOn;  // the folder in the launcher's property list
        bool broughtForward;
    };
    // The link stands for the data folder, one level above user-data. It therefore stays valid
    // when user-data is deleted and made again between the cases, and link/user-data leads to
    // data/user-data.
    const QString real = home.path() + QStringLiteral("/data/user-data");
    const QString link = home.path() + QStringLiteral("/link");
    QDir().mkpath(real);
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/data"), link));
    const QList<Case> cases {
        {"same path", real, real, true},
        {"through a symbolic link", real, link + QStringLiteral("/user-data"), true},
        {"with . and .. parts", home.path() + QStringLiteral("/data/./x/../user-data"), real, true},
        {"only the default instance runs", QString(), real, false},
    };
    for (const Case &c : cases) {
        const ClaudeInstance running = fake.start(c.startedOn.isEmpty() ? QStringList()
                                                                        : QStringList {QStringLiteral("--user-data-dir=") + c.startedOn});
        // The launcher must not be opened before this instance can be seen, or the case would test
        // a start with nothing running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ClaudeApp::instances().size() == 1; }, 30000)) << c.what;

        const LauncherRun run = open(bundle({{QStringLiteral("DunlithUserDataDir"), c.launcherOn}}));
        EXPECT_EQ(run.status, 0) << c.what << " " << run.err.toStdString();
        if (c.broughtForward) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return activations(real).size() == 1; }, 30000)) << c.what;
            EXPECT_EQ(ClaudeApp::instances().size(), 1) << c.what;
        } else {
            // The default instance counts in instances() but not in runningInstances(), which goes
            // by data folder. After the launcher has started one for its own folder, the two
            // therefore give 2 and 1.
            EXPECT_TRUE(QTest::qWaitFor([&] { return ClaudeApp::runningInstances().size() == 1; }, 30000)) << c.what;
            EXPECT_EQ(ClaudeApp::instances().size(), 2) << c.what;
        }
        // Each case has to begin with nothing running, no activations and no bundle. Deleting the
        // data folder also drops the activations file, so the next count starts at 0 again.
        // Deleting the Applications folder lets bundle() copy the launcher to the same name once
        // more.
        for (const ClaudeInstance &instance : ClaudeApp::instances())
            instance.forceTerminate();
        EXPECT_TRUE(QTest::qWaitFor([&] { return running.isTerminated() && ClaudeApp::instances().isEmpty(); }, 30000));
        QDir(real).removeRecursively();
        QDir().mkpath(real);
        QDir(home.path() + QStringLiteral("/Applications")).removeRecursively();
    }
}

TEST_F(OstrelTest, EachFailureEndsInItsAlertWithStatusOneAndStartsNothing)
{
    const QString folder = home.path() + QStringLiteral("/account");
    const QString gone = home.path() + QStringLiteral("/deleted");
    QDir().mkpath(folder);
    struct Case
    {
        const char *what;
        QList<QPair<QString, QVariant>> info; // empty: no Info.plist
        bool claudeInstalled;
        QString alert;
    };
    const QString name = QStringLiteral("CFBundleName");
    const QString dir = QStringLiteral("DunlithUserDataDir");
    // The expected text is the alert as the launcher writes it to standard error: the title on one
    // line, the message on the next.
    const QString invalid = QStringLiteral("Invalid app\nCreate this app again from Kelvo AI.\n");
    const QList<Case> cases {
        {"no property list", {}, true, invalid},
        {"no folder key", {{name, QStringLiteral("Claude Work")}}, true, invalid},
        {"folder key not text", {{name, QStringLiteral("Claude Work")}, {dir, true}}, true, invalid},
        {"folder gone",
         {{name, QStringLiteral("Claude Work")}, {dir, gone}},
         true,
         QStringLiteral("Account not found\nThe data for “Claude Work” no longer exists. The account may have been "
                        "deleted in Kelvo AI.\n")},
        {"folder gone, no name",
         {{dir, gone}},
         true,
         QStringLiteral("Account not found\nThe data for “Claude” no longer exists. The account may have been deleted "
                        "in Kelvo AI.\n")},
        {"Claude Desktop missing",
         {{dir, folder}},
         false,
         QStringLiteral("Couldn't open Claude\nClaude Desktop isn't installed. Get it from https://claude.ai/download.\n")},
    };
    for (const Case &c : cases) {
        // The variable points to a program that does not exist, and open() hands it on to the
        // launcher. It is set back right after the run, before any check, so the next case finds
        // the fake again.
        if (!c.claudeInstalled)
            qputenv(ClaudeApp::overrideVariable, (home.path() + QStringLiteral("/no/claude-desktop")).toUtf8());
        // Each case has its own bundle name, because nothing is deleted between the cases here.
        const LauncherRun run = open(bundle(c.info, QString::fromLatin1(c.what) + QStringLiteral(".app")));
        qputenv(ClaudeApp::overrideVariable, fake.executable.toUtf8());

        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, c.alert) << c.what;
        EXPECT_TRUE(ClaudeApp::instances().isEmpty()) << c.what;
        // instances() tells only what exists at this moment, so the fake's file in the account
        // folder is looked for as well.
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/fake-claude-desktop.txt"))) << c.what;
    }
}

} // namespace
