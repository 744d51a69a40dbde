#pragma once

#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoSession.h"
#include "KelvoCore/KelvoStore.h"

#include <QList>

// What the AI Activity page reads of the memory: every project (archived ones too) and the
// newest work sessions, at most `sessionLimit`.
struct ActivityMemory
{
    static constexpr int sessionLimit = 500;

    QList<KelvoProject> projects {};
    QList<KelvoSession> sessions {};

    // A list that cannot be read is left empty; the other is still read.
    static ActivityMemory read(const KelvoStore &store);
    bool operator==(const ActivityMemory &) const = default;
};
