#pragma once

#include "KelvoCore/NodeKind.h"
#include "KelvoCore/Reliability.h"
#include "KelvoCore/TaskStatus.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One memory.
struct KelvoNode
{
    QString id {};
    // Absent for a global memory.
    std::optional<QString> projectId {};
    NodeKind kind = NodeKind::Note;
    QString title {};
    QString body {};
    Reliability reliability = Reliability::Inferred;
    std::optional<TaskStatus> taskStatus {};
    // Who wrote it: "kelvo-ai" for the application, the AI client's name for the server.
    QString source {};
    QDateTime createdAt {};
    QDateTime updatedAt {};
    bool archived = false;

    QJsonObject toJson() const;
    static std::optional<KelvoNode> fromJson(const QJsonObject &json);
    bool operator==(const KelvoNode &) const = default;
};
