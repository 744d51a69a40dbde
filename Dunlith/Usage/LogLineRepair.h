#pragma once

#include <string>
#include <string_view>

// Makes a log line that strict JSON parsers refuse readable again, the way JavaScript's own
// reader (Claude Code's) takes it: a byte that is not part of valid UTF-8 becomes U+FFFD, and
// so does an escaped surrogate without its partner ("\ud83d" alone, what an emoji cut in half
// at a UTF-16 index becomes); a number that simdjson cannot hold (an integer beyond 64 bits
// such as 100000000000000000000, which is how JavaScript writes 1e20, or 1e400) becomes the
// double JavaScript reads, the largest one for an infinity. Nothing else changes, so every
// other field reads as before.
class LogLineRepair
{
public:
    LogLineRepair() = delete;

    // Writes the repaired line into `out` (replacing its content); false when there was
    // nothing to repair.
    static bool repair(std::string_view line, std::string &out);
};
