#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

// How much of a Claude Code account's five-hour session window and seven-day window is
// used, as the usage service reports it.
struct ClaudeUsage
{
    struct Window
    {
        // Share of the allowance used: 1.0 is all of it. Not clamped; may exceed 1.0.
        double used = 0;
        std::optional<QDateTime> resetsAt;

        friend bool operator==(const Window &, const Window &) = default;
    };

    std::optional<Window> session;
    std::optional<Window> week;

    // True when a window that is present is used up.
    bool isLimited() const;

    // Reads the service's answer: "five_hour" and "seven_day" objects with "utilization"
    // (percent) and "resets_at"; other keys are ignored. A window without a utilization
    // counts as absent; an unreadable reset time is left out. Throws ClaudeUsageError
    // (decodeFailed) when the body is not JSON or a value has the wrong type.
    static ClaudeUsage decode(const QByteArray &json);

    friend bool operator==(const ClaudeUsage &, const ClaudeUsage &) = default;
};
