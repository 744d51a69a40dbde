/*
 * Checks how voice lists from several speech providers become VoiceOption entries, how Azure's
 * SSML text is built, and how espeak-ng is listed and rendered. The catalog tests set a canned
 * answer on a loopback HTTP server, point the catalog at it and flatten the awaited list to one
 * text line per voice, so fields and order are compared together. The other tests need no server;
 * the last one runs a real espeak-ng and needs its French voice.
 */
#include "Base/KelvoError.h"
#include "Speech/AzureSpeechClient.h"
#include "Speech/VoiceCatalog.h"
#include "Speech/VoiceText.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestPaths.h"
#include "LoopbackHttpServer/LoopbackHttpServer.h"
#include "SpeechTesting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

// Writes id|name|locale|detail|styles per voice, with styles joined by commas. Empty fields keep
// their bars: "3|adam|||" has only an id and a name.
QStringList describe(const QList<VoiceOption> &voices)
{
    QStringList lines;
    for (const VoiceOption &v : voices)
        lines.append(v.id + '|' + v.name + '|' + v.locale + '|' + v.detail + '|' + v.styles.join(','));
    return lines;
}

class VoiceLists : public ::testing::Test
{
protected:
    LoopbackHttpServer server;

    // Answers with status 200 and the given bytes, whichever provider is asked. The throwing tests
    // rely on a failed list leaving this call as a KelvoError.
    QList<VoiceOption> listed(VoiceProvider provider, const QByteArray &answer)
    {
        server.answer = LoopbackHttpServer::http(200, answer);
        const QUrl base = server.address();
        const MotionKeys keys {{{"ELEVENLABS_API_KEY", "e"}, {"GOOGLE_TTS_API_KEY", "g"}}};
        // Every endpoint leads to the loopback server. The last one is a function of a string,
        // which is ignored here so that no argument can lead elsewhere.
        const VoiceCatalog catalog(keys, AzureSpeechConfig {"k", "westeurope"},
                                   {base, base, base, [base](const QString &) { return QUrl(base.toString() + "/"); }});
        return awaitResult(catalog.voices(provider));
    }
};

} // namespace

TEST_F(VoiceLists, ElevenLabsDetailsAndNameOrder)
{
    // An empty gender still takes its place in the joined detail, hence " · calm" for voice 1,
    // while age is not shown. For voice 4 description is shown and descriptive is not.
    const QList<VoiceOption> voices = listed(VoiceProvider::elevenLabs, R"({"voices":[
        {"voice_id":"2","name":"Rachel","labels":{"gender":"male","accent":"british","use_case":"narration"}},
        {"voice_id":"1","name":"Adam","labels":{"descriptive":"calm","gender":"","age":"old"}},
        {"voice_id":"3","name":"adam","labels":null},
        {"voice_id":"4","name":"Bella","labels":{"description":"warm","descriptive":"x"},"extra":1}]})");
    // Names sort case-sensitively: capitals come before small letters, so "adam" follows "Rachel".
    EXPECT_EQ(describe(voices), (QStringList {QString::fromUtf8("1|Adam|| · calm|"), QString::fromUtf8("4|Bella||warm|"),
                                              QString::fromUtf8("2|Rachel||male · british · narration|"), "3|adam|||"}));
}

TEST_F(VoiceLists, ElevenLabsLabelThatIsNoTextFailsTheList)
{
    // One label that is a number fails the whole list rather than dropping that voice; so does a
    // missing voice_id below.
    EXPECT_THROW(listed(VoiceProvider::elevenLabs, R"({"voices":[{"voice_id":"1","name":"A","labels":{"gender":1}}]})"),
                 KelvoError);
    EXPECT_THROW(listed(VoiceProvider::elevenLabs, R"({"voices":[{"name":"A"}]})"), KelvoError);
}

TEST_F(VoiceLists, GoogleLocaleGenderAndOrder)
{
    // The name serves as id and name, and the first language code becomes the locale. Voices sort
    // by locale, then name: the one without a locale comes first, and fr-FR-A moves ahead of
    // fr-FR-B.
    const QList<VoiceOption> voices = listed(VoiceProvider::google, R"({"voices":[
        {"languageCodes":["fr-FR"],"name":"fr-FR-B","ssmlGender":"MALE"},
        {"languageCodes":["fr-FR","fr-CA"],"name":"fr-FR-A","ssmlGender":"FEMALE"},
        {"languageCodes":[],"name":"z-voice"},
        {"languageCodes":["de-DE"],"name":"de-DE-A","ssmlGender":"NEUTRAL"}]})");
    EXPECT_EQ(describe(voices), (QStringList {"z-voice|z-voice|||", "de-DE-A|de-DE-A|de-DE|Neutral|",
                                              "fr-FR-A|fr-FR-A|fr-FR|Female|", "fr-FR-B|fr-FR-B|fr-FR|Male|"}));
}

TEST_F(VoiceLists, AzureOrderAndStrictEntries)
{
    // Azure answers with a bare array. LocalName is shown, not DisplayName, and a StyleList that
    // is null or absent gives no styles. Locales sort case-sensitively, so "en-US" precedes
    // "en-gb".
    const QList<VoiceOption> voices = listed(VoiceProvider::azure, R"([
        {"ShortName":"en-gb-A","DisplayName":"A","LocalName":"Alfie","Gender":"Male","Locale":"en-gb"},
        {"ShortName":"en-US-Z","DisplayName":"Z","LocalName":"Zoe","Gender":"Female","Locale":"en-US","StyleList":["cheerful","sad"]},
        {"ShortName":"en-US-A","DisplayName":"A","LocalName":"Ava","Gender":"Female","Locale":"en-US","StyleList":null},
        {"ShortName":"de-DE-K","DisplayName":"K","LocalName":"Katja","Gender":"Female","Locale":"de-DE"}])");
    EXPECT_EQ(describe(voices), (QStringList {"de-DE-K|Katja|de-DE|Female|", "en-US-A|Ava|en-US|Female|",
                                              "en-US-Z|Zoe|en-US|Female|cheerful,sad", "en-gb-A|Alfie|en-gb|Male|"}));
    // Without ShortName there is no id, and the whole list fails.
    EXPECT_THROW(listed(VoiceProvider::azure, R"([{"DisplayName":"A","LocalName":"A","Gender":"Male","Locale":"en-US"}])"),
                 KelvoError);
}

TEST(VoiceCatalogLists, OpenAIVoicesAreKnownWithoutKeyOrNetwork)
{
    // No keys, no Azure configuration and default endpoints: the list has to come from the program
    // itself.
    const QList<VoiceOption> voices = awaitResult(VoiceCatalog({}, std::nullopt, SpeechEndpoints {}).voices(VoiceProvider::openAI));
    QStringList names;
    for (const VoiceOption &v : voices) {
        names.append(v.name);
        EXPECT_EQ(v.detail, "gpt-4o-mini-tts");
        EXPECT_TRUE(v.locale.isEmpty());
    }
    // The order is part of the expectation and is not alphabetical: Marin and Cedar stand before
    // Nova.
    EXPECT_EQ(names, (QStringList {"Alloy", "Ash", "Ballad", "Coral", "Echo", "Fable", "Marin", "Cedar", "Nova", "Onyx",
                                   "Sage", "Shimmer", "Verse"}));
    EXPECT_EQ(voices.first().id, "alloy");
}

TEST(AzureSsml, Table)
{
    // The part shared by all rows; a row gives only what stands inside the voice element.
    const QString head = R"(<speak version="1.0" xmlns="http://www.w3.org/2001/10/synthesis" xmlns:mstts="https://www.w3.org/2001/mstts" xml:lang="fr-FR"><voice name="fr-FR-DeniseNeural">)";
    struct Case
    {
        const char *label;
        QString text;
        // No value leaves out the express-as element, while an empty text still writes it with
        // style="".
        std::optional<QString> style;
        int rate;
        QString inner;
    };
    // The rate always carries a sign: 0 gives "+0%", 15 gives "+15%". Text that looks escaped
    // already is escaped again, "&lt;" to "&amp;lt;", so that it is taken literally; the
    // apostrophe stays as it is.
    const Case cases[] = {
        {"rate 0, no style", "Salut", std::nullopt, 0, R"(<prosody rate="+0%">Salut</prosody>)"},
        {"rate 15", "Salut", std::nullopt, 15, R"(<prosody rate="+15%">Salut</prosody>)"},
        {"rate -25", "Salut", std::nullopt, -25, R"(<prosody rate="-25%">Salut</prosody>)"},
        {"empty style", "Salut", QString(), 0, R"(<mstts:express-as style=""><prosody rate="+0%">Salut</prosody></mstts:express-as>)"},
        {"style", "Salut", QString("cheerful"), 0,
         R"(<mstts:express-as style="cheerful"><prosody rate="+0%">Salut</prosody></mstts:express-as>)"},
        {"text escapes", R"(A & B < "C" > it's &lt;)", std::nullopt, 0,
         R"(<prosody rate="+0%">A &amp; B &lt; &quot;C&quot; &gt; it's &amp;lt;</prosody>)"},
        {"attribute escapes", "Hi", QString(R"(a"b<c&d>)"), 0,
         R"(<mstts:express-as style="a&quot;b&lt;c&amp;d&gt;"><prosody rate="+0%">Hi</prosody></mstts:express-as>)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AzureSpeechClient::ssml(c.text, "fr-FR-DeniseNeural", "fr-FR", c.style, c.rate),
                  head + c.inner + "</voice></speak>")
            << c.label;
    // Voice and locale land in attributes too, so a quote in them must not end the attribute.
    EXPECT_EQ(AzureSpeechClient::ssml("x", R"(v"1)", R"(fr"<)", std::nullopt, 0),
              R"(<speak version="1.0" xmlns="http://www.w3.org/2001/10/synthesis" xmlns:mstts="https://www.w3.org/2001/mstts" xml:lang="fr&quot;&lt;"><voice name="v&quot;1"><prosody rate="+0%">x</prosody></voice></speak>)");
}

TEST(SystemVoicesListing, ColumnsOfAFixtureListing)
{
    const QList<VoiceOption> voices = SystemVoices::parseListing(KelvoTest::readAll(KelvoTest::fixturePath("espeak-voices.txt")));
    // Id and locale cannot be derived from each other: gmw/en is listed as en-GB and roa/fr as
    // fr-FR.
    EXPECT_EQ(describe(voices), (QStringList {
                                    "gmw/af|Afrikaans|af|Male|",
                                    "sit/cmn|Chinese (Mandarin, latin as English)|cmn|Male|",
                                    "gmw/en|English (Great Britain)|en-GB|Male|",
                                    "gmw/en-GB-x-rp|English (Received Pronunciation)|en-GB-x-rp|Female|",
                                    "roa/es-419|Spanish (Latin America)|es-419|Male|",
                                    "roa/fr|French (France)|fr-FR|Male|",
                                }));
    // Output without usable rows gives an empty list, not an error.
    EXPECT_TRUE(SystemVoices::parseListing({}).isEmpty());
    EXPECT_TRUE(SystemVoices::parseListing("garbage").isEmpty());
}

// The genders the services and espeak-ng give as codes read in the interface's language.
TEST(VoiceText, GendersInTheInterfaceLanguage)
{
    // An unknown code is not translated; each of its parts gets a capital first letter and small
    // letters after it.
    const struct {
        const char *code;
        const char *english;
        const char *french;
    } cases[] = {
        {"FEMALE", "Female", "Femme"}, {"Male", "Male", "Homme"}, {"F", "Female", "Femme"}, {"M", "Male", "Homme"},
        {"NEUTRAL", "Neutral", "Neutre"}, {"SSML_VOICE_GENDER_UNSPECIFIED", "Ssml_Voice_Gender_Unspecified",
                                          "Ssml_Voice_Gender_Unspecified"},
        {"", "", ""},
    };
    // Runs before the translator is installed, so the English source texts come through.
    for (const auto &c : cases)
        EXPECT_EQ(VoiceText::gender(QString::fromUtf8(c.code)), QString::fromUtf8(c.english)) << c.code;
    QTranslator french;
    ASSERT_TRUE(french.load(QStringLiteral(":/i18n/kelvo_speech_fr.qm")));
    QCoreApplication::installTranslator(&french);
    for (const auto &c : cases)
        EXPECT_EQ(VoiceText::gender(QString::fromUtf8(c.code)), QString::fromUtf8(c.french)) << c.code;
    // The detail is made while parsing, so the listing has to be parsed while the translator is
    // installed.
    const QList<VoiceOption> voices = SystemVoices::parseListing(KelvoTest::readAll(KelvoTest::fixturePath("espeak-voices.txt")));
    ASSERT_FALSE(voices.isEmpty());
    EXPECT_EQ(voices.constFirst().detail, QStringLiteral("Homme")) << "espeak-ng's voices too";
    // Puts English back for later tests in the same process.
    QCoreApplication::removeTranslator(&french);
}

TEST(SystemVoices, RealEspeakListsAndRenders)
{
    const SystemVoices espeak;
    const QList<VoiceOption> voices = espeak.list();
    const auto french = std::find_if(voices.cbegin(), voices.cend(), [](const VoiceOption &v) { return v.id == "roa/fr"; });
    ASSERT_NE(french, voices.cend());
    EXPECT_EQ(french->name, "French (France)");
    EXPECT_EQ(french->locale, "fr-FR");

    const auto wav = espeak.render("Bonjour", "roa/fr");
    ASSERT_TRUE(wav);
    // A WAV file starts with "RIFF", then four bytes of size, then "WAVE" at offset 8.
    EXPECT_TRUE(wav->startsWith("RIFF"));
    EXPECT_EQ(wav->mid(8, 4), "WAVE");

    // Text that begins with dashes must be spoken, not read as an option. More than 1000 bytes
    // means sound beyond a bare header.
    const auto dashed = espeak.render("--help me", "roa/fr");
    ASSERT_TRUE(dashed);
    EXPECT_GT(dashed->size(), 1000);
    // An unknown voice gives no value, while a program that cannot be run throws.
    EXPECT_EQ(espeak.render("Hello", "no/such-voice"), std::nullopt);
    EXPECT_THROW(SystemVoices("/nonexistent/espeak-ng").list(), KelvoError);
}
