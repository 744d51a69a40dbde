// One member of a JSON object taken out of a text that arrives in pieces: the pieces may
// cut the text anywhere, and the scan accepts exactly what the exact reader accepts.
#include "ClaudeConfig/TopLevelMemberScan.h"

#include "ClaudeConfig/ClaudeJsonFile.h"
#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Result = tl::expected<std::optional<QByteArray>, ExactJson::Problem>;

// Cuts the text into slices of pieceSize bytes and feeds them in order to one scan, so that
// whatever the scan has to remember between two pieces is put to the test. An empty text is never
// fed at all: finish() alone has to give the verdict on it.
Result scanInPieces(const QByteArray &text, qsizetype pieceSize)
{
    TopLevelMemberScan scan(QStringLiteral("mcpServers"));
    for (qsizetype at = 0; at < text.size(); at += pieceSize) {
        // The last slice is clamped because sliced() must stay within the text: 5 bytes in pieces
        // of 2 go in as 2, 2 and 1. A refused piece ends the feeding, and finish() still gives the
        // reason.
        if (!scan.feed(QByteArrayView(text).sliced(at, std::min(pieceSize, text.size() - at))))
            break;
    }
    return scan.finish();
}

// What the exact reader, which the edits use, makes of the same text.
bool exactReaderTakes(QByteArray text)
{
    // Only a mark at the very start is dropped, and only once, so one that follows a space stays
    // in the text and makes it invalid. The text is taken by value, so the caller's copy keeps its
    // mark.
    if (text.startsWith(ClaudeJsonFile::byteOrderMark))
        text.remove(0, ClaudeJsonFile::byteOrderMark.size());
    const auto parsed = ExactJson::parse(text);
    // The scan needs an object at the top, so a text such as "[]" counts as refused whatever
    // parse() makes of it.
    return parsed && parsed->isObject();
}

// Pieces of 1 cut inside every escape, literal and multi-byte character; 1 << 20 is longer than
// any text it is used on, so the whole text arrives at once.
const qsizetype pieceSizes[] = {1, 2, 3, 5, 64, 1 << 20};

} // namespace

TEST(TopLevelMemberScan, takesTheMemberAsWrittenWhereverThePiecesEnd)
{
    struct Case { QByteArray text; std::optional<QByteArray> member; };
    const Case cases[] = {
        {R"({"a": 1, "mcpServers": {"x": {"command": "npx", "args": ["-y"]}}, "b": [true, null]})",
         QByteArray(R"({"x": {"command": "npx", "args": ["-y"]}})")},
        {R"({"mcpServers":-0.5e+3})", QByteArray("-0.5e+3")},
        {R"({"mcpServers": 1e400, "z": 0})", QByteArray("1e400")},
        {R"({"mcpServers": "t\"e\\xt", "z": false})", QByteArray(R"("t\"e\\xt")")},
        {R"({"mcpServers": null})", QByteArray("null")},
        {R"({"mcp\u0053ervers": [1, 2]})", QByteArray("[1, 2]")},
        {"{\"\xEF\xBB\xBFmcp\\u0053ervers\": 1, \"\\ufeffmcpServers\": 2}", std::nullopt},
        {R"({"mcpServers": {"a": 1}, "other": 2, "mcpServers": {"b": 2}})", QByteArray(R"({"b": 2})")},
        {"\xEF\xBB\xBF{\"mcpServers\": {}}", QByteArray("{}")},
        {R"({"projects": {"/p": {"mcpServers": {"nested": {}}}}})", std::nullopt},
        {R"({"mcpServersX": {}, "xmcpServers": {}})", std::nullopt},
        // Keys longer than "mcpServers" can be written, with every character escaped.
        {"{\"" + QByteArray(60, 'k') + "\": 1, \"mcpServers\": 2, \"" + QByteArray(61, 'k') + "\": 3}", QByteArray("2")},
        {"{\"" + QByteArray(200, 'k') + "\": {\"mcpServers\": 1}}", std::nullopt},
        {" \n{}\t\r\n", std::nullopt},
    };
    for (const Case &c : cases) {
        for (const qsizetype size : pieceSizes) {
            EXPECT_EQ(scanInPieces(c.text, size), Result(c.member)) << c.text.constData() << " in pieces of " << size;
        }
        EXPECT_TRUE(exactReaderTakes(c.text)) << c.text.constData();
    }
}

TEST(TopLevelMemberScan, refusesWhatTheExactReaderRefuses)
{
    // A member already found doesn't save a text that goes wrong later, as in the object that is
    // never closed.
    const QByteArray texts[] = {
        "", "   ", "[]", "\"text\"", "1", "{", R"({"mcpServers": {})", R"({"a": tru})", R"({"a": nulll})",
        R"({"a": 01})", R"({"a": 1.})", R"({"a": -})", R"({"a": 1e})", R"({"a": .5})", R"({"a": +1})",
        R"({"a": 1,})", R"({,})", R"({"a" 1})", R"({"a": 1 "b": 2})", R"({1: 2})", R"({"a": [1,]})",
        R"({"a": [1}])", R"({"a": {]})", "{\"a\": \"\x01\"}", R"({"a": "\x"})", R"({"a": "\u12G4"})",
        R"({"a": "open})", "{} {}", "{}x", "\xEF\xBB{}", " \xEF\xBB\xBF{}", "{\"a\": \xC3\xA9}",
    };
    for (const QByteArray &text : texts) {
        for (const qsizetype size : pieceSizes)
            EXPECT_EQ(scanInPieces(text, size), Result(tl::unexpect, ExactJson::Problem::syntax)) << text.constData();
        EXPECT_FALSE(exactReaderTakes(text)) << text.constData();
    }
}

TEST(TopLevelMemberScan, nestingIsBoundedAsTheExactReaderBoundsIt)
{
    // The outer object is itself one level, hence depth - 1 brackets: a depth of 3 gives
    // {"mcpServers": [[]]}.
    const auto nested = [](int depth) {
        return "{\"mcpServers\": " + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + "}";
    };

    // Pieces of 7 spread the run of brackets over many feeds, so the depth has to carry over from
    // one to the next.
    EXPECT_EQ(scanInPieces(nested(ExactJson::deepestNesting), 7),
              Result(QByteArray(ExactJson::deepestNesting - 1, '[') + QByteArray(ExactJson::deepestNesting - 1, ']')));
    EXPECT_EQ(scanInPieces(nested(ExactJson::deepestNesting + 1), 7),
              Result(tl::unexpect, ExactJson::Problem::tooDeep));
    EXPECT_FALSE(ExactJson::parse(nested(ExactJson::deepestNesting + 1)));
}

// The member is kept up to a size, so that the scan's memory stays bounded whatever the text;
// the other members and the top-level keys take no memory whatever their size.
TEST(TopLevelMemberScan, aMemberLongerThanTheScanKeepsIsSaidSoAndEndsTheScan)
{
    constexpr qsizetype keeps = 64;
    // Brackets and quotes take 4 bytes, so this is exactly 64 bytes long and the next one 65: the
    // limit itself still fits.
    const QByteArray fits = "[\"" + QByteArray(keeps - 4, 'x') + "\"]";
    const QByteArray longer = "[\"" + QByteArray(keeps - 3, 'x') + "\"]";
    const QByteArray elsewhere = QByteArray(4 * keeps, 'y');
    struct Case { QByteArray text; bool tooLarge; std::optional<QByteArray> member; };
    // In the last case the small second member would have won, had the scan not ended at the
    // first.
    const Case cases[] = {
        {"{\"mcpServers\": " + fits + "}", false, fits},
        {"{\"mcpServers\": " + longer + "}", true, std::nullopt},
        {"{\"other\": \"" + elsewhere + "\", \"mcpServers\": " + fits + "}", false, fits},
        {"{\"" + elsewhere + "\": 1, \"mcpServers\": " + fits + "}", false, fits},
        {"{\"mcpServers\" : " + longer + ", \"mcpServers\": {}}", true, std::nullopt},
    };
    for (const Case &c : cases) {
        for (const qsizetype size : {qsizetype(1), qsizetype(7), qsizetype(1 << 20)}) {
            TopLevelMemberScan scan(QStringLiteral("mcpServers"), keeps);
            bool fedWhole = true;
            for (qsizetype at = 0; at < c.text.size() && fedWhole; at += size)
                fedWhole = scan.feed(QByteArrayView(c.text).sliced(at, std::min(size, c.text.size() - at)));
            EXPECT_EQ(scan.memberTooLarge(), c.tooLarge) << c.text.constData() << " in pieces of " << size;
            // feed() itself must refuse the oversized member, even when the whole text comes as a
            // single piece.
            EXPECT_EQ(fedWhole, !c.tooLarge) << c.text.constData() << " in pieces of " << size;
            if (!c.tooLarge) {
                EXPECT_EQ(scan.finish(), Result(c.member)) << c.text.constData() << " in pieces of " << size;
            }
        }
    }
}
