/*
 * Assembles English prompt text from a brief and the stored memory of its project, by string
 * building alone. draft() loads the project once, writes the brief as labelled lines and puts the
 * memory block after it. generate() sets that draft between a fixed request and the quality gates,
 * while analysisContext() builds a separate input from a project and a custom idea. The helpers
 * share no state: the store is read in projectMemory() only and its result is handed on. A project
 * that is absent shortens the text and is not an error.
 */
#include "Motion/LocalMotionEngine.h"

#include "KelvoCore/KelvoContext.h"
#include "KelvoCore/KelvoStore.h"
#include "Motion/MotionBrief.h"
#include "Motion/MotionQualityGates.h"
#include "Motion/SpeechServices.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The three fields stay at their defaults together when no project is found, so an absent project
// also means no memory text and a count of 0.
struct ProjectMemory
{
    QString markdown;
    qint64 count = 0;
    std::optional<KelvoProject> project;
};

// Looks the project up by id and builds its memory text around the focus, within the memory
// budget. An absent id, a null store and an unknown id give the same empty result, so callers have
// one case to handle.
ProjectMemory projectMemory(const std::optional<QString> &projectId, const QString &focus, const KelvoStore *store)
{
    if (!projectId || !store)
        return {};
    std::optional<KelvoProject> project = store->findProject(*projectId);
    if (!project)
        return {};
    const KelvoContext::Result context =
        KelvoContext::build(*store, *project, focus, LocalMotionEngine::memoryBudget);
    // The context has been built from the project by now, so the project can be moved out. Moving
    // it any earlier would hand build() an emptied record.
    return {context.markdown, context.includedNodes, std::move(project)};
}

// The block brings its own leading blank line, so it can be appended straight after a closing tag.
// Without memory it adds nothing, not even an empty pair of tags.
QString memoryBlock(const QString &memory)
{
    if (memory.isEmpty())
        return {};
    return QStringLiteral("\n\n<project_memory>\n") + memory + QStringLiteral("\n</project_memory>");
}

// Only a null or zero-length string counts as missing; a value made of spaces is kept as it is.
QString orElse(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// Says how to call the voice service and where word timings come from, which word-level captions
// depend on. Each text ends with its own full stop, because voiceLine() goes on with a new
// sentence right after it.
QString instruction(VoiceProvider provider)
{
    const QString elevenLabs = QString::fromLatin1(SpeechServices::elevenLabs);
    const QString openAI = QString::fromLatin1(SpeechServices::openAI);
    const QString google = QString::fromLatin1(SpeechServices::googleTextToSpeech);
    // There is no default label, so a compiler that checks enum switches can point out a provider
    // added without a case. The empty return after the switch covers a value outside the listed
    // ones.
    switch (provider) {
    case VoiceProvider::azure:
        return QStringLiteral("Azure Speech SSML through the microsoft-cognitiveservices-speech-sdk npm package (AZURE_SPEECH_KEY, AZURE_SPEECH_REGION); word timings from the wordBoundary events.");
    case VoiceProvider::elevenLabs:
        return QStringLiteral("the ElevenLabs API, POST ") + elevenLabs
            + QStringLiteral("/v1/text-to-speech/{voice_id}/with-timestamps with model eleven_multilingual_v2 and the header xi-api-key: $ELEVENLABS_API_KEY; word timings from the returned character alignment; speed through voice_settings.speed (0.7–1.2).");
    case VoiceProvider::openAI:
        return QStringLiteral("the OpenAI API, POST ") + openAI
            + QStringLiteral("/v1/audio/speech with model gpt-4o-mini-tts and Authorization: Bearer $OPENAI_API_KEY; direct the delivery with the instructions field; get word timings by transcribing each file with POST /v1/audio/transcriptions (whisper-1, timestamp_granularities word).");
    case VoiceProvider::google:
        return QStringLiteral("the Google Cloud Text-to-Speech API, POST ") + google
            + QStringLiteral("/v1beta1/text:synthesize with the header X-Goog-Api-Key: $GOOGLE_TTS_API_KEY, SSML with <mark> tags before each word and enableTimePointing SSML_MARK for word timings; speed through audioConfig.speakingRate.");
    // This case runs a local command that is not asked for timings, so they are estimated from the
    // speaking rate: at 150 words per minute a word lasts about 0.4 s.
    case VoiceProvider::macOS:
        return QStringLiteral("the espeak-ng command (espeak-ng -v '<voice>' -s <words per minute> -w scene.wav, then convert with ffmpeg); estimate word timings from the speaking rate, or skip word-level captions.");
    }
    return {};
}

// An empty list from environment() means that the provider needs no credentials. Otherwise the
// names are joined with "and", so A and B end the sentence as "variables A and B."
QString credentialsSentence(VoiceProvider provider)
{
    const QStringList variables = environment(provider);
    if (variables.isEmpty())
        return QStringLiteral("No credentials needed.");
    return QStringLiteral("Credentials come from the environment variables ") + variables.join(QStringLiteral(" and "))
        + QStringLiteral(".");
}

// Keeps the voice, the way to generate it and its credentials on one line. A brief without a voice
// still gets a line, so the prompt states that there is no voiceover instead of leaving it open.
QString voiceLine(const MotionBrief &brief)
{
    if (!brief.voice)
        return QStringLiteral("Voiceover: none (music and on-screen text carry the video).");
    const MotionVoice &voice = *brief.voice;
    // A voice with an empty locale is shown with the brief's language, so in a fr-FR brief the
    // bracket ends in "fr-FR".
    QString line = QStringLiteral("Voiceover: ") + englishTitle(voice.provider) + QStringLiteral(", voice \"") + voice.name
        + QStringLiteral("\" (id ") + voice.id + QStringLiteral(", ") + orElse(voice.locale, brief.language) + QStringLiteral(")");
    if (voice.style)
        line += QStringLiteral(", style ") + *voice.style;
    return line + QStringLiteral(". Generate it with ") + instruction(voice.provider)
        + QStringLiteral(" Choose the speaking speed of each scene yourself so the speech fits its scene and the pace without sounding rushed. ")
        + credentialsSentence(voice.provider);
}

// Expects at least two variants, which briefLines() checks, because the closing line speaks of the
// first one and the others. The order comes from MotionBrief::variants(), so the first is the main
// format in the first theme.
QString variantsBlock(const QList<MotionVariant> &variants)
{
    QStringList lines {QStringLiteral("Variants: render ") + QString::number(variants.size())
                       + QStringLiteral(" videos from the same story, voice, music and timing, one MP4 each, named out/<video>-<format>-<theme>.mp4:")};
    for (const MotionVariant &variant : variants) {
        QString line = QStringLiteral("- ") + frameSizeText(variant.format) + QStringLiteral(" (") + englishTitle(variant.format) + QStringLiteral(")");
        if (variant.theme)
            line += QStringLiteral(", ") + *variant.theme + QStringLiteral(" theme");
        lines.append(line);
    }
    lines.append(QStringLiteral("Design the first one, then adapt each other: re-lay out every scene for its aspect ratio (never just scale, crop or letterbox), and for a theme switch the design tokens to that theme's real colours and use the app's matching screenshots when they exist."));
    return lines.join(QLatin1Char('\n'));
}

// Collects just the parts that are set, so the commas stay right whatever the mix: an empty
// primary with accent #FF8800 and font Arial gives "Brand: accent #FF8800, font Arial." With none
// set the join is empty and the fallback points to the app's code.
QString brandLine(const MotionBrief &brief)
{
    QStringList parts;
    if (!brief.primaryColor.isEmpty())
        parts.append(QStringLiteral("primary ") + brief.primaryColor);
    if (!brief.accentColor.isEmpty())
        parts.append(QStringLiteral("accent ") + brief.accentColor);
    if (!brief.font.isEmpty())
        parts.append(QStringLiteral("font ") + brief.font);
    return QStringLiteral("Brand: ") + orElse(parts.join(QStringLiteral(", ")), QStringLiteral("take colours and fonts from the app's own code"))
        + QStringLiteral(".");
}

// Questions in code-point order, so that the text never depends on the locale.
QStringList answerLines(const QMap<QString, QString> &answers)
{
    QStringList questions = answers.keys();
    // The map's keys are already sorted, but QString compares UTF-16 units: U+1F600 starts with
    // the unit D83D and would come before U+FF01. Comparing the UCS-4 forms puts it after, as
    // code-point order demands.
    std::sort(questions.begin(), questions.end(),
              [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
    QStringList lines;
    for (const QString &question : questions) {
        // A question whose answer is empty is dropped, so the prompt has no "A:" with nothing
        // behind it.
        const QString answer = answers.value(question);
        if (!answer.isEmpty())
            lines.append(QStringLiteral("Q: ") + question + QStringLiteral(" A: ") + answer);
    }
    return lines;
}

// Writes the brief in a fixed order, from the request down to the answers. Topics with a usable
// default, such as style, brand or music, get a line every time; those without one, such as
// audience or avoid, are left out when empty.
QStringList briefLines(const MotionBrief &brief, const std::optional<KelvoProject> &project)
{
    QStringList lines {
        QStringLiteral("Video: ") + orElse(brief.kind, QStringLiteral("(free choice)")),
        QStringLiteral("Request: ") + orElse(brief.request, QStringLiteral("(none: build it from the project memory)")),
    };
    if (!brief.audience.isEmpty())
        lines.append(QStringLiteral("Audience: ") + brief.audience);
    if (!brief.callToAction.isEmpty())
        lines.append(QStringLiteral("Call to action: ") + brief.callToAction);
    lines.append(QStringLiteral("Format: ") + englishTitle(brief.format) + QStringLiteral(", ") + frameSizeText(brief.format)
                 + QStringLiteral(", 30 fps. Duration: ") + QString::number(brief.durationSeconds) + QStringLiteral(" s."));
    // The block appears from two videos up; a single format in two themes is enough for that.
    const QList<MotionVariant> variants = brief.variants();
    if (variants.size() >= 2)
        lines.append(variantsBlock(variants));
    lines.append(QStringLiteral("Visual style: ") + orElse(brief.style, QStringLiteral("your choice, fitting the product"))
                 + QStringLiteral(". Pace: ") + englishTitle(brief.pace) + QStringLiteral(". Language of on-screen text and voice: ")
                 + brief.language + QStringLiteral("."));
    lines.append(voiceLine(brief));
    lines.append(QStringLiteral("Captions: ") + englishTitle(brief.captions) + QStringLiteral("."));
    lines.append(LocalMotionEngine::musicLine(brief));
    lines.append(brandLine(brief));
    if (!brief.assets.isEmpty()) {
        QStringList assetLines {QStringLiteral("Project files to use (logo, screens, fonts…):")};
        for (const QString &asset : brief.assets)
            assetLines.append(QStringLiteral("- ") + asset);
        lines.append(assetLines.join(QLatin1Char('\n')));
    }
    if (!brief.assetsFolder.isEmpty())
        lines.append(QStringLiteral("Assets folder (screenshots, logo, recordings): ") + brief.assetsFolder);
    // A project that was found may still have no root path, so both are tested before the path is
    // read.
    if (project && project->rootPath)
        lines.append(QStringLiteral("App source code (read only, for real UI, colours and wording): ") + *project->rootPath);
    if (!brief.mustShow.isEmpty())
        lines.append(QStringLiteral("Must show: ") + brief.mustShow);
    if (!brief.avoid.isEmpty())
        lines.append(QStringLiteral("Avoid: ") + brief.avoid);
    // Appending a list adds its elements one by one, so each answered question gets its own line
    // and an empty list adds none.
    lines.append(answerLines(brief.answers));
    return lines;
}

} // namespace

// Fetches the project before writing the brief, because the brief text quotes its root path. The
// request doubles as the focus of the memory, which follows the closing brief tag as a block of
// its own.
LocalMotionEngine::Draft LocalMotionEngine::draft(const MotionBrief &brief, const KelvoStore *store)
{
    ProjectMemory memory = projectMemory(brief.projectId, brief.request, store);
    const QString text = QStringLiteral("<brief>\n") + briefLines(brief, memory.project).join(QLatin1Char('\n'))
        + QStringLiteral("\n</brief>") + memoryBlock(memory.markdown);
    // The project is moved out as the last step, after briefLines() has read it; this is why
    // memory is not const.
    return {text, memory.count, std::move(memory.project)};
}

// Reaches the store through draft() alone. The draft and the gates are built from the same brief,
// so format, duration and voice agree between the two parts of the prompt.
MotionResult LocalMotionEngine::generate(const MotionBrief &brief, const KelvoStore *store)
{
    const Draft made = draft(brief, store);
    const QString prompt =
        QStringLiteral("Make a motion design video in Remotion (React + TypeScript), rendered to MP4, from this brief and project memory. Plan the storyboard first, show it to me, then build, render and check it.\n\n")
        + made.text + QStringLiteral("\n\n") + MotionQualityGates::markdown(brief);
    // Only the fallback word is translated, as the title is kept apart from the English prompt.
    // Kind "Teaser" in a project named Atlas gives "Teaser · Atlas"; with neither, the title is
    // just the translated "Video".
    QString title = orElse(brief.kind, QCoreApplication::translate("LocalMotionEngine", "Video"));
    if (made.project)
        title += QStringLiteral(" · ") + made.project->name;
    MotionResult result;
    result.title = title;
    result.prompt = prompt;
    result.engine = QStringLiteral("Local");
    result.memoryUsed = made.memoryUsed;
    return result;
}

// The custom idea serves twice: as the focus handed to the memory and as a block of its own at the
// end. Without a project the tag is still written, with an empty name and root, but the returned
// root is none and not an empty path.
LocalMotionEngine::AnalysisContext LocalMotionEngine::analysisContext(const std::optional<QString> &projectId,
                                                                      const QString &customIdea,
                                                                      const KelvoStore *store)
{
    const ProjectMemory memory = projectMemory(projectId, customIdea, store);
    const QString name = memory.project ? memory.project->name : QString();
    const std::optional<QString> root = memory.project ? memory.project->rootPath : std::nullopt;
    QString text = QStringLiteral("<project name=\"") + name + QStringLiteral("\" root=\"") + root.value_or(QString())
        + QStringLiteral("\" />") + memoryBlock(memory.markdown);
    if (!customIdea.isEmpty())
        text += QStringLiteral("\n\n<custom_idea>\n") + customIdea + QStringLiteral("\n</custom_idea>");
    return {text, root};
}

// Gives one instruction for each music source. Apart from the one for no music, they all carry the
// mood, or a fallback that ties it to style and pace.
QString LocalMotionEngine::musicLine(const MotionBrief &brief)
{
    const QString mood = orElse(brief.musicMood, QStringLiteral("fitting the style and pace"));
    switch (brief.musicSource) {
    case MusicSource::none:
        return QStringLiteral("Music: none.");
    case MusicSource::file:
        // The track may not have been chosen yet. The prompt then asks for a named slot in place
        // of a path, so the build can go ahead without the file.
        if (!brief.musicFile.isEmpty())
            return QStringLiteral("Music: use the track ") + brief.musicFile + QStringLiteral(" (mood: ") + mood
                + QStringLiteral("); cut it to the video's length on a musical phrase.");
        return QStringLiteral("Music: the user will add a royalty-free track (mood: ") + mood
            + QStringLiteral("); leave a clearly named slot in public/music/ and say so in the report.");
    // Uses the same base address and key variable as the ElevenLabs voice, so a brief with both
    // needs a single key.
    case MusicSource::elevenLabs:
        return QStringLiteral("Music: generate an original instrumental with the ElevenLabs Music API (POST ")
            + QString::fromLatin1(SpeechServices::elevenLabs)
            + QStringLiteral("/v1/music, header xi-api-key: $ELEVENLABS_API_KEY, JSON {\"prompt\": …, \"music_length_ms\": the video's length}) and save it in public/music/. Mood: ")
            + mood + QStringLiteral(". Describe tempo, instruments and an energy curve that follows the storyboard and peaks on the call to action.");
    // Needs no music service or key, since a script synthesizes the sound; the loudnorm step then
    // brings its level to a norm.
    case MusicSource::claude:
        return QStringLiteral("Music: compose it yourself in code. Write a Node script that synthesizes a WAV (drums, bass, chords, a lead or pad) at a tempo that fits the pace, with changes on the scene cuts and a lift on the call to action. Mood: ")
            + mood + QStringLiteral(". Keep it clean and simple, then normalise it with ffmpeg loudnorm.");
    }
    return {};
}
