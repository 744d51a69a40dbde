/*
 * Fixes the words and orders that the motion settings are stored and shown with. Raw texts are
 * matched exactly in both directions, and titles are compared in full, so renaming or moving a
 * case fails here. The brief tests then build on the format order: they check how a main format,
 * extra formats and themes combine into the list of videos to make.
 */
#include "Motion/CaptionStyle.h"
#include "Motion/MotionBrief.h"
#include "Motion/MotionTone.h"
#include "Motion/MotionVideoType.h"
#include "Motion/MusicSource.h"
#include "Motion/VoiceProvider.h"

#include "Common/QtPrinters.h"

#include <QUrl>

#include <gtest/gtest.h>

TEST(VoiceProvider, RawTextsAreExact)
{
    EXPECT_EQ(fromRaw<VoiceProvider>(u"elevenLabs"), VoiceProvider::elevenLabs);
    EXPECT_EQ(fromRaw<VoiceProvider>(u"macOS"), VoiceProvider::macOS);
    // Matching depends on upper and lower case and has no default: a near miss or an empty text
    // gives no provider.
    for (const char16_t *text : {u"ElevenLabs", u"elevenlabs", u"system", u""})
        EXPECT_EQ(fromRaw<VoiceProvider>(text), std::nullopt);
    QStringList raw;
    for (VoiceProvider provider : allCases<VoiceProvider>())
        raw.append(toRaw(provider));
    // Compares the order as well as the names, so a reordered or added case is noticed.
    EXPECT_EQ(raw, (QStringList {"azure", "elevenLabs", "openAI", "google", "macOS"}));
}

TEST(VoiceProvider, EnvironmentAndLanguages)
{
    // Azure needs two variables, the key and then the region. The other online services need one,
    // and the system voices need none.
    EXPECT_EQ(environment(VoiceProvider::azure), (QStringList {"AZURE_SPEECH_KEY", "AZURE_SPEECH_REGION"}));
    EXPECT_EQ(environment(VoiceProvider::elevenLabs), QStringList {"ELEVENLABS_API_KEY"});
    EXPECT_EQ(environment(VoiceProvider::openAI), QStringList {"OPENAI_API_KEY"});
    EXPECT_EQ(environment(VoiceProvider::google), QStringList {"GOOGLE_TTS_API_KEY"});
    EXPECT_TRUE(environment(VoiceProvider::macOS).isEmpty());

    // Collected over all cases, so a provider that wrongly claims many languages fails as surely
    // as one that stops claiming them.
    QList<VoiceProvider> multilingual;
    for (VoiceProvider provider : allCases<VoiceProvider>()) {
        if (isMultilingual(provider))
            multilingual.append(provider);
    }
    EXPECT_EQ(multilingual, (QList<VoiceProvider> {VoiceProvider::elevenLabs, VoiceProvider::openAI}));
    EXPECT_EQ(title(VoiceProvider::macOS), "System voices (free, offline)");
    EXPECT_EQ(summary(VoiceProvider::macOS), "Built into this computer: no key, no cost, works offline. Less natural.");
    EXPECT_EQ(title(VoiceProvider::google), "Google Cloud Text-to-Speech");
}

TEST(MotionVocabulary, CasesInTheirOrderWithTitles)
{
    QStringList formats;
    for (MotionFormat format : allCases<MotionFormat>())
        formats.append(toRaw(format) + '=' + title(format));
    // Raw text and title are joined into one string per format, so a single comparison covers both
    // and the order of the cases. The brief's own format list follows this order too.
    EXPECT_EQ(formats, (QStringList {
                           QString::fromUtf8("landscape=16:9 · YouTube, site"),
                           QString::fromUtf8("vertical=9:16 · TikTok, Reels, Shorts"),
                           QString::fromUtf8("square=1:1 · feed"),
                           QString::fromUtf8("portrait=4:5 · Instagram feed"),
                       }));
    EXPECT_EQ(toRaw(CaptionStyle::wordByWord), "wordByWord");
    EXPECT_EQ(title(CaptionStyle::wordByWord), "Word by word");
    EXPECT_EQ(title(MotionVideoType::tutorial), "Tutorial / lesson");
    EXPECT_EQ(title(MotionTone::premiumMinimal), "Premium & minimal");
    EXPECT_EQ(fromRaw<MusicSource>(u"elevenLabs"), MusicSource::elevenLabs);
    EXPECT_EQ(fromRaw<MotionPace>(u"Calm"), std::nullopt);
}

TEST(MotionVocabulary, MusicLibrariesAreFourPublicSitesOverHttps)
{
    QStringList names;
    for (const MusicLibrary &library : musicLibraries()) {
        names.append(library.name);
        // A parsed URL can be valid without naming a server, so the scheme and the host are
        // checked separately.
        const QUrl url(library.url);
        EXPECT_TRUE(url.isValid()) << library.url.toStdString();
        EXPECT_EQ(url.scheme(), "https");
        EXPECT_FALSE(url.host().isEmpty());
    }
    EXPECT_EQ(names, (QStringList {"YouTube Audio Library", "Pixabay Music", "Uppbeat", "Free Music Archive"}));
}

TEST(MotionBrief, FormatsKeepTheMainFirstThenFormatOrderOnce)
{
    MotionBrief brief;
    brief.format = MotionFormat::square;
    // The extras repeat the main format and hold landscape twice, out of order. The result starts
    // with square, the main one, then lists the others once each in the order of the enum, not as
    // they were added: landscape before portrait.
    brief.extraFormats = QList<MotionFormat> {MotionFormat::portrait, MotionFormat::landscape, MotionFormat::square,
                                              MotionFormat::landscape};
    EXPECT_EQ(brief.formats(), (QList<MotionFormat> {MotionFormat::square, MotionFormat::landscape, MotionFormat::portrait}));
    // An untouched brief already has one format, vertical, so the list is not empty.
    EXPECT_EQ(MotionBrief {}.formats(), QList<MotionFormat> {MotionFormat::vertical});
}

TEST(MotionBrief, VariantsAreFormatsTimesThemes)
{
    MotionBrief brief;
    brief.extraFormats = QList<MotionFormat> {MotionFormat::landscape};
    brief.themes = QStringList {"Light", "Dark"};
    using V = MotionVariant;
    // Themes change fastest: both themes of the main format come before the next format. Two
    // formats and two themes give 2 × 2 = 4 variants.
    EXPECT_EQ(brief.variants(), (QList<V> {V {MotionFormat::vertical, "Light"}, V {MotionFormat::vertical, "Dark"},
                                           V {MotionFormat::landscape, "Light"}, V {MotionFormat::landscape, "Dark"}}));
    // No themes must not multiply down to no videos. An empty list and an unset one both give one
    // variant per format, without a theme.
    brief.themes = QStringList {};
    const QList<V> untitled {V {MotionFormat::vertical, std::nullopt}, V {MotionFormat::landscape, std::nullopt}};
    EXPECT_EQ(brief.variants(), untitled);
    brief.themes.reset();
    EXPECT_EQ(brief.variants(), untitled);
}
