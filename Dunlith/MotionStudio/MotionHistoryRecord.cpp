#include "MotionStudio/MotionHistoryRecord.h"

#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStoreError.h"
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

void save(KelvoStore *store, const MotionResult &result, const MotionBrief &brief)
{
    if (!store)
        return;
    try {
        store->savePrompt(content(result, brief));
    } catch (const std::exception &) {
        // A history row that cannot be written costs only the row: the plan is on screen.
    }
}

QString failureText(const std::exception &error)
{
    if (const auto *kelvo = dynamic_cast<const KelvoError *>(&error))
        return kelvo->description();
    if (const auto *store = dynamic_cast<const KelvoStoreError *>(&error))
        return store->description();
    return QString::fromLocal8Bit(error.what());
}

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return failureText(error);
    } catch (...) {
    }
    return {};
}

} // namespace MotionHistoryRecord
