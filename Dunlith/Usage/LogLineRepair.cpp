#include "Usage/LogLineRepair.h"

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

} // namespace

bool LogLineRepair::repair(std::string_view line, std::string &out)
{
    out.clear();
    out.reserve(line.size() + 16);
    bool repaired = false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(line.data());
    size_t p = 0;
    while (p < line.size()) {
        if (line[p] == '\\') {
            const std::optional<unsigned> unit = escapedUnit(line, p);
            if (!unit) { // another escape: the byte after the backslash is never a quote's end
                out.append(line.substr(p, 2));
                p += 2;
                continue;
            }
            if (isHighSurrogate(*unit)) {
                const std::optional<unsigned> next = escapedUnit(line, p + 6);
                if (next && isLowSurrogate(*next)) {
                    out.append(line.substr(p, 12));
                    p += 12;
                    continue;
                }
            }
            if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) {
                out.append(replacementEscape);
                repaired = true;
            } else {
                out.append(line.substr(p, 6));
            }
            p += 6;
            continue;
        }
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
