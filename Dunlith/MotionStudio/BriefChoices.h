#pragma once

#include "Motion/MotionAnalysis.h"
#include "Motion/MotionBrief.h"

#include <QList>
#include <QStringList>

#include <optional>

// The choice lists the brief's questionnaire offers, computed from the brief, the project's
// analysis and the idea the brief came from. Pure functions.
namespace BriefChoices {

// The list with the value removed (none when that empties it) or appended at the end.
template <typename T>
std::optional<QList<T>> toggled(const T &value, const std::optional<QList<T>> &list)
{
    QList<T> items = list.value_or(QList<T> {});
    const qsizetype at = items.indexOf(value);
    if (at < 0) {
        items.append(value);
        return items;
    }
    items.removeAt(at);
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

// The list, with the recommended value in front when it is not empty and not listed yet.
QStringList suggestions(const std::optional<QStringList> &list, const std::optional<QString> &recommended);

// The standard durations, the brief's own and the idea's, each once, shortest first.
QList<qint64> durationOptions(qint64 briefDuration, const std::optional<qint64> &ideaDuration);

// The style proposals: the analysis's styles, else the visual tones' titles.
QStringList styleSuggestions(const MotionAnalysis *analysis, const MotionAnalysis::Idea *idea);

// A colour theme the brief can be rendered in.
struct ThemeChoice
{
    QString name;
    QString palette;
};

// The analysis's themes when it lists any (even none), else "Light" and "Dark".
QList<ThemeChoice> themeChoices(const MotionAnalysis *analysis);

} // namespace BriefChoices
