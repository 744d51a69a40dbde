/*
 * Takes the Claude Code side of MCPIntegration through its steps: asking whether kelvo-mcp is
 * registered, registering or removing it through the `claude` tool, and handling the command files
 * setup.md and set.md. A test builds a TestHome, then links the real tool into it, sets up a
 * FakeClaude with a chosen exit status and output, or leaves the tool out. Operations that run the
 * tool come back as futures, which the helpers wait for and turn into a plain value or an optional
 * failure.
 */
#include "ClaudeCode/ClaudeCodeCLIError.h"
#include "HubTestSupport.h"
#include "Base/KelvoError.h"

#include <sys/xattr.h>

using HubTest::FakeClaude;
using HubTest::readAll;
using KelvoTest::TestHome;
using State = MCPIntegration::State;

namespace {

// Blocks until the operation has ended. result() throws again an exception the future carries, so
// an unexpected failure ends the test instead of passing for a state.
template <typename T>
T resultOf(QFuture<T> future)
{
    return future.result();
}

// Runs an operation to its end; returns the failure's kind and text, if it failed.
std::optional<std::pair<ClaudeCodeCLIError::Kind, QString>> failureOf(QFuture<void> future)
{
    try {
        // Waiting throws again what the future stores, which is how an operation without a result
        // reports its failure.
        future.waitForFinished();
    } catch (const ClaudeCodeCLIError &error) {
        return std::pair {error.kind(), error.description()};
    }
    return std::nullopt;
}

// Asks the tool itself, not MCPIntegration, so an installation is checked against what the tool
// stored. A line such as `  Command: /x/kelvo-mcp` is trimmed, and mid(9) drops the nine
// characters of `Command: `, leaving `/x/kelvo-mcp`. Without such a line the result is empty.
QString registeredCommand(const std::optional<QString> &folder)
{
    const auto result = ClaudeCodeCLI::runRaw({"mcp", "get", "kelvo-ai"}, folder);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    for (const QString &line : QString::fromUtf8(result.out).split('\n'))
        if (line.trimmed().startsWith("Command: "))
            return line.trimmed().mid(9);
    return {};
}

QString fixture(const QString &name) { return KelvoTest::fixturePath(name); }

} // namespace

TEST(MCPIntegrationCode, RegistersChecksAndRemovesWithTheRealTool)
{
    TestHome t;
    linkRealClaudeTool(t);
    const QString folder = t.path() + "/Dunlith/profiles/B/claude-code";
    const QString executable = t.path() + "/opt/kelvo ai/bin/kelvo-mcp";
    EXPECT_EQ(resultOf(MCPIntegration::codeState(folder, executable)), State::notInstalled());

    EXPECT_EQ(failureOf(MCPIntegration::installCode(folder, executable)), std::nullopt);
    EXPECT_EQ(registeredCommand(folder), executable);
    EXPECT_EQ(resultOf(MCPIntegration::codeState(folder, executable)), State::installed());
    EXPECT_EQ(readAll(folder + "/commands/setup.md"), readAll(fixture("setup.md")));
    EXPECT_EQ(readAll(folder + "/commands/set.md"), readAll(fixture("set.md")));
    EXPECT_FALSE(QFileInfo::exists(t.home() + "/.claude")) << "the default configuration is not touched";

    // Installing again replaces the registration instead of failing on a duplicate.
    EXPECT_EQ(failureOf(MCPIntegration::installCode(folder, executable)), std::nullopt);
    EXPECT_EQ(registeredCommand(folder), executable);

    const State other = resultOf(MCPIntegration::codeState(folder, t.path() + "/new/kelvo-mcp"));
    EXPECT_EQ(other.kind, State::Kind::outdated);
    EXPECT_TRUE(other.text.contains("Command: " + executable)) << other.text.toStdString();

    EXPECT_EQ(failureOf(MCPIntegration::uninstallCode(folder)), std::nullopt);
    EXPECT_EQ(resultOf(MCPIntegration::codeState(folder, executable)), State::notInstalled());
    EXPECT_FALSE(QFileInfo::exists(folder + "/commands/setup.md"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/commands/set.md"));
    EXPECT_EQ(failureOf(MCPIntegration::uninstallCode(folder)), std::nullopt) << "removing nothing is no error";
}

// `/home/u/old/bin/kelvo-mcp` ends in `/bin/kelvo-mcp`, so a plain search for the current path in
// the answer would report it as installed. The whole command has to be equal.
TEST(MCPIntegrationCode, AnOlderPathThatEndsInTheCurrentOneNeedsRepair)
{
    TestHome t;
    linkRealClaudeTool(t);
    const QString folder = t.path() + "/claude-code";
    const QString current = "/bin/kelvo-mcp";
    EXPECT_EQ(failureOf(MCPIntegration::installCode(folder, "/home/u/old/bin/kelvo-mcp")), std::nullopt);
    const State state = resultOf(MCPIntegration::codeState(folder, current));
    EXPECT_EQ(state.kind, State::Kind::outdated) << state.text.toStdString();
    EXPECT_EQ(state.title(), "Needs repair");
}

// No folder means the default configuration: .claude.json and .claude/commands in the home. An
// inherited CLAUDE_CONFIG_DIR would send the tool elsewhere, so it points here to a folder that
// must not appear.
TEST(MCPIntegrationCode, TheDefaultConfigurationRunsWithoutTheVariable)
{
    TestHome t;
    linkRealClaudeTool(t);
    qputenv("CLAUDE_CONFIG_DIR", QFile::encodeName(t.path() + "/inherited"));
    const QString executable = t.path() + "/bin/kelvo-mcp";

    EXPECT_EQ(failureOf(MCPIntegration::installCode(std::nullopt, executable)), std::nullopt);
    EXPECT_TRUE(readAll(t.home() + "/.claude.json").contains(executable.toUtf8()));
    EXPECT_EQ(readAll(t.home() + "/.claude/commands/setup.md"), readAll(fixture("setup.md")));
    EXPECT_EQ(resultOf(MCPIntegration::codeState(std::nullopt, executable)), State::installed());
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/inherited")) << "the inherited variable was removed";

    EXPECT_EQ(failureOf(MCPIntegration::uninstallCode(std::nullopt)), std::nullopt);
    EXPECT_EQ(resultOf(MCPIntegration::codeState(std::nullopt, executable)), State::notInstalled());
    EXPECT_FALSE(QFileInfo::exists(t.home() + "/.claude/commands/set.md"));
    // The environment belongs to the whole process, so a variable left set would reach tests that
    // run later.
    qunsetenv("CLAUDE_CONFIG_DIR");
}

TEST(MCPIntegrationCode, StateWhenItCannotBeTold)
{
    TestHome t;
    // The tool is absent here as well, as the next check shows, so a missing kelvo-mcp is reported
    // first.
    EXPECT_EQ(resultOf(MCPIntegration::codeState(t.path(), std::nullopt)),
              State::unavailable("kelvo-mcp missing from the app"));
    EXPECT_EQ(resultOf(MCPIntegration::codeState(t.path(), "/bin/kelvo-mcp")),
              State::unavailable("Claude Code not installed"));
    // A `claude` that cannot be started.
    makeExecutable(t.writeFile("home/.local/bin/claude", "not a program\n"));
    // The file exists and is executable but is no program, so it counts as a tool that gave no
    // answer, not as one that isn't installed.
    EXPECT_EQ(resultOf(MCPIntegration::codeState(t.path(), "/bin/kelvo-mcp")),
              State::unavailable("Claude Code didn't answer"));
}

TEST(MCPIntegrationCode, StateFromTheToolsAnswer)
{
    TestHome t;
    FakeClaude fake(t);
    const QString executable = "/opt/kelvo/bin/kelvo-mcp";
    // The exit status comes first: with 1, even an answer naming the right command means not
    // installed. With 0 the command must match in full. CRLF line ends are accepted, while a
    // longer path, a trailing slash, the path on an Args line or an empty answer gives outdated,
    // with the whole answer as its text.
    const struct
    {
        int status;
        QByteArray out;
        State expected;
    } cases[] = {
        {0, HubTest::getOutput(executable), State::installed()},
        {0, HubTest::getOutput(executable).replace('\n', "\r\n"), State::installed()},
        {0, HubTest::getOutput("/home/u/old/opt/kelvo/bin/kelvo-mcp"),
         State::outdated(HubTest::getOutput("/home/u/old/opt/kelvo/bin/kelvo-mcp"))},
        {0, HubTest::getOutput(executable + "/"), State::outdated(HubTest::getOutput(executable + "/"))},
        {0, "  Args: " + executable.toUtf8() + "\n", State::outdated("  Args: " + executable + "\n")},
        {0, "", State::outdated("")},
        {1, "", State::notInstalled()},
        {1, HubTest::getOutput(executable), State::notInstalled()},
    };
    for (const auto &c : cases) {
        fake.answer(c.status, c.out);
        EXPECT_EQ(resultOf(MCPIntegration::codeState(t.path(), executable)), c.expected) << c.out.toStdString();
    }
}

TEST(MCPIntegrationCode, AFailingAddReportsTheToolsMessagesAndLeavesTheCommands)
{
    TestHome t;
    FakeClaude fake(t);
    const QString folder = t.path() + "/claude-code";
    // The marker makes this a copy that an installation may refresh, so finding it unchanged below
    // shows that the failed add stopped the work before the commands were written.
    const QString oldCopy = t.writeFile("claude-code/commands/set.md", "old\n" + MCPIntegration::commandMarker.toUtf8());
    fake.answer(1, "on standard output\n", "Error: on standard error\n");

    const auto failure = failureOf(MCPIntegration::installCode(folder, "/bin/kelvo-mcp"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->first, ClaudeCodeCLIError::Kind::failed);
    EXPECT_EQ(failure->second, "Error: on standard error\non standard output\n");
    EXPECT_EQ(readAll(oldCopy), "old\n" + MCPIntegration::commandMarker.toUtf8());
    EXPECT_FALSE(QFileInfo::exists(folder + "/commands/setup.md"));
}

TEST(MCPIntegrationCode, WithoutTheToolInstallAndUninstallFail)
{
    TestHome t;
    for (QFuture<void> operation : {MCPIntegration::installCode(t.path(), "/bin/kelvo-mcp"),
                                    MCPIntegration::uninstallCode(t.path())}) {
        const auto failure = failureOf(operation);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->first, ClaudeCodeCLIError::Kind::notInstalled);
    }
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/commands"));
}

TEST(MCPIntegrationCommands, TheCommandFilesAreWrittenByteForByte)
{
    TestHome t;
    EXPECT_EQ(MCPIntegration::commandsDirectory(t.path() + "/cc"), t.path() + "/cc/commands");
    EXPECT_EQ(MCPIntegration::commandsDirectory(std::nullopt), t.home() + "/.claude/commands");
    MCPIntegration::writeCommands(t.path() + "/cc");
    for (const QString name : {"setup.md", "set.md"}) {
        const QByteArray bytes = readAll(t.path() + "/cc/commands/" + name);
        EXPECT_EQ(bytes, readAll(fixture(name))) << name.toStdString();
        EXPECT_FALSE(bytes.endsWith('\n'));
        EXPECT_EQ(bytes.split('\n').value(4), MCPIntegration::commandMarker.toUtf8());
    }
    // An em dash is one UTF-16 unit in a QString but three bytes in UTF-8, hence the difference of
    // 2. Another non-ASCII character would make it larger.
    EXPECT_EQ(MCPIntegration::setCommand.toUtf8().size(), MCPIntegration::setCommand.size() + 2) << "one em dash";
}

TEST(MCPIntegrationCommands, TheUsersOwnCommandsSurviveInstallAndUninstall)
{
    TestHome t;
    FakeClaude fake(t);
    fake.answer(0, "");
    const QString folder = t.path() + "/cc";
    const QByteArray own = "---\ndescription: my own setup\n---\nDo it my way.";
    const QString setup = t.writeFile("cc/commands/setup.md", own);
    const QString set = t.writeFile("cc/commands/set.md", "an earlier copy\n" + MCPIntegration::commandMarker.toUtf8());

    EXPECT_EQ(failureOf(MCPIntegration::installCode(folder, "/bin/kelvo-mcp")), std::nullopt);
    EXPECT_EQ(readAll(setup), own);
    EXPECT_EQ(readAll(set), readAll(fixture("set.md"))) << "our earlier copy is refreshed";

    EXPECT_EQ(failureOf(MCPIntegration::uninstallCode(folder)), std::nullopt);
    EXPECT_EQ(readAll(setup), own);
    EXPECT_FALSE(QFileInfo::exists(set));
}

// In a folder whose default access list lets another user read new files, our earlier copy
// is refreshed as it was: no access list of its own, its own mode.
TEST(MCPIntegrationCommands, AFoldersDefaultAccessListReachesNoRefreshedCommand)
{
    TestHome t;
    const QString folder = t.path() + "/cc/commands";
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder's default access list is handed to files created in it, so a refresh that builds a
    // new file there would pick up the other user's read right.
    const QByteArray folderDefault = KelvoTest::accessListLettingAnotherUserRead();
    if (::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_default", folderDefault.constData(),
                   folderDefault.size(), 0) != 0) {
        GTEST_SKIP() << "the test's file system keeps no access lists";
    }
    const QString set = t.writeFile("cc/commands/set.md", "an earlier copy\n" + MCPIntegration::commandMarker.toUtf8());
    ::removexattr(QFile::encodeName(set).constData(), "system.posix_acl_access");
    // The old copy was itself created under that list, hence the removal above. In Qt's flags the
    // hex digits stand for owner, user, group and other, so 0x6444 sets mode 0644.
    ASSERT_TRUE(QFile::setPermissions(set, QFileDevice::Permissions(0x6444)));

    MCPIntegration::writeCommands(t.path() + "/cc");

    EXPECT_EQ(readAll(set), readAll(fixture("set.md")));
    // With no buffer and size 0, getxattr returns the attribute's length, or -1 on failure such as
    // an absent attribute, so a negative result stands for no access list.
    EXPECT_LT(::getxattr(QFile::encodeName(set).constData(), "system.posix_acl_access", nullptr, 0), 0);
    EXPECT_EQ(KelvoTest::unixMode(set), 0644);
}

// The byte e9 followed by `p` is not valid UTF-8. A file that can't be decoded is treated as the
// user's own, and set.md beside it is still written.
TEST(MCPIntegrationCommands, AnOwnCommandThatIsNotUtf8IsNotReplaced)
{
    TestHome t;
    const QByteArray latin1 = "Pr\xe9parer le projet\n";
    const QString setup = t.writeFile("cc/commands/setup.md", latin1);
    MCPIntegration::writeCommands(t.path() + "/cc");
    EXPECT_EQ(readAll(setup), latin1);
    EXPECT_EQ(readAll(t.path() + "/cc/commands/set.md"), readAll(fixture("set.md")));
}

// A regular file stands at the folder's path, so no commands folder can be made under it. The
// error comes straight from the call, with no future to wait for.
TEST(MCPIntegrationCommands, AFolderThatCannotBeMadeFails)
{
    TestHome t;
    const QString blocker = t.writeFile("cc", "a file where the folder should be");
    EXPECT_THROW(MCPIntegration::writeCommands(blocker), KelvoError);
}
