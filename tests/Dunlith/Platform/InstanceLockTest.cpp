#include "Platform/InstanceLock.h"

#include "Platform/FileDescriptor.h"
#include "Common/SpecialFiles.h"
#include "Common/StaleLocks.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Common/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <latch>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using KelvoTest::StaleLock;
using KelvoTest::TestHome;
using Verdict = InstanceLock::Attempt::Verdict;

namespace {

QString lockPath(const TestHome &home)
{
    return home.dataHome() + QStringLiteral("/KelvoAI/KelvoAI.lock");
}

qint64 pidIn(const QString &path)
{
    return InstanceLock::Holder::parse(KelvoTest::readAll(path)).pid;
}

void chownTo(const QString &path, const KelvoTest::OtherUser &user)
{
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), user.uid, user.gid), 0);
}

void expectTakes(InstanceLock &lock)
{
    const auto attempt = lock.tryLock();
    ASSERT_TRUE(attempt) << attempt.error().description().toStdString();
    EXPECT_EQ(attempt->verdict, Verdict::taken);
}

// The lock's folder, with `mode`, is the folder of the user the test acts as (see
// ActingUnprivileged): a test that runs as root gives it to "nobody".
void giveLockFolder(const TestHome &home, const QString &folder, mode_t mode)
{
    if (const auto other = KelvoTest::otherUser()) {
        ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
        for (const QString &owned : {home.dataHome(), folder})
            chownTo(owned, *other);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
}

// NFS makes an exclusive flock a lock taken on the server, which only a descriptor open for
// writing takes; through one open for reading only, flock fails with EBADF.
InstanceLock::System asOnNfs()
{
    InstanceLock::System system = InstanceLock::System::real();
    system.lock = [](int fd, int operation) {
        if ((operation & LOCK_EX) && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return -1;
        }
        return ::flock(fd, operation);
    };
    return system;
}

// A file system without flock.
InstanceLock::System withoutFlock()
{
    InstanceLock::System system = InstanceLock::System::real();
    system.lock = [](int, int) {
        errno = ENOLCK;
        return -1;
    };
    return system;
}

// What a case leaves running while the lock is tried: the other start holding the lock, the
// other user's process.
struct Scene
{
    QString path;
    // The file system's own calls, as every start on it makes them.
    InstanceLock::System system;
    std::unique_ptr<InstanceLock> other;
    std::unique_ptr<QProcess> process;
    int links = 0;
};

// A process of another user that lives while the scene does: "nobody"'s when the test may
// make one, init's otherwise; and the program it runs, as a lock file would name it.
std::pair<qint64, QString> otherUsersProcess(Scene &scene)
{
    const auto other = KelvoTest::otherUser();
    if (!other)
        return {1, QStringLiteral("init")};
    scene.process = std::make_unique<QProcess>();
    scene.process->setChildProcessModifier([user = *other] {
        if (::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(125);
    });
    scene.process->start(QStringLiteral("sleep"), {QStringLiteral("300")});
    EXPECT_TRUE(scene.process->waitForStarted());
    return {scene.process->processId(), QStringLiteral("sleep")};
}

QByteArray namingThisComputer(qint64 pid, const QString &program)
{
    return KelvoTest::lockLines(pid, program, QSysInfo::machineHostName(), QSysInfo::machineUniqueId(),
                                QSysInfo::bootUniqueId());
}

// The scene's file system, on which `race` runs once, as this start names its first file
// (its claim on what it found, or its new lock file): another start's work just then.
InstanceLock::System racedAtFirstLink(Scene &scene, std::function<void(Scene &)> race)
{
    InstanceLock::System system = scene.system;
    system.linkOpenFile = [&scene, race = std::move(race), link = system.linkOpenFile](int fd, const char *to) {
        if (scene.links++ == 0)
            race(scene);
        return link(fd, to);
    };
    return system;
}

// Another start takes the lock, through the whole of its own way.
void anotherStartTakesIt(Scene &scene)
{
    scene.other = std::make_unique<InstanceLock>(scene.path, scene.system);
    const auto attempt = scene.other->tryLock();
    ASSERT_TRUE(attempt) << attempt.error().description().toStdString();
    EXPECT_EQ(attempt->verdict, Verdict::taken);
}

// What the lock's folder holds beside the lock file: nothing a start left on its way.
QStringList besideTheLock(const QString &path)
{
    QStringList names = QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                               | QDir::NoDotAndDotDot);
    names.removeAll(QFileInfo(path).fileName());
    names.removeIf([](const QString &name) { return name.contains(QStringLiteral(".unreadable-")); });
    return names;
}

} // namespace

// Where flock is missing, refused as NFS refuses it, or raced by another start replacing what
// was in the lock's place: the lock is held by a live start only, and a start that found
// something to replace removes that and nothing else.
TEST(InstanceLock, OnlyALiveStartHoldsItWhateverTheFileSystemOrARacingStart)
{
    struct Case
    {
        const char *what;
        InstanceLock::System (*fileSystem)();
        std::function<void(Scene &)> setUp;
        // Another start's work as this one names its first file; none when nothing races.
        std::function<void(Scene &)> race;
        Verdict expected;
    };
    const auto staleLock = [](StaleLock kind) {
        return [kind](Scene &scene) { ASSERT_TRUE(KelvoTest::makeStaleLock(kind, scene.path, QString())); };
    };
    const Case cases[] = {
        {"NFS, held by a live start on another computer", asOnNfs,
         [](Scene &scene) {
             anotherStartTakesIt(scene);
             ASSERT_TRUE(KelvoTest::rewriteInPlace(
                 scene.path, KelvoTest::lockLines(4242, QStringLiteral("KelvoAI"), QStringLiteral("elsewhere"),
                                                  "0123456789abcdef", "00000000-0000-0000-0000-000000000000")));
         },
         nullptr, Verdict::held},
        {"NFS, left by an ended start", asOnNfs, staleLock(StaleLock::endedProcess), nullptr, Verdict::taken},
        {"no flock, naming another user's live process", withoutFlock,
         [](Scene &scene) {
             const auto [pid, program] = otherUsersProcess(scene);
             ASSERT_TRUE(KelvoTest::rewriteInPlace(scene.path, namingThisComputer(pid, program)));
         },
         nullptr, Verdict::taken},
        {"no flock, naming this user's live instance", withoutFlock,
         [](Scene &scene) {
             ASSERT_TRUE(KelvoTest::rewriteInPlace(
                 scene.path, namingThisComputer(QCoreApplication::applicationPid(), QCoreApplication::applicationName())));
         },
         nullptr, Verdict::held},
        // Which this computer cannot look into: it may run there.
        {"no flock, naming a process on another computer", withoutFlock, staleLock(StaleLock::otherComputer), nullptr,
         Verdict::held},
        // A mount whose flocks stay on each computer: the flock taken here tells nothing.
        {"flock on this computer alone, naming a process on another computer", InstanceLock::System::real,
         staleLock(StaleLock::otherComputer), nullptr, Verdict::held},
        {"no flock, left by an ended start", withoutFlock, staleLock(StaleLock::endedProcess), nullptr, Verdict::taken},
        {"no flock, left by an ended start that another start replaced just before this one", withoutFlock,
         staleLock(StaleLock::endedProcess), anotherStartTakesIt, Verdict::held},
        {"a FIFO set aside by another start, which took the lock, just before this one", InstanceLock::System::real,
         staleLock(StaleLock::fifo), anotherStartTakesIt, Verdict::held},
        {"a FIFO set aside by another start just before this one", InstanceLock::System::real,
         staleLock(StaleLock::fifo),
         [](Scene &scene) {
             EXPECT_EQ(::rename(QFile::encodeName(scene.path).constData(),
                                QFile::encodeName(scene.path + QStringLiteral(".unreadable-other")).constData()),
                       0);
         },
         Verdict::taken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestHome home;
        Scene scene;
        scene.path = lockPath(home);
        scene.system = c.fileSystem();
        QDir().mkpath(QFileInfo(scene.path).path());
        ASSERT_NO_FATAL_FAILURE(c.setUp(scene));
        const QByteArray before = QFileInfo(scene.path).isFile() ? KelvoTest::readAll(scene.path) : QByteArray();

        InstanceLock lock(scene.path, c.race ? racedAtFirstLink(scene, c.race) : scene.system);
        const auto attempt = lock.tryLock();

        ASSERT_TRUE(attempt) << attempt.error().description().toStdString();
        EXPECT_EQ(attempt->verdict, c.expected);
        EXPECT_EQ(lock.isLocked(), c.expected == Verdict::taken);
        if (c.expected == Verdict::held) {
            // Whoever holds it keeps it, and is named.
            EXPECT_EQ(attempt->holder.pid, pidIn(scene.path));
            InstanceLock third(scene.path, scene.system);
            EXPECT_EQ(third.tryLock()->verdict, Verdict::held);
            if (!scene.other) {
                EXPECT_EQ(KelvoTest::readAll(scene.path), before);
            }
        } else {
            EXPECT_EQ(pidIn(scene.path), QCoreApplication::applicationPid());
        }
        EXPECT_EQ(besideTheLock(scene.path), QStringList());
    }
}

class InstanceLockStale : public ::testing::TestWithParam<StaleLock>
{
};

// Nothing holds these: the lock is taken at once, and what is no lock file is set aside
// without being opened, as it was.
TEST_P(InstanceLockStale, IsTakenAtOnce)
{
    TestHome home;
    const QString path = lockPath(home);
    const QString outside = home.path() + QStringLiteral("/outside");
    if (!KelvoTest::makeStaleLock(GetParam(), path, outside))
        GTEST_SKIP() << "this system does not allow making it";

    InstanceLock lock(path);
    const auto attempt = lock.tryLock();

    ASSERT_TRUE(attempt) << attempt.error().description().toStdString();
    EXPECT_EQ(attempt->verdict, Verdict::taken);
    EXPECT_TRUE(lock.isLocked());
    EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    EXPECT_EQ(pidIn(path), QCoreApplication::applicationPid());
    if (const auto special = KelvoTest::specialFileOf(GetParam())) {
        const QString aside = KelvoTest::whereNow(path);
        EXPECT_NE(aside, path);
        EXPECT_TRUE(KelvoTest::isUntouched(*special, aside, outside));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstanceLockStale, ::testing::ValuesIn(KelvoTest::allStaleLocks()),
                         [](const auto &info) { return KelvoTest::nameOf(info.param); });

TEST(InstanceLock, ALiveHolderKeepsItUntilItLetsGoAndIsNamed)
{
    TestHome home;
    const QString path = lockPath(home);
    QDir().mkpath(QFileInfo(path).path());
    InstanceLock first(path);
    ASSERT_EQ(first.tryLock()->verdict, Verdict::taken);

    // Another open of the file, as another process's: the flock is not its own.
    InstanceLock second(path);
    const auto held = second.tryLock();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->verdict, Verdict::held);
    EXPECT_EQ(held->holder.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(held->holder.host, QSysInfo::machineHostName());
    EXPECT_FALSE(second.isLocked());

    first.unlock();
    EXPECT_FALSE(QFileInfo::exists(path)) << "the file goes with the lock";
    EXPECT_EQ(second.tryLock()->verdict, Verdict::taken);
}

// Twenty starts at once over a lock that no process holds, on a file system without flock:
// one takes it, and every other one finds it held by that one.
TEST(InstanceLock, OfStartsRacingWithoutFlockOneTakesIt)
{
    constexpr int starts = 20;
    // Each call lets the other starts run a little, so that their steps mingle.
    const auto mingle = [] {
        std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(200)));
    };
    InstanceLock::System system = withoutFlock();
    system.lock = [mingle](int, int) {
        mingle();
        errno = ENOLCK;
        return -1;
    };
    system.linkOpenFile = [mingle, link = system.linkOpenFile](int fd, const char *to) {
        mingle();
        return link(fd, to);
    };
    for (const StaleLock kind : {StaleLock::endedProcess, StaleLock::empty, StaleLock::fifo}) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(KelvoTest::nameOf(kind) + " round " + std::to_string(round));
            TestHome home;
            const QString path = lockPath(home);
            ASSERT_TRUE(KelvoTest::makeStaleLock(kind, path, QString()));
            std::vector<std::unique_ptr<InstanceLock>> locks;
            for (int start = 0; start < starts; ++start)
                locks.push_back(std::make_unique<InstanceLock>(path, system));
            std::vector<tl::expected<InstanceLock::Attempt, FileError>> attempts(starts);
            std::latch ready(starts);
            std::vector<std::thread> threads;
            for (int start = 0; start < starts; ++start) {
                threads.emplace_back([&, start] {
                    ready.arrive_and_wait();
                    attempts[size_t(start)] = locks[size_t(start)]->tryLock();
                });
            }
            for (std::thread &thread : threads)
                thread.join();

            int taken = 0;
            for (const auto &attempt : attempts) {
                ASSERT_TRUE(attempt) << attempt.error().description().toStdString();
                taken += attempt->verdict == Verdict::taken;
                EXPECT_EQ(attempt->holder.pid, QCoreApplication::applicationPid());
            }
            EXPECT_EQ(taken, 1);
            EXPECT_EQ(pidIn(path), QCoreApplication::applicationPid());
            EXPECT_EQ(besideTheLock(path), QStringList());
        }
    }
}

// A start that ends while it replaces what it found (here, as it sets a FIFO aside) leaves its
// claim on it, which keeps no later start out.
TEST(InstanceLock, AStartThatEndedWhileReplacingKeepsNoLaterStartOut)
{
    for (InstanceLock::System (*fileSystem)() : {InstanceLock::System::real, withoutFlock}) {
        TestHome home;
        const QString path = lockPath(home);
        ASSERT_TRUE(KelvoTest::makeStaleLock(StaleLock::fifo, path, QString()));
        InstanceLock::System dying = fileSystem();
        dying.renameNoReplace = [](const char *, const char *) -> int { ::_exit(0); };
        const pid_t start = ::fork();
        if (start == 0) {
            InstanceLock(path, dying).tryLock();
            ::_exit(1);
        }
        ASSERT_GT(start, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(start, &status, 0), start);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "it ended as it set the FIFO aside";
        ASSERT_NE(besideTheLock(path), QStringList()) << "its claim is left";

        InstanceLock lock(path, fileSystem());
        ASSERT_NO_FATAL_FAILURE(expectTakes(lock));
        EXPECT_EQ(pidIn(path), QCoreApplication::applicationPid());
        EXPECT_EQ(besideTheLock(path), QStringList());
    }
}

// Starts that ended on their way (killed, a power cut) left claims on what they replaced, one
// on the other, and new files not yet named: a later start removes them once nothing holds
// them, a chain of any length too. A new file made a moment ago may still be on its way.
TEST(InstanceLock, WhatEndedStartsLeftBesideItIsRemoved)
{
    for (InstanceLock::System (*fileSystem)() : {InstanceLock::System::real, withoutFlock}) {
        TestHome home;
        const QString path = lockPath(home);
        ASSERT_TRUE(KelvoTest::makeStaleLock(StaleLock::endedProcess, path, QString()));
        const QByteArray ended = KelvoTest::readAll(path);
        QString claimed = path;
        for (int depth = 0; depth < 5; ++depth) {
            struct stat entry {};
            ASSERT_EQ(::stat(QFile::encodeName(claimed).constData(), &entry), 0);
            claimed += QStringLiteral(".claim-") + QString::number(entry.st_ino);
            ASSERT_TRUE(KelvoTest::rewriteInPlace(claimed, ended));
        }
        // A claim on a lock file that is gone by now, and new files of every age.
        ASSERT_TRUE(KelvoTest::rewriteInPlace(path + QStringLiteral(".claim-1"), ended));
        const QString oldNewFile = path + QStringLiteral(".new-1-5e1f");
        ASSERT_TRUE(KelvoTest::rewriteInPlace(oldNewFile, ended));
        ASSERT_TRUE(KelvoTest::ageByAnHour(oldNewFile));
        const QString oldEmptyNewFile = path + QStringLiteral(".claim-1.new-1-7a2c");
        ASSERT_TRUE(KelvoTest::rewriteInPlace(oldEmptyNewFile, QByteArray()));
        ASSERT_TRUE(KelvoTest::ageByAnHour(oldEmptyNewFile));
        const QString freshNewFile = path + QStringLiteral(".new-1-9b3d");
        ASSERT_TRUE(KelvoTest::rewriteInPlace(freshNewFile, QByteArray()));

        InstanceLock lock(path, fileSystem());
        ASSERT_NO_FATAL_FAILURE(expectTakes(lock));

        EXPECT_EQ(pidIn(path), QCoreApplication::applicationPid());
        EXPECT_EQ(besideTheLock(path), QStringList {QFileInfo(freshNewFile).fileName()});
    }
}

// A start's claim on what it replaces, left on a shared home by a start of another computer:
// where flock works, the claim keeps a later start out only while its maker holds it, as a
// lock file does; where no flock tells, its maker may still be at work there, and nothing it
// claimed is touched.
TEST(InstanceLock, AClaimOfAnotherComputersStartKeepsOthersOutOnlyWhileItIsHeld)
{
    struct Case
    {
        const char *what;
        InstanceLock::System (*fileSystem)();
        bool heldByItsMaker;
        bool taken;
    };
    const Case cases[] = {
        {"flock, its maker ended", InstanceLock::System::real, false, true},
        {"flock, its maker still replacing", InstanceLock::System::real, true, false},
        {"no flock", withoutFlock, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestHome home;
        const QString path = lockPath(home);
        ASSERT_TRUE(KelvoTest::makeStaleLock(StaleLock::endedProcess, path, QString()));
        const QByteArray stale = KelvoTest::readAll(path);
        struct stat found {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &found), 0);
        const QString claim = path + QStringLiteral(".claim-") + QString::number(found.st_ino);
        ASSERT_TRUE(KelvoTest::rewriteInPlace(
            claim, KelvoTest::lockLines(4242, QStringLiteral("KelvoAI"), QStringLiteral("elsewhere"),
                                        "0123456789abcdef0123456789abcdef", "00000000-0000-0000-0000-000000000000")));
        QFile maker(claim);
        ASSERT_TRUE(maker.open(QIODevice::ReadWrite));
        if (c.heldByItsMaker) {
            ASSERT_EQ(::flock(maker.handle(), LOCK_EX | LOCK_NB), 0);
        }

        InstanceLock lock(path, c.fileSystem());
        const auto attempt = lock.tryLock();

        EXPECT_EQ(attempt && attempt->verdict == Verdict::taken, c.taken);
        EXPECT_EQ(lock.isLocked(), c.taken);
        if (c.taken) {
            EXPECT_EQ(pidIn(path), QCoreApplication::applicationPid());
            EXPECT_EQ(besideTheLock(path), QStringList());
        } else {
            EXPECT_EQ(KelvoTest::readAll(path), stale);
            EXPECT_TRUE(QFileInfo::exists(claim));
        }
    }
}

// A file found at the lock's path is never written into: it may be a hard link to a file of
// the user's, or another user's file. Where the folder takes no new file, the flock on the
// found file is the lock, and what the run says of itself is written nowhere.
TEST(InstanceLock, AFileFoundThereIsNeverWrittenInto)
{
    enum class Found { linkToTheUsersNotes, anotherUsersFile };
    const auto other = KelvoTest::otherUser();
    for (const mode_t folderMode : {mode_t(0755), mode_t(0555)}) {
        for (const Found found : {Found::linkToTheUsersNotes, Found::anotherUsersFile}) {
            SCOPED_TRACE(folderMode == 0755 ? "a folder that takes a new file" : "a read-only folder");
            if (found == Found::anotherUsersFile && !other)
                continue; // only root makes one
            TestHome home;
            const QString path = lockPath(home);
            const QString folder = QFileInfo(path).path();
            QDir().mkpath(folder);
            QString notes = home.writeFile(QStringLiteral("home/notes.txt"), "keep me");
            if (found == Found::linkToTheUsersNotes) {
                ASSERT_EQ(::link(QFile::encodeName(notes).constData(), QFile::encodeName(path).constData()), 0);
            } else {
                notes = path;
                ASSERT_TRUE(KelvoTest::rewriteInPlace(notes, "keep me"));
                ASSERT_EQ(::chmod(QFile::encodeName(notes).constData(), 0666), 0);
            }
            // The file stays open here, for what it holds once the lock's path names another.
            QFile kept(notes);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            if (other && found == Found::linkToTheUsersNotes)
                chownTo(notes, *other);
            ASSERT_NO_FATAL_FAILURE(giveLockFolder(home, folder, folderMode));
            {
                const KelvoTest::ActingUnprivileged acting;
                InstanceLock lock(path);
                ASSERT_NO_FATAL_FAILURE(expectTakes(lock));
                lock.announce(InstanceLock::Holder::Phase::quitting);
            }
            EXPECT_EQ(FileDescriptor::readAtStart(kept.handle(), 100), "keep me");
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
    }
}

// Earlier versions of the program locked the home with QLockFile: each sees the other's
// lock while it is held.
TEST(InstanceLock, EarlierVersionsLocksAreSeenBothWays)
{
    TestHome home;
    const QString path = lockPath(home);
    QDir().mkpath(QFileInfo(path).path());
    {
        QLockFile earlier(path);
        ASSERT_TRUE(earlier.tryLock(0));
        InstanceLock lock(path);
        EXPECT_EQ(lock.tryLock()->verdict, Verdict::held);
    }
    InstanceLock lock(path);
    ASSERT_EQ(lock.tryLock()->verdict, Verdict::taken);
    QLockFile later(path);
    later.setStaleLockTime(0);
    EXPECT_FALSE(later.tryLock(0));
    EXPECT_EQ(later.error(), QLockFile::LockFailedError);
}

// A lock file left read-only by an ended process is replaced by one this process can write;
// where the folder is read-only too, the flock alone is the lock.
TEST(InstanceLock, AReadOnlyLockOfAnEndedProcessIsTaken)
{
    for (const mode_t folderMode : {mode_t(0755), mode_t(0555)}) {
        TestHome home;
        const QString path = lockPath(home);
        const QString folder = QFileInfo(path).path();
        ASSERT_TRUE(KelvoTest::makeStaleLock(StaleLock::readOnlyEndedProcess, path, QString()));
        const qint64 ended = pidIn(path);
        ASSERT_NO_FATAL_FAILURE(giveLockFolder(home, folder, folderMode));

        const KelvoTest::ActingUnprivileged acting;
        InstanceLock lock(path);
        ASSERT_NO_FATAL_FAILURE(expectTakes(lock));
        EXPECT_EQ(pidIn(path), folderMode == 0755 ? QCoreApplication::applicationPid() : ended);
        InstanceLock second(path);
        EXPECT_EQ(second.tryLock()->verdict, Verdict::held);
        lock.unlock();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

// A folder that takes no file (a file where it should be, or read-only) makes no lock, and
// says why.
TEST(InstanceLock, NoLockFileThatCannotBeMadeIsReported)
{
    TestHome home;
    const QString notAFolder = home.writeFile(QStringLiteral("data/KelvoAI"), "a file");
    InstanceLock underAFile(notAFolder + QStringLiteral("/KelvoAI.lock"));
    const auto refused = underAFile.tryLock();
    ASSERT_FALSE(refused);
    EXPECT_FALSE(underAFile.isLocked());
    EXPECT_EQ(KelvoTest::readAll(notAFolder), "a file");

    const QString folder = home.path() + QStringLiteral("/read-only");
    QDir().mkpath(folder);
    if (KelvoTest::otherUser()) {
        ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        const KelvoTest::ActingUnprivileged acting;
        InstanceLock readOnly(folder + QStringLiteral("/KelvoAI.lock"));
        const auto denied = readOnly.tryLock();
        ASSERT_FALSE(denied);
        EXPECT_EQ(denied.error().description(), QString::fromLocal8Bit(std::strerror(EACCES)));
    }
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Without a flock (some network file systems), the file's process decides.
TEST(InstanceLock, AHolderRunsOnlyAsALiveProcessOfItsProgramHereSinceBoot)
{
    using Holder = InstanceLock::Holder;
    const Holder self = Holder::ofThisProcess();
    const auto with = [&self](auto change) {
        Holder holder = self;
        change(holder);
        return holder;
    };
    struct Case
    {
        const char *what;
        Holder holder;
        bool runs;
    };
    const Case cases[] = {
        {"this process", self, true},
        {"ended", with([](Holder &h) { h.pid = KelvoTest::endedProcessId(); }), false},
        {"no process id", with([](Holder &h) { h.pid = 0; }), false},
        {"another program", with([](Holder &h) { h.program = QStringLiteral("KelvoAI"); }), false},
        {"another computer", with([](Holder &h) { h.machineId = "0123456789abcdef"; }), false},
        {"another host, no machine id", with([](Holder &h) {
             h.machineId.clear();
             h.host = QStringLiteral("elsewhere");
         }),
         false},
        {"this host, no machine id", with([](Holder &h) { h.machineId.clear(); }), true},
        {"before the last boot", with([](Holder &h) { h.bootId = "00000000-0000-0000-0000-000000000000"; }), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.holder.runs(), c.runs) << c.what;
    EXPECT_EQ(Holder::parse(self.contents()).pid, self.pid);
    EXPECT_EQ(Holder::parse("garbage\n").pid, 0);
}
