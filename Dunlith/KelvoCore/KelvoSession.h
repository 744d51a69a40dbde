/*
 * Carries one row of the sessions table between KelvoStore and its callers.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A work session that an AI client logged for a project.
struct KelvoSession
{
    QString id {};
    // Must name an existing project; deleting that project deletes its sessions too.
    QString projectId {};
    QString client {};
    std::optional<QString> account {};
    QDateTime startedAt {};
    std::optional<QDateTime> endedAt {};
    QString summary {};
    QStringList filesChanged {};
    QStringList decisions {};

    QJsonObject toJson() const;
    static std::optional<KelvoSession> fromJson(const QJsonObject &json);
    // Compares every field, not just the id.
    bool operator==(const KelvoSession &) const = default;
};
