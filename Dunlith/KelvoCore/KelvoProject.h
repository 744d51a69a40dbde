#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A project of the memory: a named codebase, usually tied to a folder.
struct KelvoProject
{
    QString id {};
    QString name {};
    QString slug {};
    std::optional<QString> rootPath {};
    QString summary {};
    // "active" when created; the listing leaves out "archived"; pages set other values.
    QString status {};
    QDateTime createdAt {};
    QDateTime updatedAt {};
    std::optional<QDateTime> lastActivityAt {};

    QJsonObject toJson() const;
    static std::optional<KelvoProject> fromJson(const QJsonObject &json);
    bool operator==(const KelvoProject &) const = default;
};
