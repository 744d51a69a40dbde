#pragma once

#include "Accounts/AIProvider.h"
#include "Accounts/ProfileColor.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One Claude account: a Claude Desktop data folder or a Claude Code configuration folder
// of its own, kept apart from every other account. Equal when all seven fields are.
struct Profile
{
    QUuid id;
    QString name;
    AIProvider provider = AIProvider::claudeDesktop;
    ProfileColor color = ProfileColor::orange;
    QString symbol = defaultSymbol();
    QDateTime createdAt;
    std::optional<QDateTime> lastUsedAt;

    // The icon names the account editor offers, in order; the first is the default.
    static const QStringList &symbols();
    static QString defaultSymbol();

    // The id in its upper-case 36-character form, as folder names and files carry it.
    QString idString() const;

    // The object of profiles.json. Dates are written in UTC with whole seconds;
    // "lastUsedAt" is left out when there is no last use.
    QJsonObject toJson() const;
    // Reads one object of profiles.json; throws ProfileStoreError naming what is wrong.
    static Profile fromJson(const QJsonValue &value);

    friend bool operator==(const Profile &, const Profile &) = default;
};

size_t qHash(const Profile &profile, size_t seed = 0);
