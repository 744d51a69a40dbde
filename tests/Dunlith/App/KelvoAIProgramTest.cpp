// The program KelvoAI run as a user would: a first start, then later starts with links.
#include "Platform/AppPaths.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Common/TestFiles.h"
#include "Common/TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

using KelvoTest::readAll;

namespace {

QString program()
{
    return KelvoTest::programsDir() + QStringLiteral("/KelvoAI");
}

} // namespace

TEST(KelvoAIProgram, ASecondStartHandsItsClaudeLinkToTheFirstOnesAccountsAndEnds)
{
    FakeClaudeDesktop fake;
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
    // Claude Desktop's default instance is where the links go when no account was active.
    const QString claudeFolder = AppPaths::claudeDesktopConfigFolder();
    const ClaudeInstance claude = fake.start({});
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(claudeFolder));

    QProcess first;
    first.start(program());
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(AppPaths::instanceSocket()); }, 20000));

    QProcess later;
    for (const QString &link : {QStringLiteral("https://claude.ai/x"), QStringLiteral("claude://login?code=one")}) {
        later.start(program(), {link});
        ASSERT_TRUE(later.waitForFinished(20000)) << link.toStdString();
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << link.toStdString();
    }

    // The relay starts Claude Desktop again on the default folder with the link, and the
    // fake records that hand-over. The other scheme, sent before, never got there.
    const QString activations = claudeFolder + QStringLiteral("/fake-claude-desktop.activations");
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(activations).contains("claude://login?code=one"); }, 20000))
        << readAll(activations).toStdString();
    EXPECT_FALSE(readAll(activations).contains("https://")) << readAll(activations).toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // A quit request ends the first start through its quit sequence.
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(claude.isTerminated());
}
