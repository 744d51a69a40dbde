#include "KelvoCore/PlainText.h"

#include "Base/Graphemes.h"

#include <cstring>

namespace {

// Line feeds right after a carriage return.
template <typename Text, typename Unit>
qsizetype joinedLineFeeds(Text text, Unit carriageReturn, Unit lineFeed)
{
    qsizetype joined = 0;
    for (qsizetype at = text.indexOf(carriageReturn); at >= 0 && at + 1 < text.size();
         at = text.indexOf(carriageReturn, at + 1)) {
        if (text[at + 1] == lineFeed)
            ++joined;
    }
    return joined;
}

// Eight bytes at a time, four words an iteration: memories are weighed by the thousand.
bool isAscii(QByteArrayView utf8)
{
    constexpr quint64 highBits = 0x8080808080808080ULL;
    const char *bytes = utf8.data();
    const qsizetype size = utf8.size();
    quint64 seen = 0;
    qsizetype at = 0;
    for (; at + 32 <= size; at += 32) {
        quint64 words[4];
        std::memcpy(words, bytes + at, sizeof words);
        seen |= words[0] | words[1] | words[2] | words[3];
    }
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, bytes + at, sizeof word);
        seen |= word;
    }
    for (; at < size; ++at)
        seen |= static_cast<unsigned char>(bytes[at]);
    return (seen & highBits) == 0;
}

// The two-byte sequences of U+0080 to U+02FF have lead bytes C2 to CB; anything else from
// 0x80 on is a longer sequence, a character from U+0300 on or no UTF-8 at all.
std::optional<qsizetype> codePointsBelowJoiners(QByteArrayView utf8)
{
    qsizetype continuations = 0;
    for (qsizetype at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x80)
            continue;
        if (byte < 0xC2 || byte > 0xCB || at + 1 == utf8.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(utf8[at + 1]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        ++at;
        ++continuations;
    }
    return utf8.size() - continuations;
}

bool isAsciiSpace(char byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// U+0085 and U+00A0, the white space between 0x80 and U+0300. Byte by byte: every
// memory's title and body are trimmed as they are read.
bool isLatinSpace(QByteArrayView pair)
{
    return pair[0] == '\xC2' && (pair[1] == '\x85' || pair[1] == '\xA0');
}

// The bytes of the white space character that `utf8` starts (ends) with; 0 when it does not.
qsizetype spaceAtStart(QByteArrayView utf8)
{
    if (!utf8.isEmpty() && isAsciiSpace(utf8.front()))
        return 1;
    return utf8.size() >= 2 && isLatinSpace(utf8.first(2)) ? 2 : 0;
}

qsizetype spaceAtEnd(QByteArrayView utf8)
{
    if (!utf8.isEmpty() && isAsciiSpace(utf8.back()))
        return 1;
    return utf8.size() >= 2 && isLatinSpace(utf8.last(2)) ? 2 : 0;
}

} // namespace

std::optional<qsizetype> plainGraphemes(QStringView text)
{
    return plainGraphemeCount(text);
}

std::optional<qsizetype> plainGraphemes(QByteArrayView utf8)
{
    const std::optional<qsizetype> codePoints = isAscii(utf8) ? utf8.size() : codePointsBelowJoiners(utf8);
    if (!codePoints)
        return std::nullopt;
    return *codePoints - joinedLineFeeds(utf8, '\r', '\n');
}

qsizetype lineFeeds(QStringView text)
{
    return text.count(u'\n');
}

qsizetype lineFeeds(QByteArrayView utf8)
{
    qsizetype count = 0;
    for (const char *at = utf8.data(), *end = at + utf8.size(); at < end; ++at) {
        at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        if (!at)
            break;
        ++count;
    }
    return count;
}

QByteArrayView trimmedUtf8(QByteArrayView utf8)
{
    // A lead byte is never a continuation byte, so a space found at either end is a whole
    // character of the decoded text.
    for (qsizetype length = spaceAtStart(utf8); length > 0; length = spaceAtStart(utf8))
        utf8 = utf8.sliced(length);
    for (qsizetype length = spaceAtEnd(utf8); length > 0; length = spaceAtEnd(utf8))
        utf8.chop(length);
    return utf8;
}
