#pragma once

#include <QJsonObject>

#include <optional>

// Token estimates of one prompt result (characters ÷ 4, rounded up).
struct PromptTokenReport
{
    qint64 request = 0;      // the trimmed request
    qint64 optimized = 0;    // the finished prompt
    qint64 contextAdded = 0; // the memory the prompt carries
    qint64 fullMemory = 0;   // the project's whole memory as context; 0 without a project
    qint64 itemsLeftOut = 0; // memories left out as outdated or finished

    QJsonObject toJson() const;
    // All five keys required, each a JSON integer.
    static std::optional<PromptTokenReport> fromJson(const QJsonObject &json);

    friend bool operator==(const PromptTokenReport &, const PromptTokenReport &) = default;
};
