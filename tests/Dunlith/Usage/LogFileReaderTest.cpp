#include "Usage/ClaudeCodeLog.h"
#include "Usage/LogFileReader.h"
#include "UsageLogs/UsageLogLines.h"

#include "Common/SpecialFiles.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

using KelvoTest::SpecialFile;
using KelvoTest::TestHome;
using namespace UsageLogLines;

namespace {

QByteArray responseLine(const QByteArray &key, int output)
{
    return assistantWith({{R"("requestId":"r1")", R"("requestId":")" + key + '"'},
                          {R"("output_tokens":5)", "\"output_tokens\":" + QByteArray::number(output)}});
}

// Lines of every length around the reader's pieces: short responses, a user line of 10 KB, a
// response written over two lines, CRLF endings and a last line without a newline.
QByteArray mixedLog()
{
    const QByteArray user = R"({"type":"user","message":{"content":")" + QByteArray(10'000, 'x') + R"("}})";
    QByteArray log;
    for (int i = 0; i < 30; ++i) {
        log += responseLine("r" + QByteArray::number(i), i) + '\n';
        if (i % 7 == 0)
            log += user + '\n';
        if (i % 5 == 0)
            log += responseLine("r" + QByteArray::number(i), 100 + i) + "\r\n";
    }
    return log + responseLine("last", 1);
}

class LogFileReaderTest : public testing::TestWithParam<qsizetype>
{
protected:
    TestHome home;
};

// A line is never cut between two pieces, whatever their size: each piece size gives what a
// whole read of the file gives.
TEST_P(LogFileReaderTest, ReadsWhatTheWholeFileHolds)
{
    const QByteArray bytes = mixedLog();
    const QString path = home.writeFile("p/A.jsonl", bytes);
    const QList<UsageRecord> expected = ClaudeCodeLog::parse(bytes, false);
    ASSERT_EQ(expected.size(), 31);

    LogFileReader reader(GetParam());
    EXPECT_EQ(reader.records(path, false), expected);
    EXPECT_EQ(reader.records(path, true), ClaudeCodeLog::parse(bytes, true)) << "a second read of the same reader";
}

INSTANTIATE_TEST_SUITE_P(LogFileReader, LogFileReaderTest,
                         testing::Values(qsizetype(1), qsizetype(7), qsizetype(1000), qsizetype(4096),
                                         LogFileReader::defaultPieceBytes));

// One reader serves many logs: nothing of one log reaches the next, not even a response key
// that both hold.
TEST(LogFileReader, EachLogStartsAfresh)
{
    TestHome home;
    const QByteArray first = responseLine("shared", 5) + '\n' + responseLine("only-first", 5) + '\n';
    const QByteArray second = responseLine("shared", 9) + '\n';
    const QString a = home.writeFile("p/A.jsonl", first);
    const QString b = home.writeFile("p/B.jsonl", second);

    LogFileReader reader;
    ASSERT_EQ(reader.records(a, false), ClaudeCodeLog::parse(first, false));
    EXPECT_EQ(reader.records(b, false), ClaudeCodeLog::parse(second, false));
}

class UnreadableLogTable : public testing::TestWithParam<SpecialFile>
{};

// What is not a regular file is refused without being waited on (a FIFO would block the load).
TEST_P(UnreadableLogTable, GivesNothing)
{
    TestHome home;
    const QString path = home.path() + "/p/A.jsonl";
    if (!KelvoTest::makeSpecialFile(GetParam(), path, home.path() + "/outside"))
        GTEST_SKIP() << "this system does not allow making it";
    LogFileReader reader;
    EXPECT_EQ(reader.records(path, false), std::nullopt);
    EXPECT_EQ(reader.records(home.path() + "/p/missing.jsonl", false), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(LogFileReader, UnreadableLogTable,
                         testing::Values(SpecialFile::fifo, SpecialFile::folder, SpecialFile::danglingLink,
                                         SpecialFile::deviceCopy),
                         [](const testing::TestParamInfo<SpecialFile> &info) {
                             return KelvoTest::nameOf(info.param);
                         });

} // namespace
