#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A prompt kept by the prompt engineer or the motion studio.
struct SavedPrompt
{
    QString id {};
    std::optional<QString> projectId {};
    QString request {};
    QString mode {};
    QString target {};
    QString prompt {};
    // A JSON document whose shape belongs to the feature that saved it.
    QString result {};
    QString engine {};
    QDateTime createdAt {};

    QJsonObject toJson() const;
    static std::optional<SavedPrompt> fromJson(const QJsonObject &json);
    bool operator==(const SavedPrompt &) const = default;
};
