#pragma once

#include "ClaudeDesktop/ClaudeApp.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>

// A private copy of the fake-claude-desktop program, installed as Claude Desktop through
// KELVO_CLAUDE_DESKTOP. Processes are told apart by their executable, so test cases that
// run side by side never see each other's instances; every process of the copy is
// killed when the case ends.
class FakeClaudeDesktop
{
public:
    FakeClaudeDesktop()
        : executable(home.path() + QStringLiteral("/opt/claude/claude-desktop"))
    {
        QDir().mkpath(home.path() + QStringLiteral("/opt/claude"));
        if (!QFile::copy(KelvoTest::programsDir() + QStringLiteral("/fake-claude-desktop"), executable))
            qFatal("fake-claude-desktop is not built");
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
        qputenv(ClaudeApp::overrideVariable, executable.toUtf8());
    }

    ~FakeClaudeDesktop()
    {
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (QFile::symLinkTarget(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")) == executable)
                ::kill(entry.toInt(), SIGKILL);
        }
        qunsetenv(ClaudeApp::overrideVariable);
        qunsetenv("FAKE_CLAUDE_DESKTOP_OPTIONS");
    }

    // Starts the program directly with any arguments (not through ClaudeApp::launch).
    ClaudeInstance start(const QStringList &arguments) const
    {
        qint64 pid = 0;
        QProcess process;
        process.setProgram(executable);
        process.setArguments(arguments);
        if (!process.startDetached(&pid))
            qFatal("cannot start the fake");
        return ClaudeInstance::fromPid(pid_t(pid));
    }

    // Waits until the instance has written its file into the folder.
    static bool waitForFile(const QString &folder)
    {
        return QTest::qWaitFor([&] { return QFile::exists(folder + QStringLiteral("/fake-claude-desktop.txt")); },
                               5000);
    }

    KelvoTest::TestHome home;
    const QString executable;
};
