/*
 * Copies a chosen video idea into a brief and hashes the parts of an analysis. apply() overwrites
 * what belongs to the idea, while the analysis's brand colours and font only fill gaps.
 */
#include "Motion/MotionAnalysis.h"

#include "Motion/MotionBrief.h"

namespace {

void fillWhenEmpty(QString &target, const QString &value)
{
    if (target.isEmpty())
        target = value;
}

} // namespace

// Copies the idea's texts without a check, so an empty audience clears the one in the brief and a
// second idea leaves no text of the first behind.
void MotionAnalysis::apply(const Idea &idea, MotionBrief &brief) const
{
    brief.kind = idea.title;
    brief.request = idea.request;
    brief.durationSeconds = idea.durationSeconds;
    brief.format = idea.format;
    brief.audience = idea.audience;
    brief.callToAction = idea.callToAction;
    brief.style = idea.style;
    brief.pace = idea.pace;
    brief.captions = idea.captions;
    brief.mustShow = idea.mustShow;
    brief.musicMood = idea.musicMood;

    fillWhenEmpty(brief.primaryColor, primaryColor);
    fillWhenEmpty(brief.accentColor, accentColor);
    fillWhenEmpty(brief.font, font);

    // An idea with no list of files, or an empty one, gets the paths of all the analysis's assets.
    if (idea.assets && !idea.assets->isEmpty()) {
        brief.assets = *idea.assets;
    } else {
        brief.assets.clear();
        for (const Asset &asset : assets)
            brief.assets.append(asset.path);
    }

    // One theme is no choice: the brief renders without themes then.
    if (themes && themes->size() >= 2) {
        QStringList names;
        for (const Theme &theme : *themes)
            names.append(theme.name);
        brief.themes = names;
    } else {
        brief.themes.reset();
    }
}

// Presence is hashed apart from the list, since value_or() makes an absent list look like an empty
// one although == tells them apart.
size_t qHash(const MotionAnalysis::Idea &idea, size_t seed)
{
    return qHashMulti(seed, idea.title, idea.pitch, idea.request, idea.durationSeconds,
                      idea.durationReason, int(idea.format), idea.audience, idea.callToAction,
                      idea.style, int(idea.pace), int(idea.captions), idea.mustShow, idea.musicMood,
                      idea.assets.has_value(), idea.assets.value_or(QStringList {}));
}

size_t qHash(const MotionAnalysis::Asset &asset, size_t seed)
{
    return qHashMulti(seed, asset.path, asset.use);
}

size_t qHash(const MotionAnalysis::Theme &theme, size_t seed)
{
    return qHashMulti(seed, theme.name, theme.palette);
}
