#include "MotionStudio/MotionHistoryRecord.h"

#include "Motion/MotionHistoryEntry.h"

#include <QJsonDocument>

namespace MotionHistoryRecord {

KelvoStore::PromptContent content(const MotionResult &result, const MotionBrief &brief)
{
    const MotionHistoryEntry entry {.brief = brief, .result = result};
    return {
        .projectId = brief.projectId,
        .request = brief.request.isEmpty() ? result.title : brief.request,
        .mode = mode,
        .target = QStringLiteral("claudeCode"),
        .prompt = result.prompt,
        .result = QString::fromUtf8(QJsonDocument(entry.toJson()).toJson(QJsonDocument::Compact)),
        .engine = result.engine,
    };
}

std::optional<SavedPrompt> save(KelvoStore *store, const MotionResult &result, const MotionBrief &brief)
{
    if (!store)
        return std::nullopt;
    try {
        return store->savePrompt(content(result, brief));
    } catch (const std::exception &) {
        // A history row that cannot be written costs only the row: the plan is on screen.
        return std::nullopt;
    }
}

} // namespace MotionHistoryRecord

MotionHistory MotionHistory::read(const KelvoStore &store, const std::optional<QString> &projectId, int limit)
{
    try {
        return {store.savedPrompts(projectId, limit, KelvoStore::ModeFilter::only(MotionHistoryRecord::mode))};
    } catch (const std::exception &) {
        return {};
    }
}
