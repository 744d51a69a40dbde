/*
 * Turns a plan and its brief into one saved prompt, and reads such prompts back. The same mode
 * value marks the records on writing and filters them on reading.
 */
#include "MotionStudio/MotionHistoryRecord.h"

#include "MemoryHub/KelvoHub.h"
#include "Motion/MotionHistoryEntry.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace MotionHistoryRecord {

KelvoStore::PromptContent content(const MotionResult &result, const MotionBrief &brief)
{
    // The request falls back to the plan's title, so a brief without a request still gives the row
    // a text.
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

QFuture<SavedPrompt> save(KelvoHub &hub, const MotionResult &result, const MotionBrief &brief)
{
    // content() runs here, in the capture, so the task owns its data and needs neither the result
    // nor the brief after save() returns.
    return hub.writeReporting(QCoreApplication::translate("MotionHistoryRecord",
                                                          "The video plan “%1” is not in the history.")
                                  .arg(result.title),
                              [content = content(result, brief)](KelvoStore &store) { return store.savePrompt(content); });
}

} // namespace MotionHistoryRecord

MotionHistory MotionHistory::read(const KelvoStore &store, const std::optional<QString> &projectId, int limit)
{
    // A caller cannot tell a failed read from a project without videos.
    try {
        return {store.savedPrompts(projectId, limit, KelvoStore::ModeFilter::only(MotionHistoryRecord::mode))};
    } catch (const std::exception &) {
        return {};
    }
}
