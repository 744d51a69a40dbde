#pragma once

#include "KelvoCore/KelvoStore.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

class KelvoHub;
struct MotionBrief;
struct MotionResult;

// A designed video as the memory database keeps it: a saved prompt of mode "motion" whose
// result column holds the plan with the brief it was made from.
namespace MotionHistoryRecord {

inline const QString mode = QStringLiteral("motion");

KelvoStore::PromptContent content(const MotionResult &result, const MotionBrief &brief);
// Stores the record through the hub's writer, off the window's thread; the future carries it
// as stored. A record that cannot be stored costs only its row in the history (the plan is on
// screen), and the hub says so.
QFuture<SavedPrompt> save(KelvoHub &hub, const MotionResult &result, const MotionBrief &brief);

} // namespace MotionHistoryRecord

// The designed videos of a project (of every project without one) that the studio lists,
// newest first: at most `limit`; none when they cannot be read.
struct MotionHistory
{
    QList<SavedPrompt> entries {};

    static MotionHistory read(const KelvoStore &store, const std::optional<QString> &projectId, int limit);
    bool operator==(const MotionHistory &) const = default;
};
