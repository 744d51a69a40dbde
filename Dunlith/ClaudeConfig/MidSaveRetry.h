#pragma once

#include "Platform/FileStamp.h"

#include <chrono>
#include <functional>
#include <optional>

// Claude's programs save some files in place: a reader can catch such a file empty or half
// written. A text that does not parse is therefore read again after a short pause, a few
// times, while it was modified moments ago; a file that has been broken for longer is
// judged at once. An empty file that looks older is waited on once (a program that copies
// a file in place may give it its old time): one still as it was after the pause is empty.
class MidSaveRetry
{
public:
    static constexpr int attempts = 5;
    static constexpr std::chrono::milliseconds pause {50};
    static constexpr std::chrono::seconds recent {2};

    // `wait`, for tests, stands for the pause (another program finishing its save).
    explicit MidSaveRetry(std::function<void()> wait = {});

    // Whether the file was modified moments ago: a text of it that does not parse may be
    // another program's save caught in the middle.
    static bool modifiedMomentsAgo(const std::optional<FileStamp> &stamp);

    // After a text that did not parse: true, once the pause is over, when it is worth
    // reading the file again; false when the failure stands.
    bool again(const std::optional<FileStamp> &stamp);

private:
    std::function<void()> m_wait;
    int m_attempt = 1;
    std::optional<FileStamp> m_waitedOn;  // the version read before the last pause
};
