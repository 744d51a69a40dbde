#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A link between two things of the memory; either end may be a project id or a memory id.
struct KelvoEdge
{
    QString from {};
    QString to {};
    // For example "contains", from a project to its memories.
    QString kind {};

    QJsonObject toJson() const;
    static std::optional<KelvoEdge> fromJson(const QJsonObject &json);
    bool operator==(const KelvoEdge &) const = default;
};
