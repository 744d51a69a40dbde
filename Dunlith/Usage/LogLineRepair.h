#pragma once

#include <string>
#include <string_view>

// Makes a log line that strict JSON parsers refuse readable again, the way JavaScript's own
// reader (Claude Code's) takes it: a byte that is not part of valid UTF-8 becomes U+FFFD, and
// so does an escaped surrogate without its partner ("\ud83d" alone, what an emoji cut in half
// at a UTF-16 index becomes). Nothing else changes, so every other field reads as before.
class LogLineRepair
{
public:
    LogLineRepair() = delete;

    // Writes the repaired line into `out` (replacing its content); false when there was
    // nothing to repair.
    static bool repair(std::string_view line, std::string &out);
};
