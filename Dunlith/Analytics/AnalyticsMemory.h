#pragma once

#include "KelvoCore/KelvoActivity.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoSession.h"
#include "KelvoCore/KelvoStore.h"
#include "KelvoCore/Reliability.h"
#include "KelvoCore/SavedPrompt.h"

#include <QDateTime>
#include <QList>
#include <QMap>

// What the analytics report takes from the memory: every project (archived ones too), the
// newest work sessions and saved prompts, every context served since a start, however busy
// the rest of the log is, and the memories per reliability.
struct AnalyticsMemory
{
    static constexpr int sessionLimit = 1000;
    static constexpr int promptLimit = 1000;

    QList<KelvoProject> projects {};
    QList<KelvoSession> sessions {};
    QList<KelvoActivity> contexts {};
    QList<SavedPrompt> prompts {};
    QMap<Reliability, qint64> reliability {};

    // Each list that cannot be read is left empty; the others are still read.
    static AnalyticsMemory read(const KelvoStore &store, const QDateTime &windowStart);
    bool operator==(const AnalyticsMemory &) const = default;
};
