#pragma once

#include "Activity/TimelineItem.h"
#include "Base/EnumText.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The AI Activity page's choice of items. An unset field lets every item pass.
struct ActivityFilter
{
    enum class Status { all, synced, notSynced };

    // The project marker of items outside every memory project.
    static QString otherFolders() { return QStringLiteral("__other"); }

    // A project id, or otherFolders().
    std::optional<QString> project;
    std::optional<QString> provider;
    std::optional<QString> account;
    // Items dated within this many days (of 86,400 s) before now, the bound included.
    std::optional<int> days = 30;
    Status status = Status::all;

    bool matches(const TimelineItem &item, const QDateTime &now) const;

    friend bool operator==(const ActivityFilter &, const ActivityFilter &) = default;
};

// Raw texts "all", "synced", "notSynced" (toRaw, fromRaw); any other text gives no status.
template <>
struct EnumTexts<ActivityFilter::Status>
{
    static constexpr std::array<std::pair<ActivityFilter::Status, const char *>, 3> table{{
        {ActivityFilter::Status::all, "all"},
        {ActivityFilter::Status::synced, "synced"},
        {ActivityFilter::Status::notSynced, "notSynced"},
    }};
};

// Hashes by the raw text.
size_t qHash(ActivityFilter::Status status, size_t seed = 0);
