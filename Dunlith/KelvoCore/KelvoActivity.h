#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of the activity log.
struct KelvoActivity
{
    qint64 id = 0;
    std::optional<QString> projectId {};
    std::optional<QString> sessionId {};
    // A short machine text such as "memory_added" or "context_served".
    QString kind {};
    QString message {};
    QDateTime createdAt {};

    QJsonObject toJson() const;
    static std::optional<KelvoActivity> fromJson(const QJsonObject &json);
    bool operator==(const KelvoActivity &) const = default;
};
