#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The user's Azure Speech key and region, kept in azure-speech.json.
struct AzureSpeechConfig
{
    QString key {};
    // Such as "switzerlandnorth"; usable only when isValidRegion accepts it.
    QString region {};

    // Writes the file (its folder created or tightened to 0700) atomically, readable by
    // the owner only from before its first byte. Throws KelvoError.
    void save(const QString &path) const;
    // The configuration in the file; none when it is missing or not one.
    static std::optional<AzureSpeechConfig> load(const QString &path);
    // Removes the file; a missing file counts as removed. Throws KelvoError when it stays.
    static void remove(const QString &path);
    // 1 to 40 characters, each an ASCII lower-case letter or digit.
    static bool isValidRegion(const QString &region);

    QJsonObject toJson() const;
    static std::optional<AzureSpeechConfig> fromJson(const QJsonObject &json);
    bool operator==(const AzureSpeechConfig &) const = default;
};
