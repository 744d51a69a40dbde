#pragma once

#include "Usage/UsageRecord.h"

#include <QDateTime>
#include <QList>

// What the usage index knows of one log file: its size and modification date when it was
// parsed, and the records parsed from it.
struct UsageIndexEntry
{
    qint64 size = 0;
    QDateTime modified;
    QList<UsageRecord> records;

    friend bool operator==(const UsageIndexEntry &, const UsageIndexEntry &) = default;
};
