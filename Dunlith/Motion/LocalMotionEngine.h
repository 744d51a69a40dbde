#pragma once

#include "KelvoCore/KelvoProject.h"
#include "Motion/MotionResult.h"

#include <QString>

#include <optional>

class KelvoStore;
struct MotionBrief;

// Turns a brief and its project's memory into text without any AI: the labelled brief
// text, the no-AI build prompt and the brief analyser's input. Everything it writes goes
// to Claude and stays English. Synchronous; throws only the memory store's errors.
class LocalMotionEngine
{
public:
    LocalMotionEngine() = delete;

    struct Draft
    {
        QString text {};
        // Memories in the memory block; 0 without one.
        qint64 memoryUsed = 0;
        // The brief's project, when it was found.
        std::optional<KelvoProject> project {};
    };

    struct AnalysisContext
    {
        QString text {};
        // The project's folder; none without a project or a root path.
        std::optional<QString> root {};
    };

    static Draft draft(const MotionBrief &brief, const KelvoStore *store);
    static MotionResult generate(const MotionBrief &brief, const KelvoStore *store);
    static AnalysisContext analysisContext(const std::optional<QString> &projectId,
                                           const QString &customIdea, const KelvoStore *store);
    static QString musicLine(const MotionBrief &brief);

    // The budget of the project memory, in estimated tokens.
    static constexpr qint64 memoryBudget = 3000;
};
