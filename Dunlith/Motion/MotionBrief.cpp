/*
 * Works out which videos a brief asks for and converts briefs and voices to and from JSON.
 * variants() builds on formats(), so the main format leads both lists. The two JSON directions
 * share their key names: a key changed in one must change in the other, or what is written can no
 * longer be read back.
 */
#include "Motion/MotionBrief.h"

#include "Base/JsonFields.h"


QList<MotionFormat> MotionBrief::formats() const
{
    QList<MotionFormat> list {format};
    const QList<MotionFormat> extra = extraFormats.value_or(QList<MotionFormat> {});
    // Walking the known formats instead of the extras drops duplicates and fixes the order: a
    // vertical main format with the extras portrait, vertical, portrait and landscape gives
    // vertical, landscape, portrait.
    for (MotionFormat candidate : allCases<MotionFormat>()) {
        if (candidate != format && extra.contains(candidate))
            list.append(candidate);
    }
    return list;
}

QList<MotionVariant> MotionBrief::variants() const
{
    // Having no theme is held as one empty entry, so the loop below still yields a variant for
    // each format and the result is never empty.
    QList<std::optional<QString>> themeList;
    if (themes && !themes->isEmpty()) {
        for (const QString &theme : *themes)
            themeList.append(theme);
    } else {
        themeList.append(std::nullopt);
    }
    QList<MotionVariant> list;
    // Themes vary fastest: vertical and square in light and dark give vertical light, vertical
    // dark, square light, square dark.
    for (MotionFormat each : formats()) {
        for (const std::optional<QString> &theme : themeList)
            list.append({each, theme});
    }
    return list;
}

QJsonObject MotionVoice::toJson() const
{
    return JsonWriter()
        .setRaw("provider", provider)
        .set("id", id)
        .set("name", name)
        .set("locale", locale)
        .set("style", style)
        .object();
}

std::optional<MotionVoice> MotionVoice::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    MotionVoice v {
        .provider = r.enumeration<VoiceProvider>("provider"),
        .id = r.text("id"),
        .name = r.text("name"),
        .locale = r.text("locale"),
        .style = r.optionalText("style"),
    };
    // No field is tested here; what becomes of absent or unusable values rests with the reader,
    // which has seen every field by this point.
    return r.result(std::move(v));
}

QJsonObject MotionBrief::toJson() const
{
    return JsonWriter()
        .set("projectId", projectId)
        .set("kind", kind)
        .set("request", request)
        .set("audience", audience)
        .set("callToAction", callToAction)
        .setRaw("format", format)
        .set("durationSeconds", durationSeconds)
        .set("style", style)
        .setRaw("pace", pace)
        .set("language", language)
        .setRecord("voice", voice)
        .setRaw("captions", captions)
        .setRaw("musicSource", musicSource)
        .set("musicMood", musicMood)
        .set("musicFile", musicFile)
        .set("primaryColor", primaryColor)
        .set("accentColor", accentColor)
        .set("font", font)
        .set("assets", assets)
        .set("assetsFolder", assetsFolder)
        .set("mustShow", mustShow)
        .set("avoid", avoid)
        .set("answers", answers)
        .setRawList("extraFormats", extraFormats)
        .set("themes", themes)
        .object();
}

std::optional<MotionBrief> MotionBrief::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    // Designated initialisers must follow the declaration order of the members, so a field moved
    // in the struct has to move here too.
    MotionBrief b {
        .projectId = r.optionalText("projectId"),
        .kind = r.text("kind"),
        .request = r.text("request"),
        .audience = r.text("audience"),
        .callToAction = r.text("callToAction"),
        .format = r.enumeration<MotionFormat>("format"),
        .durationSeconds = r.integer("durationSeconds"),
        .style = r.text("style"),
        .pace = r.enumeration<MotionPace>("pace"),
        .language = r.text("language"),
        .voice = r.optionalRecord<MotionVoice>("voice"),
        .captions = r.enumeration<CaptionStyle>("captions"),
        .musicSource = r.enumeration<MusicSource>("musicSource"),
        .musicMood = r.text("musicMood"),
        .musicFile = r.text("musicFile"),
        .primaryColor = r.text("primaryColor"),
        .accentColor = r.text("accentColor"),
        .font = r.text("font"),
        .assets = r.textList("assets"),
        .assetsFolder = r.text("assetsFolder"),
        .mustShow = r.text("mustShow"),
        .avoid = r.text("avoid"),
        .answers = r.textMap("answers"),
        .extraFormats = r.optionalEnumerationList<MotionFormat>("extraFormats"),
        .themes = r.optionalTextList("themes"),
    };
    return r.result(std::move(b));
}
