/*
 * Builds fresh value lists from its arguments on each call and keeps no state. A null analysis
 * falls back to the visual tones and to two built-in themes.
 */
#include "MotionStudio/BriefChoices.h"

#include "Motion/MotionTone.h"

#include <QCoreApplication>

#include <algorithm>

namespace BriefChoices {

QStringList suggestions(const std::optional<QStringList> &list, const std::optional<QString> &recommended)
{
    QStringList items = list.value_or(QStringList {});
    if (recommended && !recommended->isEmpty() && !items.contains(*recommended))
        items.prepend(*recommended);
    return items;
}

QList<qint64> durationOptions(qint64 briefDuration, const std::optional<qint64> &ideaDuration)
{
    QList<qint64> options {10, 15, 20, 30, 45, 60, 90};
    options.append(briefDuration);
    if (ideaDuration)
        options.append(*ideaDuration);
    // std::unique drops only neighbouring duplicates, so the sort comes first: a brief of 30 and
    // an idea of 25 give 10, 15, 20, 25, 30, 45, 60, 90.
    std::sort(options.begin(), options.end());
    options.erase(std::unique(options.begin(), options.end()), options.end());
    return options;
}

QStringList styleSuggestions(const MotionAnalysis *analysis, const MotionAnalysis::Idea *idea)
{
    QStringList styles;
    if (analysis) {
        styles = analysis->styles;
    } else {
        for (MotionTone tone : allMotionTones)
            styles.append(title(tone));
    }
    // A null idea recommends nothing, and the styles keep their own order.
    return suggestions(styles, idea ? std::optional<QString>(idea->style) : std::nullopt);
}

QList<ThemeChoice> themeChoices(const MotionAnalysis *analysis)
{
    if (analysis && analysis->themes) {
        QList<ThemeChoice> choices;
        for (const MotionAnalysis::Theme &theme : *analysis->themes)
            choices.append({theme.name, theme.palette});
        return choices;
    }
    // These two carry an empty palette.
    return {{QCoreApplication::translate("BriefChoices", "Light"), {}},
            {QCoreApplication::translate("BriefChoices", "Dark"), {}}};
}

} // namespace BriefChoices
