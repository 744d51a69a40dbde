#pragma once

#include "Prompts/PromptContextItem.h"
#include "Prompts/PromptTokenReport.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

// What a prompt engine returns; stored as JSON in a saved prompt's result.
struct PromptResult
{
    QString objective {};
    QList<PromptContextItem> contextUsed {};
    QStringList files {};
    QStringList constraints {};
    QStringList steps {};
    QStringList validation {};
    QStringList questions {};
    QString prompt {};
    QString engine {};
    PromptTokenReport tokens {};

    QJsonObject toJson() const;
    QByteArray encode() const;
    // Every key required and of its type; other keys ignored. A text that is not such an
    // object (a motion plan, "{}") gives none, never part of a result.
    static std::optional<PromptResult> fromJson(const QJsonObject &json);
    static std::optional<PromptResult> decode(const QByteArray &utf8);

    friend bool operator==(const PromptResult &, const PromptResult &) = default;
};
