/*
 * Writes the checklist a finished video must pass, as Markdown fitted to one brief. markdown()
 * first reduces the brief to a set of facts, then builds each gate as a list of lines and joins
 * them all at the end. Several rules, such as those for captions or tall frames, are added only
 * when the facts call for them. The gates follow the order of the work: storyboard, scenes, sound,
 * final file.
 */
#include "Motion/MotionQualityGates.h"

#include "Motion/MotionBrief.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// What the gates are built from, taken once from the brief.
struct GateFacts
{
    // Starts with the main format and is never empty, so the size lists built from it have at
    // least one entry.
    QList<MotionFormat> formats;
    // Paths exactly as the brief holds them; video files count as well as pictures.
    QStringList pickedImages;
    // Formats times themes: two formats in two themes make 4 files, though they have just two
    // frame sizes.
    qsizetype variantCount = 0;
    // True for vertical or portrait, whereas the next field is true for vertical alone.
    bool tallFormat = false;
    bool vertical = false;
    bool hasVoice = false;
    // True for every source but none, even when no track has been chosen yet, because the brief
    // still asks for music then.
    bool hasMusic = false;
    bool hasCaptions = false;
};

// Judges by the extension alone, in either case, and never opens the file.
bool isPickedImage(const QString &path)
{
    static const QStringList extensions {
        QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
        QStringLiteral("gif"), QStringLiteral("svg"), QStringLiteral("heic"), QStringLiteral("mp4"),
        QStringLiteral("mov"), QStringLiteral("webm"),
    };
    // The folders are cut off first so that their dots don't count: "shots.v2/readme" has no
    // extension, while "shots/Home.PNG" yields "png" and matches.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The test for a dot is needed: without one the index is -1, mid(0) would return the whole
    // name, and a file called just "png" would pass.
    return dot >= 0 && extensions.contains(name.mid(dot + 1).toLower());
}

GateFacts factsOf(const MotionBrief &brief)
{
    GateFacts facts;
    facts.formats = brief.formats();
    for (const QString &asset : brief.assets) {
        if (isPickedImage(asset))
            facts.pickedImages.append(asset);
    }
    facts.variantCount = brief.variants().size();
    // Must be set before the next line, which builds on it.
    facts.vertical = facts.formats.contains(MotionFormat::vertical);
    facts.tallFormat = facts.vertical || facts.formats.contains(MotionFormat::portrait);
    facts.hasVoice = brief.voice.has_value();
    facts.hasMusic = brief.musicSource != MusicSource::none;
    facts.hasCaptions = brief.captions != CaptionStyle::none;
    return facts;
}

// "30 px in 1080×1920, 30 px in 1920×1080"
QString sizesText(const GateFacts &facts, int pixels)
{
    // The pixel height is the same for each format and is not scaled with the frame; naming it
    // beside each size makes that plain.
    QStringList entries;
    for (MotionFormat format : facts.formats)
        entries.append(QString::number(pixels) + QStringLiteral(" px in ") + frameSizeText(format));
    return entries.join(QStringLiteral(", "));
}

// The longest scene comes from the brief's pace and the total length from its duration. For 30 s
// the rules allow about 78 spoken words (30 × 2.6) and a length from 25.5 to 34.5 s; six words on
// screen need 2.8 s (6 × 0.3 + 1).
QStringList gateOne(const MotionBrief &brief, const GateFacts &facts)
{
    QStringList lines {
        QStringLiteral("### Gate 1 · Storyboard (before writing code)"),
        QStringLiteral("- The hook lands in the first 1.5 s and would make a stranger stop scrolling: a result, a question or a striking product moment. Never a logo, a title card or an empty frame: the logo belongs at the end."),
        QStringLiteral("- One idea per scene, each scene long enough to read: on-screen text needs about 0.3 s per word plus 1 s. No scene lasts more than ")
            + QString::number(longestSceneSeconds(brief.pace)) + QStringLiteral(" s (") + toRaw(brief.pace)
            + QStringLiteral(" pace): split or cut a longer one."),
        QStringLiteral("- The voiceover fits: at most about 2.6 words per second; total length matches ")
            + QString::number(brief.durationSeconds)
            + QStringLiteral(" s (±15%). If it can't fit, cut words, not time to read."),
        QStringLiteral("- On-screen text and the voice never say the same words at the same time; the call to action appears once, at the end."),
        QStringLiteral("- No headline or line of on-screen text comes back in a later scene, a screenshot that repeats it included. The brand and the URL stay on screen for at least 2.5 s at the end."),
        QStringLiteral("- The real product appears at least once: a screenshot from the project, or a screen rebuilt from the code with its real text. Grey placeholder bars or skeleton UI never stand in for content."),
    };
    // Without picked images the rule would introduce an empty list. The two spaces before each
    // path nest the paths under the rule in Markdown.
    if (!facts.pickedImages.isEmpty()) {
        lines.append(QStringLiteral("- The user picked these images: each one appears on screen in at least one scene (screens inside a phone or browser frame), unless it duplicates another (a second copy of the logo, for instance); a screen made for one theme appears in that theme's variant. Say in REVIEW.md which you skipped and why."));
        for (const QString &image : facts.pickedImages)
            lines.append(QStringLiteral("  - ") + image);
    }
    // A calm pace goes without this rule, which leaves softer transitions open to it.
    if (brief.pace != MotionPace::calm)
        lines.append(QStringLiteral("- Scenes change with hard cuts or match cuts on the beat, never a dip to black between them."));
    lines.append(QStringLiteral("- Every label, feature name and date comes from the app's code or the memory. Write down any you could not find instead of inventing them."));
    return lines;
}

// The text heights rise with importance: 30 px for body text, 45 px for the URL, price and call to
// action, and 60 px for captions in gate three. Keep that order when changing one of them.
QStringList gateTwo(const GateFacts &facts)
{
    // Built once because two rules quote it and must name the same minimum.
    const QString bodySizes = sizesText(facts, 30);
    QStringList lines {
        QStringLiteral("### Gate 2 · Each scene (after building it")
            + (facts.variantCount >= 2 ? QStringLiteral(", in every variant") : QString()) + QStringLiteral(")"),
        QStringLiteral("Render stills at the start, middle and end of the scene (`npx remotion still … --frame=N`), open them and check:"),
        QStringLiteral("- No text is clipped, truncated with \"…\", overlapping or outside the frame; every UI label in a mockup is readable in full."),
        QStringLiteral("- Text is at least ") + bodySizes
            + QStringLiteral(" tall and contrasts with what is behind it (WCAG AA). The URL, the price and the call to action are at least ")
            + sizesText(facts, 45) + QStringLiteral("."),
        QStringLiteral("- Text inside a screenshot or mockup is at least ") + bodySizes
            + QStringLiteral(" too: crop or zoom in until it is, or keep it out of the frame. A blurred background never shows cropped giant letters."),
        QStringLiteral("- Nothing stays still for more than 1 s, except the final hold: when the voice ends early, keep something moving or shorten the scene."),
        QStringLiteral("- The subject fills the frame: look at the whole frame, bottom third included; no area larger than about a third of it stays empty without intent."),
    };
    // A wide screen shrinks badly in a narrow frame: 1920 px fitted into 1080 is a scale of about
    // 56%, which takes 30 px text down to about 17 px, below the minimum above.
    if (facts.tallFormat)
        lines.append(QStringLiteral("- In 9:16 and 4:5, a desktop screen is never shown whole as the subject: zoom or crop into the part that matters until its text meets the minimum size, or show the phone screen instead."));
    // In a frame 1920 px high this keeps key content out of the top 230 px and the bottom 384 px.
    // Portrait alone does not bring this rule in.
    if (facts.vertical)
        lines.append(QStringLiteral("- In 9:16, nothing important sits in the top 12% or bottom 20% (platform buttons and captions cover them)."));
    lines.append(QStringLiteral("- Crops and camera moves never cut off the part of the screen the scene is about."));
    lines.append(QStringLiteral("Fix and re-render until every still passes."));
    return lines;
}

// Called when the brief has a voice or music, so the lines must still make sense with just one of
// the two.
QStringList gateThree(const GateFacts &facts)
{
    QStringList lines {
        QStringLiteral("### Gate 3 · Audio"),
        QStringLiteral("- Each voice clip ends before its scene does, with breathing room; no word is cut. Adjust the speed per scene, not the meaning."),
    };
    if (facts.hasVoice)
        lines.append(QStringLiteral("- Brand names, acronyms and URLs are spelled for the voice (SSML <sub alias=\"…\"> or a phonetic respelling). Transcribe each clip back with a speech-to-text (the provider's own, or Whisper when OPENAI_API_KEY is set) and compare with the script: fix every misread word."));
    if (facts.hasCaptions)
        lines.append(QStringLiteral("- Captions follow the word timings, show short phrases (not one isolated word) and never cover the key visual. They are at least ")
                     + sizesText(facts, 60)
                     + QStringLiteral(" tall, in solid text (the spoken word may change colour, the others are never dimmed)."));
    // The line stays in a video with a voice and no music, marked to be skipped, so the reader
    // sees that the silence behind the voice is intended.
    lines.append(QStringLiteral("- Music is present") + (facts.hasMusic ? QString() : QStringLiteral(" (none requested: skip)"))
                 + QStringLiteral(", ducked under the voice, and ends on a phrase, not mid-note."));
    lines.append(QStringLiteral("- Measure the mix with `ffmpeg -i out.mp4 -af loudnorm=print_format=summary -f null -`: aim for about -14 LUFS integrated, true peak below -1 dBTP."));
    return lines;
}

// Checks the finished files. It repeats the duration and the 15% margin of gate one, so a
// storyboard that passed there meets the same limit here; change both together.
QStringList gateFour(const MotionBrief &brief, const GateFacts &facts)
{
    // A file matches just one of these sizes, hence the "or" between them: vertical and landscape
    // in two themes read "each of the 4 MP4s: 1080×1920 or 1920×1080".
    QStringList sizes;
    for (MotionFormat format : facts.formats)
        sizes.append(frameSizeText(format));
    const QString files = facts.variantCount < 2
        ? QStringLiteral("the MP4")
        : QStringLiteral("each of the ") + QString::number(facts.variantCount) + QStringLiteral(" MP4s");
    // With neither voice nor music a file without sound is correct, and without the added note
    // this check would fail it.
    const bool silent = !facts.hasVoice && !facts.hasMusic;
    return {
        QStringLiteral("### Gate 4 · Final render"),
        QStringLiteral("- `ffprobe` ") + files + QStringLiteral(": ") + sizes.join(QStringLiteral(" or "))
            + QStringLiteral(", 30 fps, ") + QString::number(brief.durationSeconds)
            + QStringLiteral(" s ±15%, an audio stream") + (silent ? QStringLiteral(" (none expected)") : QString())
            + QStringLiteral("."),
        QStringLiteral("- Extract one frame every second (`ffmpeg -i out.mp4 -vf fps=1,scale=360:-1,tile=6x4 contact.png`), look at the contact sheet as a first-time viewer and ask: is the product clear, is every frame worth its time, is the call to action on screen for at least 2 s?"),
        QStringLiteral("- If anything fails, fix it and run the gates again (at most 3 rounds)."),
    };
}

} // namespace

QString MotionQualityGates::markdown(const MotionBrief &brief)
{
    const GateFacts facts = factsOf(brief);
    QList<QStringList> gates {gateOne(brief, facts), gateTwo(facts)};
    // A video with no voice and no music skips the audio gate. The numbers are fixed in the
    // headings, so the reader then sees gates 1, 2 and 4.
    if (facts.hasVoice || facts.hasMusic)
        gates.append(gateThree(facts));
    gates.append(gateFour(brief, facts));

    QStringList lines {
        QStringLiteral("## Quality gates (run them, don't skip)"),
        QStringLiteral("Check your own work like a demanding art director after each step. Never report the video as done while a gate fails. If the storyboard above breaks a gate, change the storyboard: the gates win."),
        QString(),
    };
    for (qsizetype i = 0; i < gates.size(); ++i) {
        // The opening lines already end with an empty one, so a blank is added only between gates;
        // one before the first would double it.
        if (i > 0)
            lines.append(QString());
        // Appends the gate's lines one by one, so the final join puts a single line break between
        // them.
        lines.append(gates[i]);
    }
    lines.append(QString());
    lines.append(QStringLiteral("### Report"));
    lines.append(QStringLiteral("Write REVIEW.md in the project folder: each gate with pass/fail and what you fixed, the output path, and anything left for the user (missing assets, labels to confirm)."));
    return lines.join(QLatin1Char('\n'));
}
