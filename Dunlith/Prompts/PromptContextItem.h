#pragma once

#include "KelvoCore/Reliability.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One memory a prompt was built from.
struct PromptContextItem
{
    QString title {};
    // The kind's display title in the language of the moment it was built.
    QString kind {};
    Reliability reliability = Reliability::Verified;

    QJsonObject toJson() const;
    static std::optional<PromptContextItem> fromJson(const QJsonObject &json);

    friend bool operator==(const PromptContextItem &, const PromptContextItem &) = default;
};
