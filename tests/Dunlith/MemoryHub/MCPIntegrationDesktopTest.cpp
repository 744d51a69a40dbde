/*
 * Checks how the registration of kelvo-mcp is read from, added to and removed from Claude
 * Desktop's JSON configuration. desktopState judges the `kelvo-ai` entry under `mcpServers`;
 * installDesktop and uninstallDesktop edit that entry, keep the rest, and throw KelvoStoreError
 * when an existing file isn't a JSON object. Tests mostly write a file, run these calls and
 * compare the parsed result with an expected object, and turn to the raw bytes where layout or
 * untouched content matters.
 */
#include "HubTestSupport.h"
#include "KelvoCore/KelvoStoreError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using HubTest::readAll;
using KelvoTest::TestHome;
using State = MCPIntegration::State;

namespace {

// No test creates this file: the state depends on the path's text, not on whether a program is
// there.
const QString executable = QStringLiteral("/opt/kelvo/bin/kelvo-mcp");

// Records a failure on invalid JSON but goes on. object() is empty for a document that isn't an
// object, so a wrong top level shows in the comparison that follows.
QJsonObject parse(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    return document.object();
}

// The full entry as installDesktop writes it. Whole objects are compared, so a left-over key such
// as `env` would fail the test.
QJsonObject registration(const QString &command)
{
    return QJsonObject {{"command", command}, {"args", QJsonArray()}};
}

} // namespace

TEST(MCPIntegrationDesktop, MainConfigurationIsClaudeDesktopsOwnFile)
{
    TestHome t;
    EXPECT_EQ(MCPIntegration::mainDesktopConfig(), t.configHome() + "/Claude/claude_desktop_config.json");
}

TEST(MCPIntegrationDesktop, AMissingFileIsCreatedWithOnlyTheRegistration)
{
    TestHome t;
    const QString file = t.path() + "/profiles/A/user-data/claude_desktop_config.json";
    EXPECT_EQ(MCPIntegration::desktopState(file, executable), State::notInstalled());
    MCPIntegration::uninstallDesktop(file);
    EXPECT_FALSE(QFileInfo::exists(file)) << "nothing to remove, nothing written";

    MCPIntegration::installDesktop(file, executable);
    const QByteArray bytes = readAll(file);
    EXPECT_EQ(parse(bytes), QJsonObject({{"mcpServers", QJsonObject {{"kelvo-ai", registration(executable)}}}}));
    EXPECT_LT(bytes.indexOf("\"args\""), bytes.indexOf("\"command\"")) << "keys sorted";
    EXPECT_TRUE(bytes.contains("\n    \"mcpServers\"")) << "pretty-printed";
    EXPECT_TRUE(bytes.contains("\"/opt/kelvo/bin/kelvo-mcp\"")) << "slashes are not escaped";
    EXPECT_EQ(MCPIntegration::desktopState(file, executable), State::installed());

    MCPIntegration::uninstallDesktop(file);
    // The entry is gone, but the `mcpServers` object that held it stays behind empty.
    EXPECT_EQ(parse(readAll(file)), QJsonObject({{"mcpServers", QJsonObject()}}));
    EXPECT_EQ(MCPIntegration::desktopState(file, executable), State::notInstalled());
}

TEST(MCPIntegrationDesktop, EverythingElseInTheFileAndItsModeAreKept)
{
    TestHome t;
    const QByteArray original = R"({"globalShortcut": "Ctrl+Space", "mcpServers": {
        "files": {"command": "npx", "args": ["-y", "server-files", "/home/u"], "env": {"TOKEN": "x"}},
        "kelvo-ai": {"command": "/old/kelvo-mcp", "args": ["--old"], "env": {"A": "1"}}},
        "preferences": {"sidebar": false, "zoom": 1.25}})";
    const QString file = t.writeFile("cfg/claude_desktop_config.json", original);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(MCPIntegration::desktopState(file, executable), State::outdated("/old/kelvo-mcp"));

    MCPIntegration::installDesktop(file, executable);
    QJsonObject expected = parse(original);
    QJsonObject servers = expected["mcpServers"].toObject();
    servers["kelvo-ai"] = registration(executable);  // replaced whole, extra keys gone
    expected["mcpServers"] = servers;
    EXPECT_EQ(parse(readAll(file)), expected);
    // The mask drops the owner digit of Qt's flags and keeps user, group and other. For 0600 that
    // leaves user read and write, so a right gained by group or others would show.
    EXPECT_EQ(QFile::permissions(file) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser) << "still 0600";

    MCPIntegration::uninstallDesktop(file);
    // Removal takes out one key and leaves `files`, with its own `env`, and the unrelated settings
    // equal to the original.
    servers.remove("kelvo-ai");
    expected["mcpServers"] = servers;
    EXPECT_EQ(parse(readAll(file)), expected);
    EXPECT_EQ(QFile::permissions(file) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser) << "still 0600";
}

TEST(MCPIntegrationDesktop, ASymlinkedFileIsWrittenThroughTheLink)
{
    TestHome t;
    const QString real = t.writeFile("dotfiles/claude_desktop_config.json", R"({"theme": "dark"})");
    const QString link = t.configHome() + "/Claude/claude_desktop_config.json";
    ASSERT_TRUE(QDir().mkpath(t.configHome() + "/Claude"));
    ASSERT_TRUE(QFile::link(real, link));

    // Renaming a new file over the link would replace the link and leave the real file without the
    // entry, so the write has to land on the link's target.
    MCPIntegration::installDesktop(link, executable);
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    EXPECT_EQ(parse(readAll(real)),
              QJsonObject({{"theme", "dark"}, {"mcpServers", QJsonObject {{"kelvo-ai", registration(executable)}}}}));
    EXPECT_EQ(MCPIntegration::desktopState(link, executable), State::installed());
}

// Neither connecting nor disconnecting passes for done on a file it cannot read: a removal
// that removed nothing is no success.
TEST(MCPIntegrationDesktop, AFileThatIsNotAJsonObjectIsRefusedAndLeftByteForByte)
{
    // In order: a cut-off object, an array, an empty file, a bare string, text after a complete
    // object, and bytes that aren't UTF-8. The empty file is refused too, whereas a missing one is
    // created.
    const QByteArray cases[] = {"{\"mcpServers\": {", "[1, 2]", "", "\"text\"", "{} trailing", "\xff\xfe{}"};
    for (const QByteArray &content : cases) {
        TestHome t;
        const QString file = t.writeFile("Claude/claude_desktop_config.json", content);
        SCOPED_TRACE(content.toStdString());
        for (const auto &edit : {std::function<void()>([&] { MCPIntegration::installDesktop(file, executable); }),
                                 std::function<void()>([&] { MCPIntegration::uninstallDesktop(file); })}) {
            try {
                edit();
                ADD_FAILURE() << "an invalid file passed for edited";
            } catch (const KelvoStoreError &error) {
                EXPECT_EQ(error.kind(), KelvoStoreError::Kind::Invalid);
                EXPECT_EQ(error.description(), file + " isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again.");
            }
        }
        EXPECT_EQ(readAll(file), content);
        // Asking for the state doesn't throw on such a file; it answers as for a file without an
        // entry.
        EXPECT_EQ(MCPIntegration::desktopState(file, executable), State::notInstalled());
        EXPECT_EQ(State::notInstalled().title(), "Not connected");
        EXPECT_EQ(QDir(t.path() + "/Claude").entryList(QDir::Files | QDir::Hidden), QStringList {"claude_desktop_config.json"})
            << "no temporary file left behind";
    }
}

TEST(MCPIntegrationDesktop, StateComparesTheCommandExactly)
{
    // A missing executable is reported even when an entry exists. Otherwise the command must match
    // exactly: a capital K, a trailing slash or a longer path gives outdated, and so does a
    // missing or non-string command, with empty text. An entry that is no object, or one outside
    // an `mcpServers` object, counts as not installed.
    const struct
    {
        QByteArray content;
        std::optional<QString> executable;
        State expected;
    } cases[] = {
        {R"({"mcpServers": {"kelvo-ai": {"command": "/opt/kelvo/bin/kelvo-mcp", "args": []}}})", executable,
         State::installed()},
        {R"({"mcpServers": {"kelvo-ai": {"command": "/opt/kelvo/bin/kelvo-mcp"}}})", std::nullopt,
         State::unavailable("kelvo-mcp missing from the app")},
        {R"({"mcpServers": {"kelvo-ai": {"command": "/opt/Kelvo/bin/kelvo-mcp"}}})", executable,
         State::outdated("/opt/Kelvo/bin/kelvo-mcp")},
        {R"({"mcpServers": {"kelvo-ai": {"command": "/opt/kelvo/bin/kelvo-mcp/"}}})", executable,
         State::outdated("/opt/kelvo/bin/kelvo-mcp/")},
        {R"({"mcpServers": {"kelvo-ai": {"command": "/home/u/old/opt/kelvo/bin/kelvo-mcp"}}})", executable,
         State::outdated("/home/u/old/opt/kelvo/bin/kelvo-mcp")},
        {R"({"mcpServers": {"kelvo-ai": {"args": []}}})", executable, State::outdated("")},
        {R"({"mcpServers": {"kelvo-ai": {"command": 42}}})", executable, State::outdated("")},
        {R"({"mcpServers": {"kelvo-ai": "/opt/kelvo/bin/kelvo-mcp"}})", executable, State::notInstalled()},
        {R"({"mcpServers": [{"kelvo-ai": {}}]})", executable, State::notInstalled()},
        {R"({"mcpServers": {"other": {"command": "/opt/kelvo/bin/kelvo-mcp"}}})", executable, State::notInstalled()},
        {R"({"kelvo-ai": {"command": "/opt/kelvo/bin/kelvo-mcp"}})", executable, State::notInstalled()},
    };
    for (const auto &c : cases) {
        TestHome t;
        const QString file = t.writeFile("claude_desktop_config.json", c.content);
        EXPECT_EQ(MCPIntegration::desktopState(file, c.executable), c.expected) << c.content.toStdString();
    }
}

TEST(MCPIntegrationDesktop, ServersThatAreNotAnObjectAreReplaced)
{
    TestHome t;
    const QString file = t.writeFile("claude_desktop_config.json", R"({"mcpServers": ["x"], "keep": null})");
    // An array can't hold a named entry, so a new object takes its place, while the null under
    // `keep` survives as null instead of being dropped.
    MCPIntegration::installDesktop(file, executable);
    EXPECT_EQ(parse(readAll(file)),
              QJsonObject({{"keep", QJsonValue::Null}, {"mcpServers", QJsonObject {{"kelvo-ai", registration(executable)}}}}));
}

// An unavailable state shows its own text as the title; an outdated one has a fixed title that
// leaves out its text, here the path.
TEST(MCPIntegrationDesktop, StateTitles)
{
    EXPECT_EQ(State::outdated("/x").title(), "Needs repair");
    EXPECT_EQ(State::unavailable("Claude Code not installed").title(), "Claude Code not installed");
    EXPECT_EQ(State::installed().title(), "Connected");
    EXPECT_EQ(State::notInstalled().title(), "Not connected");
}

// Valid JSON that a double cannot hold is read, and disconnecting keeps it as written.
TEST(MCPIntegrationDesktop, NumbersBeyondADoubleAreReadAndKept)
{
    // 1e400 is above the largest double, about 1.8e308, and 18446744073709551617 is 2^64 + 1,
    // which a double rounds to 18446744073709551616. An edit that passed the numbers through
    // doubles would change both.
    TestHome t;
    const QString file = t.writeFile("Claude/claude_desktop_config.json",
                                     "{\"zoom\": 1e400, \"id\": 18446744073709551617, \"mcpServers\": {\"kelvo-ai\": "
                                         + QJsonDocument(registration(executable)).toJson(QJsonDocument::Compact) + "}}");
    EXPECT_EQ(MCPIntegration::desktopState(file, executable), State::installed());

    MCPIntegration::uninstallDesktop(file);

    // Raw bytes are compared because parse() relies on QJsonDocument, which can't hold these
    // numbers exactly. Keys come out sorted and indented by four spaces, an empty object takes two
    // lines, and the file ends with a newline.
    EXPECT_EQ(readAll(file), "{\n    \"id\": 18446744073709551617,\n    \"mcpServers\": {\n    },\n    \"zoom\": 1e400\n}\n");
    EXPECT_EQ(MCPIntegration::desktopState(file, executable), State::notInstalled());
}
