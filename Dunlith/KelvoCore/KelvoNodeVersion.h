#pragma once

#include "KelvoCore/Reliability.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// An earlier state of a memory, kept when the memory was updated.
struct KelvoNodeVersion
{
    QString nodeId {};
    QString title {};
    QString body {};
    Reliability reliability = Reliability::Inferred;
    // When that state was written.
    QDateTime editedAt {};
    QString source {};

    QJsonObject toJson() const;
    static std::optional<KelvoNodeVersion> fromJson(const QJsonObject &json);
    bool operator==(const KelvoNodeVersion &) const = default;
};
