// Texts of the motion vocabulary. Each enumeration has its English text (sent to Claude and
// used as the translation key) and its title in the interface language.
#include "Motion/CaptionStyle.h"
#include "Motion/MotionFormat.h"
#include "Motion/MotionPace.h"
#include "Motion/MotionTone.h"
#include "Motion/MotionVideoType.h"
#include "Motion/MusicSource.h"
#include "Motion/VoiceProvider.h"

#include <QCoreApplication>

namespace {

// QT_TRANSLATE_NOOP only marks a literal for Qt's translation tools and returns it unchanged. Its
// context has to equal the one title() passes to translated(), or the lookup misses. The switch
// has no default, so compilers that warn about unhandled enumerators point here when a format is
// added.
const char *englishText(MotionFormat format)
{
    switch (format) {
    case MotionFormat::landscape: return QT_TRANSLATE_NOOP("MotionFormat", "16:9 · YouTube, site");
    case MotionFormat::vertical: return QT_TRANSLATE_NOOP("MotionFormat", "9:16 · TikTok, Reels, Shorts");
    case MotionFormat::square: return QT_TRANSLATE_NOOP("MotionFormat", "1:1 · feed");
    case MotionFormat::portrait: return QT_TRANSLATE_NOOP("MotionFormat", "4:5 · Instagram feed");
    }
    // Reached only by a value outside the enumeration; the empty text keeps the result a valid
    // pointer.
    return "";
}

// The overloads of englishText differ only in their enumeration type, so each public title
// function picks its table through its argument.
const char *englishText(MotionPace pace)
{
    switch (pace) {
    case MotionPace::calm: return QT_TRANSLATE_NOOP("MotionPace", "Calm");
    case MotionPace::dynamic: return QT_TRANSLATE_NOOP("MotionPace", "Dynamic");
    case MotionPace::punchy: return QT_TRANSLATE_NOOP("MotionPace", "Punchy");
    }
    return "";
}

// "None" is translated in the context CaptionStyle, so its translation can differ from that of the
// same word elsewhere.
const char *englishText(CaptionStyle style)
{
    switch (style) {
    case CaptionStyle::none: return QT_TRANSLATE_NOOP("CaptionStyle", "None");
    case CaptionStyle::simple: return QT_TRANSLATE_NOOP("CaptionStyle", "Simple");
    case CaptionStyle::wordByWord: return QT_TRANSLATE_NOOP("CaptionStyle", "Word by word");
    }
    return "";
}

// Changing a text here changes its translation key too, so existing translations of the old
// wording no longer apply.
const char *englishText(MotionTone tone)
{
    switch (tone) {
    case MotionTone::premiumMinimal: return QT_TRANSLATE_NOOP("MotionTone", "Premium & minimal");
    case MotionTone::energetic: return QT_TRANSLATE_NOOP("MotionTone", "Energetic");
    case MotionTone::playful: return QT_TRANSLATE_NOOP("MotionTone", "Playful");
    case MotionTone::clearEducational: return QT_TRANSLATE_NOOP("MotionTone", "Clear & educational");
    case MotionTone::cinematic: return QT_TRANSLATE_NOOP("MotionTone", "Cinematic");
    }
    return "";
}

// Titles and intents of the video types share the context MotionVideoType, and the functions that
// translate them both pass it.
const char *englishText(MotionVideoType type)
{
    switch (type) {
    case MotionVideoType::updateShowcase: return QT_TRANSLATE_NOOP("MotionVideoType", "Update showcase");
    case MotionVideoType::ad: return QT_TRANSLATE_NOOP("MotionVideoType", "Ad");
    case MotionVideoType::appTour: return QT_TRANSLATE_NOOP("MotionVideoType", "App tour");
    case MotionVideoType::tutorial: return QT_TRANSLATE_NOOP("MotionVideoType", "Tutorial / lesson");
    case MotionVideoType::featureLaunch: return QT_TRANSLATE_NOOP("MotionVideoType", "Feature launch");
    case MotionVideoType::socialTeaser: return QT_TRANSLATE_NOOP("MotionVideoType", "Social teaser");
    }
    return "";
}

// Needs a name of its own because englishText already takes a MotionVideoType. These sentences
// serve as translation key for intent() and as the text of englishIntent().
const char *englishIntentText(MotionVideoType type)
{
    switch (type) {
    case MotionVideoType::updateShowcase:
        return QT_TRANSLATE_NOOP("MotionVideoType", "Show what changed in the latest update and make existing users want to try it.");
    case MotionVideoType::ad:
        return QT_TRANSLATE_NOOP("MotionVideoType", "Sell the product to people who don't know it: one problem, one promise, one clear call to action.");
    case MotionVideoType::appTour:
        return QT_TRANSLATE_NOOP("MotionVideoType", "Walk a new user through the app so they understand it in one viewing.");
    case MotionVideoType::tutorial:
        return QT_TRANSLATE_NOOP("MotionVideoType", "Teach one thing step by step, clearly enough to follow along.");
    case MotionVideoType::featureLaunch:
        return QT_TRANSLATE_NOOP("MotionVideoType", "Announce one new feature: the problem it solves, the moment it shines, how to get it.");
    case MotionVideoType::socialTeaser:
        return QT_TRANSLATE_NOOP("MotionVideoType", "Stop the scroll in the first second and pull viewers to the app.");
    }
    return "";
}

// Has no counterpart that returns the English text: summary() is the only user and always asks for
// a translation.
const char *summaryText(MusicSource source)
{
    switch (source) {
    case MusicSource::none: return QT_TRANSLATE_NOOP("MusicSource", "Voice and sound design only.");
    case MusicSource::file:
        return QT_TRANSLATE_NOOP("MusicSource", "Best quality for free: pick a royalty-free track from a library below and keep its licence.");
    case MusicSource::elevenLabs:
        return QT_TRANSLATE_NOOP("MusicSource", "An original instrumental at the exact length of the video, generated from a description. Uses your ElevenLabs key; commercial use needs a paid plan.");
    case MusicSource::claude:
        return QT_TRANSLATE_NOOP("MusicSource", "Free: Claude Code writes and synthesizes a simple track in code, timed to the cuts. Sounds simpler than a real track.");
    }
    return "";
}

// Four names carry no translation mark, since title() returns them as they stand. Only the system
// voices' text is marked, and only that one is looked up.
const char *englishText(VoiceProvider provider)
{
    switch (provider) {
    case VoiceProvider::azure: return "Azure AI Speech";
    case VoiceProvider::elevenLabs: return "ElevenLabs";
    case VoiceProvider::openAI: return "OpenAI";
    case VoiceProvider::google: return "Google Cloud Text-to-Speech";
    case VoiceProvider::macOS: return QT_TRANSLATE_NOOP("VoiceProvider", "System voices (free, offline)");
    }
    return "";
}

// Unlike the titles, all five summaries are marked, because summary() translates every provider's
// text.
const char *summaryText(VoiceProvider provider)
{
    switch (provider) {
    case VoiceProvider::azure:
        return QT_TRANSLATE_NOOP("VoiceProvider", "400+ neural voices with speaking styles and word timings. Free tier: 500,000 characters a month.");
    case VoiceProvider::elevenLabs:
        return QT_TRANSLATE_NOOP("VoiceProvider", "The most natural voices, great for ads; multilingual, with word timings. Free tier: about 10 minutes a month, paid plans for commercial use.");
    case VoiceProvider::openAI:
        return QT_TRANSLATE_NOOP("VoiceProvider", "Expressive multilingual voices you can direct (tone, energy). Paid per use, cheap for short videos.");
    case VoiceProvider::google:
        return QT_TRANSLATE_NOOP("VoiceProvider", "Clear WaveNet and Neural2 voices in many languages. Free monthly quota, then paid per character.");
    case VoiceProvider::macOS:
        return QT_TRANSLATE_NOOP("VoiceProvider", "Built into this computer: no key, no cost, works offline. Less natural.");
    }
    return "";
}

// Translates at call time, so the result follows the translators installed at that moment. Qt
// returns the English text itself when it finds no translation. The text arrives here as a
// variable, which the extraction tools cannot read, hence the marks in the tables above.
QString translated(const char *context, const char *english)
{
    return QCoreApplication::translate(context, english);
}

} // namespace

QString title(MotionFormat format) { return translated("MotionFormat", englishText(format)); }
// The literals hold characters beyond ASCII, such as the middle dot, so they are decoded as UTF-8.
QString englishTitle(MotionFormat format) { return QString::fromUtf8(englishText(format)); }

// Pixel sizes that match the ratios in the titles: 1080 by 1350 is 4:5, and vertical is landscape
// with its sides swapped. A new format needs an entry here as well as in englishText.
FrameSize frameSize(MotionFormat format)
{
    switch (format) {
    case MotionFormat::landscape: return {1920, 1080};
    case MotionFormat::vertical: return {1080, 1920};
    case MotionFormat::square: return {1080, 1080};
    case MotionFormat::portrait: return {1080, 1350};
    }
    return {};
}

// For landscape this gives 1920×1080, joined by the multiplication sign and not the letter x.
// QString::number adds no grouping separators, so the text is the same in every locale.
QString frameSizeText(MotionFormat format)
{
    const FrameSize size = frameSize(format);
    return QString::number(size.width) + QChar(0x00D7) + QString::number(size.height);
}

QString title(MotionPace pace) { return translated("MotionPace", englishText(pace)); }
QString englishTitle(MotionPace pace) { return QString::fromUtf8(englishText(pace)); }

// The scene limit that MotionTiming::problems measures against: a faster pace allows shorter
// scenes. An 8 s scene passes as calm, but is over the limit as dynamic or punchy.
int longestSceneSeconds(MotionPace pace)
{
    switch (pace) {
    case MotionPace::calm: return 10;
    case MotionPace::dynamic: return 7;
    case MotionPace::punchy: return 5;
    }
    // With this fallback, problems() would report any scene longer than its 0.01 s tolerance.
    return 0;
}

QString title(CaptionStyle style) { return translated("CaptionStyle", englishText(style)); }
QString englishTitle(CaptionStyle style) { return QString::fromUtf8(englishText(style)); }

QString title(MotionTone tone) { return translated("MotionTone", englishText(tone)); }
QString englishTitle(MotionTone tone) { return QString::fromUtf8(englishText(tone)); }

QString title(MotionVideoType type) { return translated("MotionVideoType", englishText(type)); }
QString englishTitle(MotionVideoType type) { return QString::fromUtf8(englishText(type)); }
// Same context as title(MotionVideoType), but a different table, so the sentence and the short
// name are translated separately.
QString intent(MotionVideoType type) { return translated("MotionVideoType", englishIntentText(type)); }
QString englishIntent(MotionVideoType type) { return QString::fromUtf8(englishIntentText(type)); }

QString summary(MusicSource source) { return translated("MusicSource", summaryText(source)); }

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Names and addresses are not translated.
const QList<MusicLibrary> &musicLibraries()
{
    static const QList<MusicLibrary> libraries {
        {QStringLiteral("YouTube Audio Library"), QStringLiteral("https://www.youtube.com/audiolibrary")},
        {QStringLiteral("Pixabay Music"), QStringLiteral("https://pixabay.com/music/")},
        {QStringLiteral("Uppbeat"), QStringLiteral("https://uppbeat.io/")},
        {QStringLiteral("Free Music Archive"), QStringLiteral("https://freemusicarchive.org/")},
    };
    return libraries;
}

QString title(VoiceProvider provider)
{
    // Service names are brand names: only the system voices' title is translated.
    if (provider == VoiceProvider::macOS)
        return translated("VoiceProvider", englishText(provider));
    // Leaves out the translation lookup, so a service name reads the same in every interface
    // language.
    return QString::fromUtf8(englishText(provider));
}

// Gives the English text for the system voices too, where title() would translate it.
QString englishTitle(VoiceProvider provider) { return QString::fromUtf8(englishText(provider)); }
QString summary(VoiceProvider provider) { return translated("VoiceProvider", summaryText(provider)); }

// Lists the providers that qualify, so a newly added one counts as not multilingual until it is
// named here.
bool isMultilingual(VoiceProvider provider)
{
    return provider == VoiceProvider::elevenLabs || provider == VoiceProvider::openAI;
}

// Returns names only, never the values behind them. Azure is the one provider with two, a key and
// a region.
QStringList environment(VoiceProvider provider)
{
    switch (provider) {
    case VoiceProvider::azure: return {QStringLiteral("AZURE_SPEECH_KEY"), QStringLiteral("AZURE_SPEECH_REGION")};
    case VoiceProvider::elevenLabs: return {QStringLiteral("ELEVENLABS_API_KEY")};
    case VoiceProvider::openAI: return {QStringLiteral("OPENAI_API_KEY")};
    case VoiceProvider::google: return {QStringLiteral("GOOGLE_TTS_API_KEY")};
    // An empty list means that nothing has to be set, in line with the summary's promise of no
    // key. The fallback below returns the same, so a caller cannot tell the two apart.
    case VoiceProvider::macOS: return {};
    }
    return {};
}
