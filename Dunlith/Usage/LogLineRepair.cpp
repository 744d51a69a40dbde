#include "Usage/LogLineRepair.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::string_view replacementUtf8 = "\xEF\xBF\xBD";
constexpr std::string_view replacementEscape = "\\ufffd";

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence starting at `p`, or 0 when it is not one.
size_t utf8Length(const unsigned char *p, size_t available)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (available < length || p[1] < low || p[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!isContinuation(p[i]))
            return 0;
    }
    return length;
}

// The code unit of a "\uXXXX" escape at `p`, if there is one.
std::optional<unsigned> escapedUnit(std::string_view line, size_t p)
{
    if (p + 6 > line.size() || line[p] != '\\' || line[p + 1] != 'u')
        return std::nullopt;
    unsigned value = 0;
    for (size_t i = p + 2; i < p + 6; ++i) {
        const char c = line[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

bool isHighSurrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits from `p` on, at least one.
size_t digitsFrom(std::string_view token, size_t p)
{
    const size_t start = p;
    while (p < token.size() && isDigit(token[p]))
        ++p;
    return p > start ? p : std::string_view::npos;
}

// Whether the token is a number as JSON writes it: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view token)
{
    size_t p = token.starts_with('-') ? 1 : 0;
    if (p < token.size() && token[p] == '0')
        ++p;
    else if ((p = digitsFrom(token, p)) == std::string_view::npos)
        return false;
    if (p < token.size() && token[p] == '.' && (p = digitsFrom(token, p + 1)) == std::string_view::npos)
        return false;
    if (p < token.size() && (token[p] == 'e' || token[p] == 'E')) {
        ++p;
        if (p < token.size() && (token[p] == '+' || token[p] == '-'))
            ++p;
        if ((p = digitsFrom(token, p)) == std::string_view::npos)
            return false;
    }
    return p == token.size();
}

template <typename Integer>
bool fitsIn(std::string_view digits)
{
    Integer value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

// Whether a number too small or too large for a double is too large: the power of ten of its
// first significant digit, which is far from zero for such a number, is above zero.
bool beyondADouble(std::string_view token)
{
    const size_t mantissaStart = token.starts_with('-') ? 1 : 0;
    const size_t exponentAt = std::min(token.find_first_of("eE"), token.size());
    const std::string_view mantissa = token.substr(mantissaStart, exponentAt - mantissaStart);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos)
        return false;
    long long power = firstSignificant < point ? static_cast<long long>(point - firstSignificant)
                                               : -static_cast<long long>(firstSignificant - point);
    if (exponentAt < token.size()) {
        long long exponent = 0;
        std::string_view text = token.substr(exponentAt + 1);
        const bool negative = text.starts_with('-');
        if (text.starts_with('+') || negative)
            text.remove_prefix(1);
        // An exponent beyond any power a count of digits offsets is held at one that still is,
        // and that the digits' power is added to without overflowing.
        constexpr long long farBeyond = std::numeric_limits<long long>::max() / 2;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), exponent);
        if (error != std::errc() || exponent > farBeyond)
            exponent = farBeyond;
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

// The text of a number that simdjson refuses (an integer beyond 64 bits, a value beyond a
// double) as JavaScript reads it: the nearest double, and the largest double for one that
// JavaScript takes for an infinity, which JSON cannot write. Nothing for any other token.
// The double is written with an exponent: its shortest plain form may be an integer beyond
// 64 bits again (2^64 is 18446744073709552000), which simdjson would refuse a second time.
std::optional<std::string> numberAsADouble(std::string_view token)
{
    if (!isJsonNumber(token))
        return std::nullopt;
    const bool integer = token.find_first_of(".eE") == std::string_view::npos;
    if (integer && (token.starts_with('-') ? fitsIn<int64_t>(token) : fitsIn<uint64_t>(token)))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (!beyondADouble(token))
            return std::nullopt; // read as zero
        value = token.starts_with('-') ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    } else if (error != std::errc() || !integer) {
        return std::nullopt;
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return std::string(text, written.ptr);
}

bool isNumberCharacter(char c)
{
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Copies the escape at `p`, a surrogate without its partner replaced; returns where the
// escape ends.
size_t copyEscape(std::string_view line, size_t p, std::string &out, bool &repaired)
{
    const std::optional<unsigned> unit = escapedUnit(line, p);
    if (!unit) { // another escape: the byte after the backslash is never a quote's end
        out.append(line.substr(p, 2));
        return p + 2;
    }
    if (isHighSurrogate(*unit)) {
        const std::optional<unsigned> next = escapedUnit(line, p + 6);
        if (next && isLowSurrogate(*next)) {
            out.append(line.substr(p, 12));
            return p + 12;
        }
    }
    if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) {
        out.append(replacementEscape);
        repaired = true;
    } else {
        out.append(line.substr(p, 6));
    }
    return p + 6;
}

// Copies the number token at `p`, as a double when simdjson would refuse it; returns where
// the token ends.
size_t copyNumber(std::string_view line, size_t p, std::string &out, bool &repaired)
{
    size_t end = p;
    while (end < line.size() && isNumberCharacter(line[end]))
        ++end;
    const std::string_view token = line.substr(p, end - p);
    if (const auto number = numberAsADouble(token)) {
        out.append(*number);
        repaired = true;
    } else {
        out.append(token);
    }
    return end;
}

} // namespace

bool LogLineRepair::repair(std::string_view line, std::string &out)
{
    out.clear();
    out.reserve(line.size() + 16);
    bool repaired = false;
    bool inString = false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(line.data());
    size_t p = 0;
    while (p < line.size()) {
        const char c = line[p];
        if (c == '\\') {
            p = copyEscape(line, p, out, repaired);
            continue;
        }
        if (!inString && (c == '-' || isDigit(c))) {
            p = copyNumber(line, p, out, repaired);
            continue;
        }
        if (c == '"')
            inString = !inString;
        const size_t length = utf8Length(bytes + p, line.size() - p);
        if (length == 0) {
            out.append(replacementUtf8);
            repaired = true;
            ++p;
            continue;
        }
        out.append(line.substr(p, length));
        p += length;
    }
    return repaired;
}
