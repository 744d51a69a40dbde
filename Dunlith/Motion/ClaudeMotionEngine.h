#pragma once

#include "Motion/MotionPace.h"
#include "Motion/MotionResult.h"
#include "Prompts/ClaudeModel.h"
#include "Prompts/ClaudePrintRun.h"

#include <QDateTime>
#include <QFuture>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Designs a short motion video through one non-interactive Claude Code run on an account:
// storyboard, voice-over, music direction and the build prompt. The storyboard is measured
// against the timing rules and repaired at most once. Holds no state between calls.
class ClaudeMotionEngine
{
public:
    using Clock = std::function<QDateTime()>;

    // Claude's structured answer.
    struct Fields
    {
        QString title {};
        QString hook {};
        QList<MotionScene> storyboard {};
        QString voiceoverScript {};
        QString musicDirection {};
        QStringList questions {};
        QString prompt {};

        QJsonObject toJson() const;
        static std::optional<Fields> fromJson(const QJsonObject &json);
        bool operator==(const Fields &) const = default;
    };

    // `directories` are the folders Claude Code may read; the first is the working folder of
    // the default runner. Without `run`, the tool runs on the account's configuration
    // folder (none: the default account).
    ClaudeMotionEngine(ClaudeModel model, QStringList directories, std::optional<QString> configDirectory,
                       QString language, ClaudeRunFunction run = {}, Clock clock = {});

    // The whole design round on the thread pool. Fails with the runner's errors
    // (ClaudeCodeCLIError) or ClaudeAnswerError; a failing repair keeps the first answer.
    QFuture<MotionResult> generate(const QString &draft, qint64 memoryUsed, const QString &gates, MotionPace pace) const;

    // The tool's invocation for one run whose user prompt is `prompt`.
    ClaudePrintRun::Invocation invocation(const QString &prompt) const;

    static QString system(const QString &language);
    static const QJsonObject &schema();

private:
    MotionResult designRound(const QString &draft, qint64 memoryUsed, const QString &gates, MotionPace pace) const;
    Fields ask(const QString &prompt) const;

    ClaudeModel m_model;
    QStringList m_directories;
    QString m_language;
    ClaudeRunFunction m_run;
    Clock m_clock;
};

// "Today: <UTC date>" and a blank line before the prompt, as both Claude motion runs start.
QString datedPrompt(const QDateTime &now, const QString &prompt);
