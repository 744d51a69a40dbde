/*
 * Checks the short texts and choices the studio derives from its data: badges, history details,
 * scene times, voice titles and language lists. The helpers are called directly with small
 * hand-made values, so no window or studio model is needed. One case changes the process-wide
 * default locale and sets it again before it ends.
 */
#include "MotionStudio/StudioText.h"

#include "Common/QtPrinters.h"

#include <limits>

#include <gtest/gtest.h>

using namespace StudioText;

TEST(StudioText, IdeaBadgeAndHistoryDetail)
{
    EXPECT_EQ(ideaBadge(45, MotionFormat::portrait), QStringLiteral("45 s · 1080×1350"));
    MotionBrief brief;
    // The brief's default format is already 1080×1920, so the extra vertical format adds nothing
    // and just landscape is appended.
    brief.extraFormats = QList<MotionFormat> {MotionFormat::landscape, MotionFormat::vertical};
    const MotionHistoryEntry entry {.brief = brief, .result = {}};
    EXPECT_EQ(historyDetail(entry, "Local"), QStringLiteral("30 s · 1080×1920 + 1920×1080 · Local"));
    EXPECT_EQ(historyDetail(MotionHistoryEntry {.brief = std::nullopt, .result = {}}, "Local"), QStringLiteral("Local"));
    EXPECT_EQ(historyDetail(std::nullopt, ""), QString());
}

TEST(StudioText, StoryboardTimesNeverConvertWhatNoNumberHolds)
{
    const auto scenes = [](double end) {
        // The first scene ends at 40, so the 30 expected below comes from the last scene's end,
        // 29.5 rounded up, and not from the latest end.
        return QList<MotionScene> {{0, 40, {}, {}, {}, {}}, {40, end, {}, {}, {}, {}}};
    };
    EXPECT_EQ(storyboardSeconds(scenes(29.5)), 30);
    EXPECT_EQ(storyboardSeconds({}), std::nullopt);
    // Converting such a double to an integer is undefined in C++. 1e300 is finite, so a test for
    // NaN and infinity alone would let it through.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_EQ(storyboardSeconds(scenes(bad)), std::nullopt);
        EXPECT_EQ(sceneTime(0, bad), QStringLiteral("—"));
    }
    // French writes a decimal comma; the expected point shows that the text ignores the default
    // locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(sceneTime(0, 3.5), QStringLiteral("0.0–3.5 s"));
    QLocale::setDefault(QLocale::c());
}

TEST(StudioText, VoiceTitlesAndLanguages)
{
    EXPECT_EQ(voiceTitle({"j", "Jenny", "en-US", "female", QStringList(27, "s")}), QStringLiteral("Jenny · female · 27 styles"));
    EXPECT_EQ(voiceTitle({"x", "Xavier", "", "", {}}), QStringLiteral("Xavier"));
    const QStringList seven {"de-DE", "en-GB", "en-US", "es-ES", "fr-FR", "it-IT", "pt-BR"};
    EXPECT_EQ(languages({}, VoiceProvider::elevenLabs, "fr-FR"), seven);
    const QList<VoiceOption> swiss {{"a", "A", "de-CH", "", {}}, {"b", "B", "fr-CH", "", {}}};
    // Once voices are loaded, their languages replace the built-in list, and the chosen fr-FR is
    // kept although no voice speaks it.
    EXPECT_EQ(languages(swiss, VoiceProvider::azure, "fr-FR"), (QStringList {"de-CH", "fr-CH", "fr-FR"}));
    const QList<VoiceOption> three {{"a", "A", "en-US", "", {}}, {"b", "B", "", "", {}}, {"c", "C", "fr-FR", "", {}}};
    // A voice without a language matches any choice, so "b" comes ahead of the exact match "c", in
    // list order.
    EXPECT_EQ(matchingVoices(three, "fr-FR").first().id, QStringLiteral("b"));
    EXPECT_EQ(languageTitle("fr-FR", QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("French (France) (fr-FR)"));
    EXPECT_EQ(languageTitle("qq-ZZ", QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("qq-ZZ (qq-ZZ)"));
}
