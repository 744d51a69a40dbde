#pragma once

#include "Motion/MotionAnalysis.h"
#include "Prompts/ClaudeModel.h"
#include "Prompts/ClaudePrintRun.h"

#include <QDateTime>
#include <QFuture>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// Asks Claude Code, in one non-interactive run that may read the project's folder, which
// videos are worth making for a project, with a full recommendation for each. Holds no
// state between calls.
class ClaudeMotionAnalyzer
{
public:
    using Clock = std::function<QDateTime()>;

    // `root` is the project's folder: readable by the tool, its working folder, and where a
    // relative asset path is looked up.
    ClaudeMotionAnalyzer(ClaudeModel model, std::optional<QString> root, std::optional<QString> configDirectory,
                         ClaudeRunFunction run = {}, Clock clock = {});

    // One run on the thread pool. Fails with the runner's errors or ClaudeAnswerError.
    // Assets that do not exist are dropped; durations are held within 6 to 180 s.
    QFuture<MotionAnalysis> analyze(const QString &context, const std::optional<QString> &projectId,
                                    const QString &language) const;

    ClaudePrintRun::Invocation invocation(const QString &context, const QString &language) const;

    static QString system(const QString &language);
    static const QJsonObject &schema();

    static constexpr qint64 shortestVideo = 6;
    static constexpr qint64 longestVideo = 180;

private:
    MotionAnalysis run(const QString &context, const std::optional<QString> &projectId, const QString &language) const;
    std::optional<QString> existingPath(const QString &path) const;
    QStringList existingPaths(const QStringList &paths) const;

    ClaudeModel m_model;
    std::optional<QString> m_root;
    ClaudeRunFunction m_run;
    Clock m_clock;
};
