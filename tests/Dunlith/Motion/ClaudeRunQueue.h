/*
 * Stands in for the Claude command line in engine tests. Tests push answers, hand function() to
 * the engine, and read calls() afterwards; each run takes the oldest answer. All of this goes
 * through one shared state.
 */
#pragma once

#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeCode/ClaudeCodeCLIError.h"
#include "Prompts/ClaudePrintRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <memory>

// A run function that answers from a queue and keeps what every run was given.
class ClaudeRunQueue
{
public:
    struct Call
    {
        QStringList arguments;
        std::optional<QByteArray> standardInput;
    };

    // What the tool prints for a structured answer.
    static QByteArray answer(const QJsonObject &structuredOutput)
    {
        return QJsonDocument(QJsonObject {{"is_error", false}, {"result", ""}, {"structured_output", structuredOutput}})
            .toJson(QJsonDocument::Compact);
    }

    void push(const QByteArray &out, int status = 0, const QByteArray &err = {})
    {
        m_state->answers.append(ClaudeCodeCLI::RunResult {status, out, err});
    }
    // The run after the queued ones fails to start.
    void pushLaunchFailure() { m_state->answers.append(std::nullopt); }

    ClaudeRunFunction function() const
    {
        // Captures the shared state rather than this object, so the function stays valid if it
        // outlives the queue. The lock is needed because the engine may call it from another
        // thread.
        return [state = m_state](const QStringList &arguments, const std::optional<QByteArray> &standardInput) {
            QMutexLocker lock(&state->mutex);
            // Recorded before anything can throw, so failed runs count as calls too.
            state->calls.append({arguments, standardInput});
            if (state->answers.isEmpty())
                throw KelvoError(QStringLiteral("no answer queued"));
            const auto next = state->answers.takeFirst();
            // An empty entry comes from pushLaunchFailure() and ends as the error for a missing
            // tool.
            if (!next)
                throw ClaudeCodeCLIError::notInstalled();
            return *next;
        };
    }

    QList<Call> calls() const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->calls;
    }

private:
    struct State
    {
        QMutex mutex;
        QList<std::optional<ClaudeCodeCLI::RunResult>> answers;
        QList<Call> calls;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
