#pragma once

#include "Motion/CaptionStyle.h"
#include "Motion/MotionFormat.h"
#include "Motion/MotionPace.h"
#include "Motion/MotionVoice.h"
#include "Motion/MusicSource.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One video of a brief: a format, in a colour theme or in none.
struct MotionVariant
{
    MotionFormat format = MotionFormat::vertical;
    std::optional<QString> theme {};
    bool operator==(const MotionVariant &) const = default;
};

// The motion-design video the user wants. Its JSON form is what the studio keeps in its
// preferences and what a history entry embeds.
struct MotionBrief
{
    std::optional<QString> projectId {};
    // The kind of video in words: a video type's title, an idea's title or the user's own.
    QString kind {};
    QString request {};
    QString audience {};
    QString callToAction {};
    MotionFormat format = MotionFormat::vertical;
    qint64 durationSeconds = 30;
    QString style {};
    MotionPace pace = MotionPace::dynamic;
    // Locale tag of on-screen text and voice.
    QString language = QStringLiteral("fr-FR");
    std::optional<MotionVoice> voice {};
    CaptionStyle captions = CaptionStyle::wordByWord;
    MusicSource musicSource = MusicSource::claude;
    QString musicMood {};
    QString musicFile {};
    QString primaryColor {};
    QString accentColor {};
    QString font {};
    // Absolute paths of project files to show.
    QStringList assets {};
    QString assetsFolder {};
    QString mustShow {};
    QString avoid {};
    // Answers to an earlier plan's clarifying questions, keyed by the question.
    QMap<QString, QString> answers {};
    std::optional<QList<MotionFormat>> extraFormats {};
    std::optional<QStringList> themes {};

    // The main format, then each extra format once, in format order.
    QList<MotionFormat> formats() const;
    // Every video the brief renders: each format in each theme (or in none).
    QList<MotionVariant> variants() const;

    QJsonObject toJson() const;
    static std::optional<MotionBrief> fromJson(const QJsonObject &json);
    bool operator==(const MotionBrief &) const = default;
};
