#include "App/SingleInstance.h"

#include "Platform/AppPaths.h"
#include "Common/StaleLocks.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs the program KelvoAI with the arguments, as a second start would, while the test
// serves the socket; returns its exit code (-1 when it did not end).
int startProgram(const QStringList &arguments)
{
    QProcess program;
    program.start(KelvoTest::programsDir() + QStringLiteral("/KelvoAI"), arguments);
    // The test's own loop must run to take the connection.
    QSignalSpy finished(&program, &QProcess::finished);
    if (!finished.wait(20000))
        return -1;
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

} // namespace

TEST(SingleInstance, TheFirstStartListensOnAUserOnlySocketInTheRuntimeFolder)
{
    SingleInstance first(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(first.claim({}), SingleInstance::Outcome::primary) << first.errorString().toStdString();
    ASSERT_TRUE(first.listen()) << first.errorString().toStdString();
    EXPECT_TRUE(first.socketPath().startsWith(AppPaths::runtimeDir() + QLatin1Char('/')));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(first.socketPath()) & others, QFile::Permissions());
}

TEST(SingleInstance, ASecondStartHandsEachLinkOverAsItsOwnMessageAndEnds)
{
    SingleInstance first(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(first.claim({}), SingleInstance::Outcome::primary);
    ASSERT_TRUE(first.listen());
    QSignalSpy links(&first, &SingleInstance::linkReceived);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    EXPECT_EQ(startProgram({QStringLiteral("claude://x"), QStringLiteral("claude://login?code=a b\nc")}), 0);

    QTRY_COMPARE(links.count(), 2);
    EXPECT_EQ(links.at(0).at(0).toString(), QStringLiteral("claude://x"));
    EXPECT_EQ(links.at(1).at(0).toString(), QStringLiteral("claude://login?code=a b\nc"));
    EXPECT_EQ(activations.count(), 0);
}

TEST(SingleInstance, ASecondStartWithoutLinksAsksTheFirstToShowItself)
{
    SingleInstance first(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(first.claim({}), SingleInstance::Outcome::primary);
    ASSERT_TRUE(first.listen());
    QSignalSpy links(&first, &SingleInstance::linkReceived);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    EXPECT_EQ(startProgram({}), 0);

    QTRY_COMPARE(activations.count(), 1);
    EXPECT_EQ(links.count(), 0);
}

TEST(SingleInstance, ASocketFileLeftByAnEndedRunIsTakenOver)
{
    // A socket file whose server has gone: bound, never listened on, never removed.
    const QString path = AppPaths::instanceSocket();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    ASSERT_LT(size_t(encoded.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));

    SingleInstance first(path, AppPaths::instanceLock());
    EXPECT_EQ(first.claim({QStringLiteral("claude://x")}), SingleInstance::Outcome::primary);
    ASSERT_TRUE(first.listen());
    QSignalSpy links(&first, &SingleInstance::linkReceived);
    // From another thread: this one answers.
    const QFuture<SingleInstance::Outcome> second = QtConcurrent::run([path] {
        return SingleInstance(path, AppPaths::instanceLock()).claim({QStringLiteral("claude://y")});
    });
    QTRY_VERIFY(second.isFinished());
    EXPECT_EQ(second.result(), SingleInstance::Outcome::forwarded);
    QTRY_COMPARE(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).toString(), QStringLiteral("claude://y"));
}

TEST(SingleInstance, AMessageCutShortIsNeverDelivered)
{
    SingleInstance first(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(first.claim({}), SingleInstance::Outcome::primary);
    ASSERT_TRUE(first.listen());
    QSignalSpy links(&first, &SingleInstance::linkReceived);

    QLocalSocket client;
    client.connectToServer(first.socketPath());
    ASSERT_TRUE(client.waitForConnected(2000));
    const QByteArray whole = SingleInstance::encode(QStringLiteral("claude://complete"));
    const QByteArray cut = SingleInstance::encode(QStringLiteral("claude://cut-short")).chopped(4);
    client.write(whole + cut);
    client.waitForBytesWritten(2000);
    client.disconnectFromServer();

    QTRY_COMPARE(links.count(), 1);
    // The server lets go of a connection once its peer has closed it: whatever the close
    // could deliver has been delivered by then.
    QTRY_VERIFY(first.findChildren<QLocalSocket *>().isEmpty());
    EXPECT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).toString(), QStringLiteral("claude://complete"));
}

// A running instance that takes no connection although it has run for a while: hung before
// it listens. The lock in the data folder still tells a later start that the home has its
// instance, and the start names its process and how to end it, as for one that does not
// answer. One that listens in another runtime folder (another session of the user) is not
// hung: the start says where it runs. Both are said at once.
TEST(SingleInstance, ALaterStartThatCannotReachTheRunningOneOfTheHomeSaysWhy)
{
    enum class Running { hungBeforeItListens, listeningInAnotherSession };
    struct Case
    {
        Running running;
        SingleInstance::Outcome outcome;
        QString says;
    };
    const qint64 pid = QCoreApplication::applicationPid();
    const Case cases[] = {
        {Running::hungBeforeItListens, SingleInstance::Outcome::notAnswering, QStringLiteral("kill\u00a0%1").arg(pid)},
        {Running::listeningInAnotherSession, SingleInstance::Outcome::unreachable, QStringLiteral("another session")},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        SingleInstance first(AppPaths::instanceSocket(), AppPaths::instanceLock());
        ASSERT_EQ(first.claim({}), SingleInstance::Outcome::primary);
        QString socket = AppPaths::instanceSocket();
        if (c.running == Running::listeningInAnotherSession) {
            ASSERT_TRUE(first.listen());
            socket = AppPaths::home() + QStringLiteral("/other-runtime/KelvoAI.socket");
        }

        // Whatever this process's age, it has run long enough to have listened; the wait for
        // one starting is never reached.
        SingleInstance later(socket, AppPaths::instanceLock(),
                             {std::chrono::milliseconds(300), std::chrono::seconds(5), std::chrono::milliseconds(0)});
        EXPECT_EQ(later.claim({QStringLiteral("claude://y")}), c.outcome);
        const QString said = later.errorString();
        EXPECT_TRUE(said.contains(QStringLiteral("process %1").arg(pid))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
        if (c.running == Running::listeningInAnotherSession) {
            EXPECT_FALSE(said.contains(QStringLiteral("kill"))) << said.toStdString();
        }
    }
}

// A running instance that started moments ago (a cold start at login) and does not listen
// yet: a later start goes on waiting for it past the usual wait, and hands its link over once
// it listens. Every look of the later start opens the lock file: its second look, made after
// the usual wait (none here) is over, shows that it waits.
TEST(SingleInstance, ALaterStartWaitsForARunningOneThatStartedMomentsAgo)
{
    SingleInstance first(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(first.claim({}), SingleInstance::Outcome::primary);
    QSignalSpy links(&first, &SingleInstance::linkReceived);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(AppPaths::instanceLock()).constData(), IN_OPEN), 0);

    const QFuture<SingleInstance::Outcome> later = QtConcurrent::run([] {
        return SingleInstance(AppPaths::instanceSocket(), AppPaths::instanceLock(),
                              {std::chrono::milliseconds(0), std::chrono::seconds(30), std::chrono::hours(1)})
            .claim({QStringLiteral("claude://later")});
    });
    int opens = 0;
    while (opens < 2 && !later.isFinished()) {
        pollfd event {watch, POLLIN, 0};
        if (::poll(&event, 1, 100) > 0) {
            inotify_event events[16];
            const ssize_t size = ::read(watch, events, sizeof events);
            opens += int(std::max<ssize_t>(size, 0) / ssize_t(sizeof(inotify_event)));
        }
    }
    ::close(watch);
    ASSERT_FALSE(later.isFinished()) << "it gave up on the starting instance";
    ASSERT_TRUE(first.listen());

    QTRY_VERIFY_WITH_TIMEOUT(later.isFinished(), 20000);
    EXPECT_EQ(later.result(), SingleInstance::Outcome::forwarded);
    QTRY_COMPARE(links.count(), 1);
}

// Whatever a crash, a power cut or a copied home left in place of the lock, a start takes it
// at once: it would wait for an instance to listen (here, an hour) only if one held it.
TEST(SingleInstance, ALockThatNoProcessHoldsNeverMakesAStartWait)
{
    for (const KelvoTest::StaleLock kind : {KelvoTest::StaleLock::empty, KelvoTest::StaleLock::garbage,
                                            KelvoTest::StaleLock::fifo}) {
        KelvoTest::TestHome home;
        ASSERT_TRUE(KelvoTest::makeStaleLock(kind, AppPaths::instanceLock(), home.path() + QStringLiteral("/outside")));
        SingleInstance start(AppPaths::instanceSocket(), AppPaths::instanceLock(), {std::chrono::hours(1), std::chrono::hours(1), std::chrono::hours(1)});
        EXPECT_EQ(start.claim({}), SingleInstance::Outcome::primary) << KelvoTest::nameOf(kind);
    }
}

// A data folder that takes no lock file: whether an instance runs cannot be known, so the
// start gives up, naming the folder and how to go on.
TEST(SingleInstance, WithoutALockTheStartSaysWhyNamingTheFolder)
{
    KelvoTest::TestHome home;
    const QString notAFolder = home.writeFile(QStringLiteral("data"), "a file");
    SingleInstance start(AppPaths::instanceSocket(), notAFolder + QStringLiteral("/KelvoAI/KelvoAI.lock"));
    EXPECT_EQ(start.claim({}), SingleInstance::Outcome::unavailable);
    EXPECT_TRUE(start.errorString().contains(notAFolder + QStringLiteral("/KelvoAI"))) << start.errorString().toStdString();
}

// The running instance listens only once its start-up has read its files; a start meanwhile
// waits for it instead of running beside it.
TEST(SingleInstance, ALaterStartWaitsForTheRunningOneToListen)
{
    SingleInstance first(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(first.claim({}), SingleInstance::Outcome::primary);
    QSignalSpy links(&first, &SingleInstance::linkReceived);

    QProcess later;
    later.start(KelvoTest::programsDir() + QStringLiteral("/KelvoAI"), {QStringLiteral("claude://later")});
    ASSERT_TRUE(later.waitForStarted());
    ASSERT_TRUE(first.listen());

    QSignalSpy finished(&later, &QProcess::finished);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(later.exitCode(), 0);
    QTRY_COMPARE(links.count(), 1);
}

// A running instance that takes no message (stopped, or stuck): the later start says so,
// naming its process and how to end it, instead of ending as if its links had been taken.
// Here the running one is this process, whose loop does not run while the later one waits.
TEST(SingleInstance, ALaterStartThatGetsNoAnswerSaysTheRunningOneIsNotAnswering)
{
    SingleInstance first(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(first.claim({}), SingleInstance::Outcome::primary);
    ASSERT_TRUE(first.listen());

    SingleInstance later(AppPaths::instanceSocket(), AppPaths::instanceLock(),
                         {std::chrono::hours(1), std::chrono::milliseconds(300), std::chrono::hours(1)});
    EXPECT_EQ(later.claim({QStringLiteral("claude://x")}), SingleInstance::Outcome::notAnswering);
    const QString said = later.errorString();
    EXPECT_TRUE(said.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid()))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("kill\u00a0%1").arg(QCoreApplication::applicationPid()))) << said.toStdString();
}

// The running instance quits (here, with a backup to finish): a later start neither hands it
// its links nor says it is running; it is told to wait, and once the quit has ended it is
// the running instance itself.
TEST(SingleInstance, AStartWhileTheRunningOneQuitsWaitsForItsEnd)
{
    auto first = std::make_unique<SingleInstance>(AppPaths::instanceSocket(), AppPaths::instanceLock());
    ASSERT_EQ(first->claim({}), SingleInstance::Outcome::primary);
    ASSERT_TRUE(first->listen());
    first->announceEnding(InstanceLock::Holder::Phase::finishingBackup);

    SingleInstance later(AppPaths::instanceSocket(), AppPaths::instanceLock(), {std::chrono::hours(1), std::chrono::hours(1), std::chrono::hours(1)});
    EXPECT_EQ(later.claim({QStringLiteral("claude://x")}), SingleInstance::Outcome::quitting);
    EXPECT_EQ(later.holder().phase, InstanceLock::Holder::Phase::finishingBackup);
    EXPECT_EQ(later.holder().pid, QCoreApplication::applicationPid());

    first.reset();
    EXPECT_EQ(later.claim({QStringLiteral("claude://x")}), SingleInstance::Outcome::primary);
}

// A shared home whose instance runs on another computer: its socket is in that computer's
// runtime folder, so a start here says so at once rather than waiting for it to listen, held
// or not (a mount whose flocks stay on each computer shows none of that computer's). Should
// that instance be gone, the user learns which file to remove.
TEST(SingleInstance, AnInstanceOnAnotherComputerIsSaidAtOnceWithHowToRemoveItsLock)
{
    enum class Held { withFlock, withoutFlock };
    for (const Held held : {Held::withFlock, Held::withoutFlock}) {
        KelvoTest::TestHome home;
        InstanceLock elsewhere(AppPaths::instanceLock());
        QDir().mkpath(QFileInfo(AppPaths::instanceLock()).path());
        if (held == Held::withFlock) {
            ASSERT_EQ(elsewhere.tryLock()->verdict, InstanceLock::Attempt::Verdict::taken);
        }
        ASSERT_TRUE(KelvoTest::rewriteInPlace(AppPaths::instanceLock(),
                                              KelvoTest::lockLines(4242, QStringLiteral("KelvoAI"), QStringLiteral("lab-07"),
                                                                   "0123456789abcdef", "00000000-0000-0000-0000-000000000000")));

        SingleInstance start(AppPaths::instanceSocket(), AppPaths::instanceLock(),
                             {std::chrono::hours(1), std::chrono::hours(1), std::chrono::hours(1)});
        EXPECT_EQ(start.claim({}), SingleInstance::Outcome::elsewhere);
        const QString said = start.errorString();
        EXPECT_TRUE(said.contains(QStringLiteral("“lab-07”"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("rm\u00a0'") + AppPaths::instanceLock() + u'\'')) << said.toStdString();
    }
}
