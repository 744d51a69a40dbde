/*
 * Reads JSON as a state machine that can stop at any byte and go on in the next piece. feed()
 * hands the bytes to the reader of the token under way, or to outsideToken() between tokens, and
 * each returns where the next one takes over. What a piece boundary can cut (an escape, a number,
 * a literal, the byte order mark) is remembered in members. A top-level key is recorded and
 * compared at its closing quote; if it is the wanted one, its value is recorded as raw bytes.
 * Pieces must come in order, and finish() is meant for after the last.
 */
#include "ClaudeConfig/TopLevelMemberScan.h"

#include "ClaudeConfig/ClaudeJsonFile.h"

#include <QtEndian>

#include <array>
#include <bit>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isOneLetterEscape(char c)
{
    switch (c) {
    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
        return true;
    default:
        return false;
    }
}

// The bytes that end the plain run of a string: its closing quote, an escape, and the
// control characters a string may not hold.
constexpr std::array<bool, 256> stringStops = [] {
    std::array<bool, 256> stops {};
    for (int c = 0; c < 0x20; ++c)
        stops[c] = true;
    stops['"'] = stops['\\'] = true;
    return stops;
}();

// Multiplying `ones` by a byte value copies it into all eight bytes; `highs` picks the top bit of
// each.
constexpr quint64 ones = 0x0101010101010101ULL;
constexpr quint64 highs = 0x8080808080808080ULL;

// Eight bytes, the first of them the lowest: the tests below find the first byte they
// mark in the lowest one they mark.
quint64 wordAt(const char *p) { return qFromLittleEndian<quint64>(p); }

// The high bit of each byte of `word` that is zero; exact up to the lowest such byte.
quint64 zeroBytes(quint64 word) { return (word - ones) & ~word & highs; }

// The high bit of each byte of `word` below a space (a control character); exact up to the
// lowest such byte.
quint64 controlBytes(quint64 word) { return (word - ones * ' ') & ~word & highs; }

// How many bytes come before the first byte that has a bit in `marks`.
int bytesBefore(quint64 marks) { return std::countr_zero(marks) / 8; }

// Where the plain run of a string starting at `p` ends. Eight bytes at a time: most of
// ~/.claude.json is the text of prompts.
const char *plainRunEnd(const char *p, const char *end)
{
    for (; end - p >= 8; p += 8) {
        const quint64 word = wordAt(p);
        // The XOR turns a byte equal to the one sought into zero. A false mark can only lie above
        // a true one of the same test, so the lowest mark of the three together is exact: for
        // `ab"cdefg` it is bit 23, and 23 / 8 gives 2 bytes before the quote.
        const quint64 stops = zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\')) | controlBytes(word);
        if (stops)
            return p + bytesBefore(stops);
    }
    // Fewer than eight bytes are left, and reading a word here would run past the piece.
    while (p < end && !stringStops[uchar(*p)])
        ++p;
    return p;
}

// Past the white space at `p`. Eight spaces at a time: Claude Code indents its files.
const char *pastSpace(const char *p, const char *end)
{
    while (p < end) {
        if (end - p >= 8) {
            // Zero bytes here are spaces, so the lowest set bit lies in the first byte that is not
            // one. That byte may still be a line break or a tab, which the single step below
            // passes.
            const quint64 others = wordAt(p) ^ (ones * ' ');
            if (!others) {
                p += 8;
                continue;
            }
            p += bytesBefore(others);
        }
        if (p == end || !isSpace(*p))
            break;
        ++p;
    }
    return p;
}

} // namespace

void TopLevelMemberScan::Recording::start(const char *at)
{
    // A new start also forgets an earlier overflow, so that one overlong key does not spoil the
    // comparison of the next.
    active = true;
    overflowed = false;
    bytes.clear();
    from = at;
}

void TopLevelMemberScan::Recording::stop(const char *at)
{
    keep(at);
    active = false;
}

void TopLevelMemberScan::Recording::flush(const char *pieceEnd)
{
    // `from` points into the caller's piece, so the bytes are copied before feed() returns; the
    // next call sets `from` to the start of its own piece.
    if (active)
        keep(pieceEnd);
}

void TopLevelMemberScan::Recording::keep(const char *to)
{
    // The sum is avoided because the default capacity is the largest qsizetype, which an addition
    // could overflow. With a capacity of 10 and 6 bytes kept, 4 more fit and 5 overflow.
    if (bytes.size() > capacity - (to - from)) {
        active = false;
        overflowed = true;
        bytes = QByteArray();
        return;
    }
    bytes.append(from, to - from);
}

TopLevelMemberScan::TopLevelMemberScan(const QString &key, qsizetype maxMemberBytes)
    : m_key(key)
    , m_keyUtf8(key.toUtf8())
    // Written with every character escaped (a UTF-16 unit as \uXXXX), and its quotes.
    , m_topKey {.capacity = 6 * key.size() + 2}
    , m_value {.capacity = maxMemberBytes}
{
}

bool TopLevelMemberScan::feed(QByteArrayView piece)
{
    const char *p = piece.data();
    const char *const end = p + piece.size();
    m_topKey.from = m_value.from = p;
    // The problem is tested first because fail() makes the readers return null, which must not be
    // compared with `end`.
    while (!m_problem && p < end) {
        switch (m_token) {
        case Token::none: p = outsideToken(p, end); break;
        case Token::key:
        case Token::string: p = continueString(p, end); break;
        case Token::number: p = continueNumber(p, end); break;
        case Token::literal: p = continueLiteral(p); break;
        }
    }
    if (m_problem)
        return false;
    m_topKey.flush(end);
    m_value.flush(end);
    // This stays set even if the key comes again with a short value, whose start() clears the
    // recording's own flag.
    m_memberTooLarge = m_memberTooLarge || m_value.overflowed;
    return !m_memberTooLarge;
}

tl::expected<std::optional<QByteArray>, ExactJson::Problem> TopLevelMemberScan::finish() const
{
    if (m_problem)
        return tl::make_unexpected(*m_problem);
    // A text that stops early still expects something, and so does an empty one: both are syntax
    // errors, not objects without the member.
    if (m_expect != Expect::nothing || m_token != Token::none)
        return tl::make_unexpected(ExactJson::Problem::syntax);
    return m_found;
}

const char *TopLevelMemberScan::fail(ExactJson::Problem problem)
{
    m_problem = problem;
    return nullptr;
}

const char *TopLevelMemberScan::outsideToken(const char *p, const char *end)
{
    if (m_expect == Expect::byteOrderMark) {
        const QByteArrayView mark = ClaudeJsonFile::byteOrderMark;
        if (m_byteOrderMarkSeen < mark.size() && *p == mark[m_byteOrderMarkSeen]) {
            ++m_byteOrderMarkSeen;
            return p + 1;
        }
        // No byte of the mark or all of them is fine; a part of it is not. The current byte is
        // then read as the document's first.
        if (m_byteOrderMarkSeen != 0 && m_byteOrderMarkSeen != mark.size())
            return fail();
        m_expect = Expect::document;
    }
    p = pastSpace(p, end);
    if (p == end)
        return p;
    const char c = *p;
    switch (m_expect) {
    case Expect::byteOrderMark:
    case Expect::document:
        // Only an object is a configuration file.
        return c == '{' ? startValue(p) : fail();
    case Expect::valueOrEnd:
        // The closing bracket is accepted here just after the opening one. After a comma the state
        // is `value`, so `[1,]` fails, as `{"a":1,}` does through `key`.
        if (c == ']')
            return close(p, '[');
        [[fallthrough]];
    case Expect::value:
        return startValue(p);
    case Expect::keyOrEnd:
        if (c == '}')
            return close(p, '{');
        [[fallthrough]];
    case Expect::key:
        if (c != '"')
            return fail();
        m_token = Token::key;
        // One open container means the top object itself; keys deeper down are checked but not
        // recorded.
        if (m_open.size() == 1)
            m_topKey.start(p);
        return p + 1;
    case Expect::colon:
        if (c != ':')
            return fail();
        m_expect = Expect::value;
        return p + 1;
    case Expect::commaOrEnd:
        if (c == ',') {
            m_expect = m_open.back() == '{' ? Expect::key : Expect::value;
            return p + 1;
        }
        if (c == '}' || c == ']')
            return close(p, c == '}' ? '{' : '[');
        return fail();
    case Expect::nothing:
        break;
    }
    return fail();
}

const char *TopLevelMemberScan::startValue(const char *p)
{
    // The depth is looked at before an opener is pushed, so a value that is itself an object or
    // array is recorded from its first brace or bracket.
    if (m_open.size() == 1 && m_wantedKey)
        m_value.start(p);
    m_wantedKey = false;
    const char c = *p;
    switch (c) {
    case '{':
    case '[':
        if (m_open.size() >= size_t(ExactJson::deepestNesting))
            return fail(ExactJson::Problem::tooDeep);
        m_open.push_back(c);
        m_expect = c == '{' ? Expect::keyOrEnd : Expect::valueOrEnd;
        return p + 1;
    case '"':
        m_token = Token::string;
        return p + 1;
    case 't':
        m_literal = "true";
        break;
    case 'f':
        m_literal = "false";
        break;
    case 'n':
        m_literal = "null";
        break;
    default:
        if (c != '-' && !isDigit(c))
            return fail();
        // Numbers and literals leave their first byte unread, so that their readers check it too;
        // the opening quote or bracket of the other values is consumed here.
        m_token = Token::number;
        m_number = Number::start;
        return p;
    }
    m_token = Token::literal;
    return p;
}

const char *TopLevelMemberScan::close(const char *p, char opener)
{
    if (m_open.empty() || m_open.back() != opener)
        return fail();
    m_open.pop_back();
    // The container just closed is itself a value of the one around it.
    valueDone(p + 1);
    return p + 1;
}

void TopLevelMemberScan::valueDone(const char *after)
{
    m_token = Token::none;
    m_expect = m_open.empty() ? Expect::nothing : Expect::commaOrEnd;
    // Values inside the wanted one end at a greater depth and leave the recording running. In
    // `{"k":[1,2]}` the numbers end at depth 2, the bracket brings it back to 1, and `[1,2]` is
    // kept. A later duplicate replaces the earlier result.
    if (m_value.active && m_open.size() == 1) {
        m_value.stop(after);
        if (m_value.overflowed)
            m_memberTooLarge = true;
        else
            m_found = m_value.bytes;
    }
}

const char *TopLevelMemberScan::continueString(const char *p, const char *end)
{
    while (p < end) {
        // This comes first because the previous piece may have ended inside an escape.
        if (m_escape != 0) {
            p = continueEscape(p);
            if (!p)
                return p;
            continue;
        }
        p = plainRunEnd(p, end);
        if (p == end)
            break;
        if (*p == '"') {
            endString(p + 1);
            return p + 1;
        }
        // The run stops at a quote, a backslash or a control character, so what is left here is a
        // bare control character.
        if (*p != '\\')
            return fail();
        // An escape of one letter, whole in this piece, is passed at once.
        if (end - p >= 2 && p[1] != 'u' && isOneLetterEscape(p[1])) {
            p += 2;
            continue;
        }
        m_escape = 1;
        ++p;
    }
    return p;
}

const char *TopLevelMemberScan::continueEscape(const char *p)
{
    const char c = *p;
    if (m_escape == 1) {
        if (c == 'u')
            m_escape = 2;
        else if (isOneLetterEscape(c))
            m_escape = 0;
        else
            return fail();
        return p + 1;
    }
    if (!isHexDigit(c))
        return fail();
    m_escape = m_escape == 5 ? 0 : m_escape + 1;
    return p + 1;
}

void TopLevelMemberScan::endString(const char *after)
{
    if (m_token == Token::string) {
        valueDone(after);
        return;
    }
    m_token = Token::none;
    m_expect = Expect::colon;
    // A nested key was never recorded, and one that overflowed in an earlier piece is no longer
    // active; in both cases m_wantedKey stays false.
    if (m_topKey.active) {
        m_topKey.stop(after);
        m_wantedKey = keyIsWanted();
    }
}

bool TopLevelMemberScan::keyIsWanted() const
{
    // A key longer than the wanted one can be written was not kept, and is another key.
    if (m_topKey.overflowed)
        return false;
    const QByteArray &token = m_topKey.bytes;
    if (!token.contains('\\'))
        return QByteArrayView(token).sliced(1, token.size() - 2) == m_keyUtf8;
    const auto decoded = ExactJson::parse(token);
    return decoded && decoded->toQJson().toString() == m_key;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? ends at the first byte that cannot go on.
const char *TopLevelMemberScan::continueNumber(const char *p, const char *end)
{
    // In the switch, `continue` takes the byte into the number, while `break` ends the number
    // before it and leaves it to outsideToken(). So `01` ends after the 0, and the 1 is refused
    // there for want of a comma. At the end of a piece m_number keeps the state, since more digits
    // may follow.
    for (; p < end; ++p) {
        const char c = *p;
        const bool digit = isDigit(c);
        const bool exponent = c == 'e' || c == 'E';
        switch (m_number) {
        case Number::start:
            if (c == '-') {
                m_number = Number::afterMinus;
                continue;
            }
            [[fallthrough]];
        case Number::afterMinus:
            if (!digit)
                return fail();
            m_number = c == '0' ? Number::zero : Number::integer;
            continue;
        case Number::integer:
            if (digit)
                continue;
            [[fallthrough]];
        case Number::zero:
            if (c == '.')
                m_number = Number::point;
            else if (exponent)
                m_number = Number::exponent;
            else
                break;
            continue;
        case Number::point:
            if (!digit)
                return fail();
            m_number = Number::fraction;
            continue;
        case Number::fraction:
            if (digit)
                continue;
            if (!exponent)
                break;
            m_number = Number::exponent;
            continue;
        case Number::exponent:
            if (c == '+' || c == '-') {
                m_number = Number::exponentSign;
                continue;
            }
            [[fallthrough]];
        case Number::exponentSign:
            if (!digit)
                return fail();
            m_number = Number::exponentDigits;
            continue;
        case Number::exponentDigits:
            if (digit)
                continue;
            break;
        }
        valueDone(p);
        return p;
    }
    return p;
}

const char *TopLevelMemberScan::continueLiteral(const char *p)
{
    if (*p != *m_literal)
        return fail();
    // m_literal moves on with each matching byte, so a word cut between pieces resumes at the
    // right letter; reaching its terminator completes the value.
    if (*++m_literal == '\0')
        valueDone(p + 1);
    return p + 1;
}
