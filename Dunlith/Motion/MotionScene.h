#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One scene of a storyboard; times in seconds from the start of the video.
struct MotionScene
{
    double start = 0;
    double end = 0;
    // What is on screen, with sizes, fonts and notes.
    QString visual {};
    QString motion {};
    // Only the words the viewer reads, several lines joined by " · ".
    QString onScreenText {};
    QString voiceover {};

    QJsonObject toJson() const;
    static std::optional<MotionScene> fromJson(const QJsonObject &json);
    bool operator==(const MotionScene &) const = default;
};
