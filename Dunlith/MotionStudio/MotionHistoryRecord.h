#pragma once

#include "KelvoCore/KelvoStore.h"

#include <QString>

struct MotionBrief;
struct MotionResult;

// A designed video as the memory database keeps it: a saved prompt of mode "motion" whose
// result column holds the plan with the brief it was made from.
namespace MotionHistoryRecord {

inline const QString mode = QStringLiteral("motion");

KelvoStore::PromptContent content(const MotionResult &result, const MotionBrief &brief);
// Stores the record; without a store, or when the insert fails, nothing is kept.
void save(KelvoStore *store, const MotionResult &result, const MotionBrief &brief);

} // namespace MotionHistoryRecord
