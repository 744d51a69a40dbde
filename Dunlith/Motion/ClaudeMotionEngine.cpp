/*
 * Designs a video from a brief with one `claude` run, and with a second one when the storyboard
 * breaks the timing rules. generate() starts designRound() on a pool thread; each ask() there
 * builds an invocation from the prompt, the schema and the system text, runs it and decodes the
 * answer into Fields. MotionTiming judges the storyboard, and the better of the two answers
 * becomes the MotionResult. The engine itself does not change during a round, which is why a copy
 * of it can do the work.
 */
#include "Motion/ClaudeMotionEngine.h"

#include "Motion/PlanFieldsJson.h"
#include "Motion/ClaudeAnswerRecord.h"
#include "Motion/JsonText.h"
#include "Motion/MotionTiming.h"

#include <QJsonArray>
#include <QtConcurrent>

namespace {

QJsonObject stringSchema()
{
    return {{QStringLiteral("type"), QStringLiteral("string")}};
}

// The required names are given apart from the properties, so a new property must be added in both
// places, or the tool may leave it out.
QJsonObject objectSchema(const QJsonObject &properties, const QStringList &required)
{
    return {
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"), properties},
        {QStringLiteral("required"), QJsonArray::fromStringList(required)},
        {QStringLiteral("additionalProperties"), false},
    };
}

QJsonObject arraySchema(const QJsonObject &items)
{
    return {{QStringLiteral("type"), QStringLiteral("array")}, {QStringLiteral("items"), items}};
}

// Times are numbers rather than integers, so a scene may start at 1.5 seconds. The texts are
// required as well: a scene without a voice or without words on screen has to say so with an empty
// string.
QJsonObject sceneSchema()
{
    const QJsonObject number {{QStringLiteral("type"), QStringLiteral("number")}};
    return objectSchema(
        {
            {QStringLiteral("start"), number},
            {QStringLiteral("end"), number},
            {QStringLiteral("visual"), stringSchema()},
            {QStringLiteral("motion"), stringSchema()},
            {QStringLiteral("onScreenText"), stringSchema()},
            {QStringLiteral("voiceover"), stringSchema()},
        },
        {QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("visual"), QStringLiteral("motion"),
         QStringLiteral("onScreenText"), QStringLiteral("voiceover")});
}

// questions may be an empty list, but it must be there. The system prompt names several of these
// fields, so the two have to change together.
QJsonObject buildSchema()
{
    return objectSchema(
        {
            {QStringLiteral("title"), stringSchema()},
            {QStringLiteral("hook"), stringSchema()},
            {QStringLiteral("storyboard"), arraySchema(sceneSchema())},
            {QStringLiteral("voiceoverScript"), stringSchema()},
            {QStringLiteral("musicDirection"), stringSchema()},
            {QStringLiteral("questions"), arraySchema(stringSchema())},
            {QStringLiteral("prompt"), stringSchema()},
        },
        {QStringLiteral("title"), QStringLiteral("hook"), QStringLiteral("storyboard"), QStringLiteral("voiceoverScript"),
         QStringLiteral("musicDirection"), QStringLiteral("questions"), QStringLiteral("prompt")});
}

// The order matters at the end: the last paragraph breaks off in mid-sentence and system()
// completes it with the language. The paragraph about "prompt" tells the tool not to write quality
// gates, because designRound() appends them itself. The timing figures here only instruct the
// tool; the check in code is made by MotionTiming::problems.
const char *const systemParagraphs[] = {
    "You are a senior motion designer, video director and Remotion engineer. From a brief and a project's stored memory, you design a short video and write the prompt that makes Claude Code (Opus) build it in Remotion and render it to MP4.",
    "Design the video first. Hook in the first 1.5 seconds on the product's most striking moment, never a logo or a title card (the logo closes the video). One idea per scene; show the real product (project files listed in the brief, or screens rebuilt from the app's code), never generic stock imagery. Motion with intent: eased springs, staggered reveals, kinetic typography, match cuts and camera moves that follow the story; no gratuitous effects. Fill the frame: big readable product screens, no large empty areas; in vertical formats, zoom into the part of a desktop screen that matters or use the phone screen. On-screen text and voice never repeat each other, and the call to action appears once. The pace, style and call to action follow the brief. The storyboard covers the whole duration with no gap; times are in seconds. The voiceover is written to be spoken: short sentences, natural rhythm, in the brief's language, about 2.5 words per second, and it never just reads the on-screen text.",
    "Check before you design (about 20 tool calls at most, read-only; Read shows images): open every image the brief lists to see what it really shows, and search the app's code for the exact wording of each label, price, button and URL you will put on screen. Put in the storyboard only what you saw. Describe each feature the way the code does it: who acts and what is automatic (a list the app proposes and the user confirms is not \"automatic\").",
    "Design against <quality_gates> from the start: every size, safe zone, reading time and duration you write already passes them (minimum text sizes, the call to action on screen for at least 2 s), so Claude Code never has to rewrite the storyboard. Show the real product at least once: a screenshot listed in the brief, or a screen rebuilt from the code with its real text; grey placeholder bars never stand in for content. Every image or screenshot listed in the brief appears in a scene (screens inside a phone or browser frame): for a website, an app or an agency, its real screens or the real work it showcases are the strongest proof. Use only facts from the brief, the memory and the code: feature names, wording, numbers, dates. Copy button labels, prices and slogans word for word from the code (the brief's call to action is the intent: the button on screen reuses the app's own button label when it has one); when you could not find one, say so in \"questions\". Invent no feature, metric, testimonial or price. Address the viewer as the product's own copy does (\"vous\" or \"tu\", \"Sie\" or \"du\"), in the title, hook, voiceover and every line on screen.",
    "Before you answer, check every scene with numbers: its voiceover has at most 2.5 words per second of the scene, minus 0.4 s of breathing room; its on-screen text needs 0.3 s per word plus 1 s (a label that stays across scenes counts once, where it appears). No scene lasts more than 5 s in a punchy video, 7 s in a dynamic one, 10 s in a calm one: split a longer one or cut it. When the brief asks for more than fits, keep the strongest items, drop the others and name them in \"questions\": never stretch the video past the brief's duration. The last scene lasts at least 3.5 s and holds only the brand, the call-to-action button and the URL, with at most one short line: nothing that came before comes back. The reading rule holds there too: brand, a four-word button and the URL already need about 3.5 s, so an extra line means a longer last scene taken from earlier ones, or no extra line. In the storyboard, onScreenText holds only the words the viewer reads, separated by \" · \"; sizes, fonts and notes go in visual. Rewrite any scene that fails.",
    "Put in \"questions\" only what neither the brief, the memory nor the code answers (a business choice, an unreleased fact), each with the assumption you made meanwhile. Never write credentials anywhere: they are in environment variables.",
    "\"prompt\" is the complete instruction for Claude Code, in Markdown, ready to paste. It must make Claude Code:\n"
    "1. Set up a Remotion project in the current folder if there is none (TypeScript, @remotion/cli, one composition per variant of the brief, at its size, 30 fps, duration from the storyboard), and read the project files and the app's code it is pointed to for real screens, colours, fonts and wording.\n"
    "2. Write a design tokens file (colours, fonts, spacing, easing curves) and one component per scene, with reusable animation helpers (spring presets, text reveal, screen mockup with device frame, transitions).\n"
    "3. Voiceover exactly as the brief says (provider, voice, style), one audio file per scene, word timings recorded, each scene's length fitted to its audio. Captions follow the brief's style.\n"
    "4. Music exactly as the brief says; ducked under the voice.\n"
    "5. Render every variant with `npx remotion render` and report the output paths.\n"
    "Include the full storyboard (times, visuals, motion, on-screen text, voiceover) and the voiceover script in the prompt, so Claude Code builds exactly this video. Quality gates are appended to your prompt automatically: don't write your own. Return the fields of the JSON schema only.",
    "Write title, hook, the storyboard's visual and motion, musicDirection, questions and the prompt in the ",
};

QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace

// Also used by ClaudeMotionAnalyzer, so both kinds of run begin with the same date line. The day
// is the UTC one: at 23:30 on a clock five hours behind UTC, the text already gives the next day.
QString datedPrompt(const QDateTime &now, const QString &prompt)
{
    return QStringLiteral("Today: ") + now.toUTC().date().toString(Qt::ISODate) + QStringLiteral("\n\n") + prompt;
}

QJsonObject ClaudeMotionEngine::Fields::toJson() const
{
    JsonWriter writer;
    return writePlanFields(writer, *this).object();
}

// An empty optional from here is what decodeClaudeAnswer turns into the unreadable
// ClaudeAnswerError.
std::optional<ClaudeMotionEngine::Fields> ClaudeMotionEngine::Fields::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    Fields f;
    readPlanFields(r, f);
    return r.result(std::move(f));
}

// The default runner gets the first directory only, or none when the list is empty, while
// invocation() makes the whole list readable; the order of `directories` therefore matters.
// m_directories is read here instead of the parameter, which has already been moved from, and must
// stay declared before m_run for that to work.
ClaudeMotionEngine::ClaudeMotionEngine(ClaudeModel model, QStringList directories,
                                       std::optional<QString> configDirectory, QString language,
                                       ClaudeRunFunction run, Clock clock)
    : m_model(model)
    , m_directories(std::move(directories))
    , m_language(std::move(language))
    , m_run(run ? std::move(run)
                : claudeRunner(configDirectory, m_directories.isEmpty() ? std::nullopt
                                                                        : std::optional(m_directories.constFirst())))
    , m_clock(clock ? std::move(clock) : Clock(systemNow))
{
}

const QJsonObject &ClaudeMotionEngine::schema()
{
    // Built on first use, once for all engines; concurrent rounds then only read it.
    static const QJsonObject built = buildSchema();
    return built;
}

QString ClaudeMotionEngine::system(const QString &language)
{
    QStringList paragraphs;
    for (const char *paragraph : systemParagraphs)
        paragraphs.append(QString::fromUtf8(paragraph));
    // Completes the sentence the last paragraph began: for "de" it reads: the prompt in the
    // language with code "de". The fields that are seen or heard in the video are then excepted,
    // since their language is the brief's and may differ from this one.
    return paragraphs.join(QStringLiteral("\n\n")) + QStringLiteral("language with code \"") + language
        + QStringLiteral("\". onScreenText, voiceover and voiceoverScript stay in the brief's language.");
}

// The same steps serve the first request and the repair, so both run with the same model, schema,
// read-only tools and folders.
ClaudePrintRun::Invocation ClaudeMotionEngine::invocation(const QString &prompt) const
{
    ClaudePrintRun run;
    run.prompt = datedPrompt(m_clock(), prompt);
    run.schema = schema();
    run.systemPrompt = system(m_language);
    run.model = m_model;
    run.tools = ClaudePrintRun::Tools::readOnly;
    run.readableFolders = m_directories;
    return run.invocation();
}

QFuture<MotionResult> ClaudeMotionEngine::generate(const QString &draft, qint64 memoryUsed, const QString &gates,
                                                   MotionPace pace) const
{
    // The job holds a copy of the engine and of each argument, so neither the engine nor the
    // caller has to outlive it. An exception from the first request reaches the caller through the
    // future.
    return QtConcurrent::run([engine = *this, draft, memoryUsed, gates, pace] {
        return engine.designRound(draft, memoryUsed, gates, pace);
    });
}

// One complete run, blocking until the answer is there. It throws when the run fails or the answer
// does not decode; designRound() treats that differently for its first and its second call.
ClaudeMotionEngine::Fields ClaudeMotionEngine::ask(const QString &prompt) const
{
    const ClaudePrintRun::Invocation call = invocation(prompt);
    return decodeClaudeAnswer<Fields>(m_run(call.arguments, call.standardInput));
}

MotionResult ClaudeMotionEngine::designRound(const QString &draft, qint64 memoryUsed, const QString &gates,
                                             MotionPace pace) const
{
    // Without gates the draft goes out unchanged, so that the tool is not shown an empty
    // <quality_gates> block.
    const QString prompt = gates.isEmpty()
        ? draft
        : draft + QStringLiteral("\n\n<quality_gates>\n") + gates + QStringLiteral("\n</quality_gates>");
    // Outside the try block on purpose: with no first answer there is nothing to fall back on, so
    // its failure has to end the round.
    Fields kept = ask(prompt);
    const QStringList firstProblems = MotionTiming::problems(kept.storyboard, pace);
    // A storyboard without problems costs a single run. Otherwise there is one repair and no more,
    // so a round takes at most two runs.
    if (!firstProblems.isEmpty()) {
        // invocation() passes on nothing from an earlier run, so the repair prompt has to carry
        // everything: the brief with its gates, the whole first answer as JSON, and the list of
        // problems.
        const QString repairPrompt = prompt + QStringLiteral("\n\n<your_answer>\n") + QString::fromUtf8(compactJson(kept))
            + QStringLiteral("\n</your_answer>\n\n") + MotionTiming::repairRequest(firstProblems);
        try {
            Fields repaired = ask(repairPrompt);
            // The repair must be strictly better: against 4 problems, an answer with 3 replaces
            // the first one, and an answer with 4 does not. Problems that remain after that are
            // accepted. `kept` changes only after this comparison, so an exception before it
            // leaves the first answer whole.
            if (MotionTiming::problems(repaired.storyboard, pace).size() < firstProblems.size())
                kept = std::move(repaired);
        } catch (const std::exception &) {
            // The first answer stands; a failed repair is not worth an error.
        }
    }
    MotionResult result;
    result.title = kept.title;
    result.hook = kept.hook;
    result.storyboard = kept.storyboard;
    result.voiceoverScript = kept.voiceoverScript;
    result.musicDirection = kept.musicDirection;
    result.questions = kept.questions;
    // The gates were part of the request, but Claude Code builds the video from this text alone,
    // so they are added again here, word for word and whichever answer was kept. They follow a
    // blank line, without the tags used in the request.
    result.prompt = kept.prompt + QStringLiteral("\n\n") + gates;
    result.engine = title(m_model) + QStringLiteral(" · Claude Code");
    // Passed through from the caller untouched; it plays no part in the design.
    result.memoryUsed = memoryUsed;
    return result;
}
