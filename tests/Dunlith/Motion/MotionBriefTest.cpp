/*
 * Fixes the JSON form of a brief: what a new one writes, that a filled one survives writing and
 * reading, and which inputs are refused. The decoding cases each start from a valid new brief and
 * change a single key, so a refusal can only come from that key.
 */
#include "Motion/MotionBrief.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that does not parse yields an empty object rather than an error, so a typo in a literal
// shows up as a failed comparison.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// The new brief's JSON with one key replaced (or removed when the value is undefined).
QJsonObject newBriefWith(const QString &key, const QJsonValue &value)
{
    QJsonObject json = MotionBrief {}.toJson();
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    return json;
}

} // namespace

TEST(MotionBriefJson, NewBriefIsWrittenWithItsDefaultsAndNoAbsentKeys)
{
    const QJsonObject json = MotionBrief {}.toJson();
    // Optional members without a value, such as voice, themes and projectId, are left out instead
    // of being written as null. Key order plays no part in comparing QJsonObjects.
    EXPECT_EQ(json, parse(R"({"kind":"","request":"","audience":"","callToAction":"","format":"vertical",
        "durationSeconds":30,"style":"","pace":"dynamic","language":"fr-FR","captions":"wordByWord",
        "musicSource":"claude","musicMood":"","musicFile":"","primaryColor":"","accentColor":"","font":"",
        "assets":[],"assetsFolder":"","mustShow":"","avoid":"","answers":{}})"));
}

TEST(MotionBriefJson, FullBriefRoundTrips)
{
    MotionBrief brief;
    brief.projectId = "6C1F";
    brief.kind = "Ad";
    brief.durationSeconds = 45;
    brief.voice = MotionVoice {VoiceProvider::azure, "fr-FR-DeniseNeural", "Denise", "fr-FR", ""};
    brief.assets = {"/p/a.png"};
    brief.answers = {{"Q", "A"}};
    // An empty list is not the same as no list. Both have to survive the round trip, and so does
    // the empty but present style of the voice above.
    brief.extraFormats = QList<MotionFormat> {};
    brief.themes = QStringList {"Light"};
    EXPECT_EQ(MotionBrief::fromJson(brief.toJson()), brief);
}

TEST(MotionBriefJson, StrictDecoding)
{
    const QJsonObject voice = parse(R"({"provider":"openAI","id":"alloy","name":"Alloy","locale":""})");
    struct Case
    {
        const char *label;
        QJsonObject json;
        bool decodes;
    };
    // Required keys must be present with the exact type: 2.5 is not rounded and "30" is not
    // converted to a number. One bad element refuses a whole list, as "wide" does beside "square".
    // Optional keys may be null, and unknown keys are ignored. A voice follows the same rules
    // within itself: style may be missing, locale may not.
    const Case cases[] = {
        {"no avoid", newBriefWith("avoid", QJsonValue::Undefined), false},
        {"null avoid", newBriefWith("avoid", QJsonValue::Null), false},
        {"bad format", newBriefWith("format", "tall"), false},
        {"fractional duration", newBriefWith("durationSeconds", 2.5), false},
        {"text duration", newBriefWith("durationSeconds", "30"), false},
        {"bad extra format", newBriefWith("extraFormats", QJsonArray {"square", "wide"}), false},
        {"answer not text", newBriefWith("answers", QJsonObject {{"q", 1}}), false},
        {"themes null", newBriefWith("themes", QJsonValue::Null), true},
        {"unknown key", newBriefWith("colour", "red"), true},
        {"voice without style", newBriefWith("voice", voice), true},
        {"voice null", newBriefWith("voice", QJsonValue::Null), true},
        {"voice unknown provider",
         newBriefWith("voice", QJsonObject {{"provider", "ElevenLabs"}, {"id", "a"}, {"name", "b"}, {"locale", ""}}), false},
        {"voice without locale", newBriefWith("voice", QJsonObject {{"provider", "azure"}, {"id", "a"}, {"name", "b"}}), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MotionBrief::fromJson(c.json).has_value(), c.decodes) << c.label;

    // Decoding alone is not enough here; the missing style must come out as absent, not as an
    // empty text.
    const auto withoutStyle = MotionBrief::fromJson(newBriefWith("voice", voice));
    ASSERT_TRUE(withoutStyle && withoutStyle->voice);
    EXPECT_FALSE(withoutStyle->voice->style);
    EXPECT_FALSE(MotionBrief::fromJson(newBriefWith("themes", QJsonValue::Null))->themes);
    // An empty text is a proper value for a required key, unlike null or a missing key.
    EXPECT_TRUE(MotionBrief::fromJson(newBriefWith("avoid", "")));
}

TEST(MotionBriefJson, BriefsDifferingInOneAnswerAreUnequal)
{
    MotionBrief a;
    a.answers = {{"Q", "yes"}};
    // A copy is equal until its one answer changes, which shows that the comparison looks at the
    // answers' values and not just at their questions.
    MotionBrief b = a;
    EXPECT_EQ(a, b);
    b.answers["Q"] = "no";
    EXPECT_NE(a, b);
}
