// Reading one member of a Claude file: what another program's in-place save shows for a
// moment is not taken for the file's content.
#include "ClaudeConfig/ClaudeJsonFile.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QString servers = QStringLiteral("mcpServers");

QByteArray compact(const QJsonValue &value)
{
    if (value.isUndefined())
        return "undefined";
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(ClaudeJsonFile, readsOneMemberOfTheTopLevelObject)
{
    struct Case { QByteArray file; QByteArray member; };
    const Case cases[] = {
        {R"({"projects": {"/p": {"mcpServers": {"inner": {}}}}, "mcpServers": {"a": {"command": "x"}}})",
         R"({"a":{"command":"x"}})"},
        {"\xEF\xBB\xBF{\"mcpServers\": {\"a\": {}}}", R"({"a":{}})"},
        // Beyond a double: the exact reader takes it, and Qt writes the infinity as null.
        {R"({"mcpServers": {"a": {"timeout": 1e400}}})", R"({"a":{"timeout":null}})"},
        {R"({"projects": {}})", "undefined"},
        {R"({"mcpServers": {"a": {}}, "broken": tru})", "undefined"},
        {R"([{"mcpServers": {"a": {}}}])", "undefined"},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral(".claude.json"), c.file);
        ASSERT_TRUE(KelvoTest::ageByAnHour(file));
        EXPECT_EQ(compact(ClaudeJsonFile::readMember(file, servers, ClaudeJsonFile::stateLimit)), c.member)
            << c.file.constData();
    }
}

// While another program rewrites the file in place, a reading that catches it empty or half
// written gives what the file held last; once the file has been broken for a while, it
// reads as broken.
TEST(ClaudeJsonFile, aFileCaughtInTheMiddleOfASaveGivesWhatItHeldLast)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(QStringLiteral(".claude.json"), R"({"mcpServers": {"a": {"command": "x"}}})");
    const QByteArray good = R"({"a":{"command":"x"}})";
    ASSERT_EQ(compact(ClaudeJsonFile::readMember(file, servers, ClaudeJsonFile::stateLimit)), good);

    for (const QByteArray &caught : {QByteArray(), QByteArray(R"({"mcpServers": {"a": {"comm)")}) {
        ASSERT_TRUE(KelvoTest::rewriteInPlace(file, caught));
        EXPECT_EQ(compact(ClaudeJsonFile::readMember(file, servers, ClaudeJsonFile::stateLimit)), good)
            << caught.constData();
    }

    ASSERT_TRUE(KelvoTest::ageByAnHour(file));
    EXPECT_EQ(compact(ClaudeJsonFile::readMember(file, servers, ClaudeJsonFile::stateLimit)), "undefined");
}
