// Reading one member of a Claude file: what another program's in-place save shows for a
// moment is not taken for the file's content.
#include "ClaudeConfig/ClaudeJsonFile.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QString servers = QStringLiteral("mcpServers");

QByteArray compact(const tl::expected<QJsonValue, FileError> &value)
{
    if (!value)
        return "error: " + value.error().description().toUtf8();
    if (value->isUndefined())
        return "undefined";
    return QJsonDocument(value->toObject()).toJson(QJsonDocument::Compact);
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
        EXPECT_EQ(compact(ClaudeJsonFile::readMember(file, servers)), c.member)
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
    ASSERT_EQ(compact(ClaudeJsonFile::readMember(file, servers)), good);

    for (const QByteArray &caught : {QByteArray(), QByteArray(R"({"mcpServers": {"a": {"comm)")}) {
        ASSERT_TRUE(KelvoTest::rewriteInPlace(file, caught));
        EXPECT_EQ(compact(ClaudeJsonFile::readMember(file, servers)), good)
            << caught.constData();
    }

    ASSERT_TRUE(KelvoTest::ageByAnHour(file));
    EXPECT_EQ(compact(ClaudeJsonFile::readMember(file, servers)), "undefined");
}

// A file that stays empty is answered as having nothing after one pause, and from then on,
// while it does not change, without being opened again (let alone waited on): the only
// opening the watch sees after the second look is the test's own.
TEST(ClaudeJsonFile, aFileThatStaysEmptyIsNotWaitedOnAtEveryLook)
{
    KelvoTest::TestHome home;
    const QString file = home.writeFile(QStringLiteral(".claude.json"), QByteArray());
    ASSERT_TRUE(KelvoTest::ageByAnHour(file));
    ASSERT_EQ(compact(ClaudeJsonFile::readMember(file, servers)), "undefined");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_OPEN), 0);

    EXPECT_EQ(compact(ClaudeJsonFile::readMember(file, servers)), "undefined");
    QFile ownOpening(file);
    ASSERT_TRUE(ownOpening.open(QIODevice::ReadOnly));

    int openings = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t size; (size = ::read(watch, events, sizeof events)) > 0;) {
        for (const char *at = events; at < events + size; at += sizeof(inotify_event) + reinterpret_cast<const inotify_event *>(at)->len)
            ++openings;
    }
    ::close(watch);
    EXPECT_EQ(openings, 1);
}

// A file is read by the reader the edits use: what Qt's reader would take but an edit
// refuses reads as no object, so the lists never show a file that an edit calls invalid.
TEST(ClaudeJsonFile, readsAnObjectAsTheEditsReadIt)
{
    struct Case { QByteArray file; QStringList keys; };
    const Case cases[] = {
        {"{\"a\": \"x\x01y\"}", {}},
        {R"({"a": "\q"})", {}},
        {R"({"a": 0.})", {}},
        {R"({"a": .5})", {}},
        {"\xEF\xBB\xBF{\"\xEF\xBB\xBF" "a\": 1, \"a\": 2}", {QStringLiteral("a"), QStringLiteral("\uFEFFa")}},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        const QString file = home.writeFile(QStringLiteral("settings.json"), c.file);
        ASSERT_TRUE(KelvoTest::ageByAnHour(file));
        EXPECT_EQ(ClaudeJsonFile::readObject(file).keys(), c.keys) << c.file.constData();
        EXPECT_EQ(ExactJson::parse(ClaudeJsonFile::withoutByteOrderMark(c.file)).has_value(), !c.keys.isEmpty());
    }
}
