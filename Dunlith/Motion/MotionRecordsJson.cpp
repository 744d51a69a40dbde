// The JSON forms of the motion plans, analyses and history entries.
#include "Base/JsonFields.h"
#include "Motion/JsonText.h"
#include "Motion/MotionAnalysis.h"
#include "Motion/MotionHistoryEntry.h"
#include "Motion/PlanFieldsJson.h"

// The six keys are the ones fromJson looks up, so a key renamed on one side alone no longer
// round-trips.
QJsonObject MotionScene::toJson() const
{
    return JsonWriter()
        .setReal("start", start)
        .setReal("end", end)
        .set("visual", visual)
        .set("motion", motion)
        .set("onScreenText", onScreenText)
        .set("voiceover", voiceover)
        .object();
}

// Every field goes through one reader, and its result() turns the finished scene into the returned
// optional. No field is checked on its own here.
std::optional<MotionScene> MotionScene::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    // Designated initialisers have to follow the declaration order of MotionScene, so reordering
    // the struct's members means reordering these lines too.
    MotionScene s {
        .start = r.real("start"),
        .end = r.real("end"),
        .visual = r.text("visual"),
        .motion = r.text("motion"),
        .onScreenText = r.text("onScreenText"),
        .voiceover = r.text("voiceover"),
    };
    return r.result(std::move(s));
}

// The plan fields are written by the shared writePlanFields, and only engine and memoryUsed are
// added here. A new member of MotionResult needs a place in that helper and its reading twin, or
// in both methods here.
QJsonObject MotionResult::toJson() const
{
    JsonWriter writer;
    return writePlanFields(writer, *this).set("engine", engine).set("memoryUsed", memoryUsed).object();
}

// Starts from a default MotionResult, lets readPlanFields fill the shared part, then reads the two
// remaining fields. The same reader serves both steps, so a single result() call closes the whole
// read.
std::optional<MotionResult> MotionResult::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    MotionResult m;
    readPlanFields(r, m);
    m.engine = r.text("engine");
    m.memoryUsed = r.integer("memoryUsed");
    return r.result(std::move(m));
}

QJsonObject MotionHistoryEntry::toJson() const
{
    return JsonWriter().setRecord("brief", brief).setRecord("result", result).object();
}

// The brief is read as optional because an entry can exist without one: decode() builds such
// entries itself. The result is read with the plain record reader.
std::optional<MotionHistoryEntry> MotionHistoryEntry::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    MotionHistoryEntry e {
        .brief = r.optionalRecord<MotionBrief>("brief"),
        .result = r.record<MotionResult>("result"),
    };
    return r.result(std::move(e));
}

// Accepts two shapes of text: a full entry, or a bare MotionResult with no entry around it. The
// full entry is tried first so that a stored brief is kept; text that matches neither shape gives
// nullopt.
std::optional<MotionHistoryEntry> MotionHistoryEntry::decode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (auto entry = recordOf<MotionHistoryEntry>(bytes))
        return entry;
    // A bare result is wrapped in an entry without a brief, so callers deal with one type. Moving
    // it out avoids copying the storyboard and texts.
    if (auto bare = recordOf<MotionResult>(bytes))
        return MotionHistoryEntry {.brief = std::nullopt, .result = std::move(*bare)};
    return std::nullopt;
}

// The enumerations format, pace and captions are written with setRaw and come back through
// r.enumeration in fromJson; the two calls have to stay paired.
QJsonObject MotionAnalysis::Idea::toJson() const
{
    return JsonWriter()
        .set("title", title)
        .set("pitch", pitch)
        .set("request", request)
        .set("durationSeconds", durationSeconds)
        .set("durationReason", durationReason)
        .setRaw("format", format)
        .set("audience", audience)
        .set("callToAction", callToAction)
        .set("style", style)
        .setRaw("pace", pace)
        .setRaw("captions", captions)
        .set("mustShow", mustShow)
        .set("musicMood", musicMood)
        .set("assets", assets)
        .object();
}

// Here assets is a plain list of texts and the one field read with an optional reader. It shares
// its key, but not its shape, with the assets of the enclosing analysis, which are Asset records.
std::optional<MotionAnalysis::Idea> MotionAnalysis::Idea::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    Idea i {
        .title = r.text("title"),
        .pitch = r.text("pitch"),
        .request = r.text("request"),
        .durationSeconds = r.integer("durationSeconds"),
        .durationReason = r.text("durationReason"),
        .format = r.enumeration<MotionFormat>("format"),
        .audience = r.text("audience"),
        .callToAction = r.text("callToAction"),
        .style = r.text("style"),
        .pace = r.enumeration<MotionPace>("pace"),
        .captions = r.enumeration<CaptionStyle>("captions"),
        .mustShow = r.text("mustShow"),
        .musicMood = r.text("musicMood"),
        .assets = r.optionalTextList("assets"),
    };
    return r.result(std::move(i));
}

QJsonObject MotionAnalysis::Asset::toJson() const
{
    return JsonWriter().set("path", path).set("use", use).object();
}

std::optional<MotionAnalysis::Asset> MotionAnalysis::Asset::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    Asset a {.path = r.text("path"), .use = r.text("use")};
    return r.result(std::move(a));
}

QJsonObject MotionAnalysis::Theme::toJson() const
{
    return JsonWriter().set("name", name).set("palette", palette).object();
}

std::optional<MotionAnalysis::Theme> MotionAnalysis::Theme::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    Theme t {.name = r.text("name"), .palette = r.text("palette")};
    return r.result(std::move(t));
}

// Ideas, assets and themes are nested records and go through setRecords; the colours and the font
// are plain text like the summary.
QJsonObject MotionAnalysis::toJson() const
{
    return JsonWriter()
        .set("projectId", projectId)
        .set("summary", summary)
        .setRecords("ideas", ideas)
        .set("audiences", audiences)
        .set("callToActions", callToActions)
        .set("styles", styles)
        .set("mustShow", mustShow)
        .set("avoid", avoid)
        .set("musicMoods", musicMoods)
        .setRecords("assets", assets)
        .set("missingAssets", missingAssets)
        .set("primaryColor", primaryColor)
        .set("accentColor", accentColor)
        .set("font", font)
        .setRecords("themes", themes)
        .object();
}

// Only projectId and themes use the optional readers. Moving another field to or from them changes
// which JSON this method accepts.
std::optional<MotionAnalysis> MotionAnalysis::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    MotionAnalysis a {
        .projectId = r.optionalText("projectId"),
        .summary = r.text("summary"),
        .ideas = r.recordList<Idea>("ideas"),
        .audiences = r.textList("audiences"),
        .callToActions = r.textList("callToActions"),
        .styles = r.textList("styles"),
        .mustShow = r.textList("mustShow"),
        .avoid = r.textList("avoid"),
        .musicMoods = r.textList("musicMoods"),
        .assets = r.recordList<Asset>("assets"),
        .missingAssets = r.textList("missingAssets"),
        .primaryColor = r.text("primaryColor"),
        .accentColor = r.text("accentColor"),
        .font = r.text("font"),
        .themes = r.optionalRecordList<Theme>("themes"),
    };
    return r.result(std::move(a));
}
