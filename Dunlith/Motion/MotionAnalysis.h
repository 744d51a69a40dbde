#pragma once

#include "Motion/CaptionStyle.h"
#include "Motion/MotionFormat.h"
#include "Motion/MotionPace.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct MotionBrief;

// What the brief analyser proposes for one project: video ideas, alternatives for the
// brief's free-text fields, files worth showing, brand colours and themes.
struct MotionAnalysis
{
    // One proposed video. Lists identify it by its title.
    struct Idea
    {
        QString title {};
        QString pitch {};
        QString request {};
        qint64 durationSeconds = 0;
        QString durationReason {};
        MotionFormat format = MotionFormat::vertical;
        QString audience {};
        QString callToAction {};
        QString style {};
        MotionPace pace = MotionPace::dynamic;
        CaptionStyle captions = CaptionStyle::wordByWord;
        QString mustShow {};
        QString musicMood {};
        // Paths from the analysis's assets that this video needs.
        std::optional<QStringList> assets {};

        const QString &id() const { return title; }
        QJsonObject toJson() const;
        static std::optional<Idea> fromJson(const QJsonObject &json);
        bool operator==(const Idea &) const = default;
    };

    // A project file worth showing.
    struct Asset
    {
        QString path {};
        QString use {};

        QJsonObject toJson() const;
        static std::optional<Asset> fromJson(const QJsonObject &json);
        bool operator==(const Asset &) const = default;
    };

    // A colour theme the product ships.
    struct Theme
    {
        QString name {};
        // Background, text and accent colours in one line.
        QString palette {};

        QJsonObject toJson() const;
        static std::optional<Theme> fromJson(const QJsonObject &json);
        bool operator==(const Theme &) const = default;
    };

    std::optional<QString> projectId {};
    QString summary {};
    QList<Idea> ideas {};
    QStringList audiences {};
    QStringList callToActions {};
    QStringList styles {};
    QStringList mustShow {};
    QStringList avoid {};
    QStringList musicMoods {};
    QList<Asset> assets {};
    QStringList missingAssets {};
    QString primaryColor {};
    QString accentColor {};
    QString font {};
    std::optional<QList<Theme>> themes {};

    // Fills the brief from the idea; the brief's own colours and font, voice, language,
    // music source and file, assets folder, avoid, answers and extra formats stay.
    void apply(const Idea &idea, MotionBrief &brief) const;

    QJsonObject toJson() const;
    static std::optional<MotionAnalysis> fromJson(const QJsonObject &json);
    bool operator==(const MotionAnalysis &) const = default;
};

size_t qHash(const MotionAnalysis::Idea &idea, size_t seed = 0);
size_t qHash(const MotionAnalysis::Asset &asset, size_t seed = 0);
size_t qHash(const MotionAnalysis::Theme &theme, size_t seed = 0);
