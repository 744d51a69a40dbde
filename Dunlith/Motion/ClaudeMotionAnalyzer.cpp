/*
 * Builds one structured `claude` run that proposes videos for a project, then tidies the answer
 * before handing it on. The schema helpers and the prompt paragraphs feed invocation(), which
 * run() passes to the runner; the decoded record then has its asset paths checked against the disk
 * and its durations clamped. analyze() does all this on a pool thread with a copy of the analyzer,
 * so the blocking wait stays off the caller's thread. The schema is built once and shared, and
 * nothing else outlives a call.
 */
#include "Motion/ClaudeMotionAnalyzer.h"

#include "Motion/ClaudeAnswerRecord.h"
#include "Motion/ClaudeMotionEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QtConcurrent>

#include <algorithm>

namespace {

QJsonObject typed(const char *type)
{
    return {{QStringLiteral("type"), QLatin1String(type)}};
}

QJsonObject textList()
{
    return {{QStringLiteral("type"), QStringLiteral("array")}, {QStringLiteral("items"), typed("string")}};
}

QJsonObject listOf(const QJsonObject &items)
{
    return {{QStringLiteral("type"), QStringLiteral("array")}, {QStringLiteral("items"), items}};
}

// Every raw text of an enumeration, so that a new case reaches the schema by itself.
template <typename E>
QJsonObject oneOf()
{
    // The texts come from the same toRaw that the rest of the program can use, so the tool is
    // offered exactly the spellings the enumeration knows.
    QJsonArray texts;
    for (E value : allCases<E>())
        texts.append(toRaw(value));
    return {{QStringLiteral("type"), QStringLiteral("string")}, {QStringLiteral("enum"), texts}};
}

// An object schema whose properties, in order, are all required.
QJsonObject objectOf(const QList<std::pair<const char *, QJsonObject>> &properties)
{
    // QJsonObject sorts its keys, so the order given by the caller survives only in the required
    // array.
    QJsonObject map;
    QJsonArray required;
    for (const auto &[name, schema] : properties) {
        map.insert(QLatin1String(name), schema);
        required.append(QLatin1String(name));
    }
    // With every property required and extra ones refused, the tool cannot leave a field out: what
    // it does not know has to come back as an empty text or an empty list, as the system prompt
    // asks for the colours and missingAssets.
    return {
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"), map},
        {QStringLiteral("required"), required},
        {QStringLiteral("additionalProperties"), false},
    };
}

// The system prompt speaks of these fields by name (missingAssets, durationReason, themes), so a
// field renamed here must be renamed in the paragraphs too.
QJsonObject buildSchema()
{
    const QJsonObject text = typed("string");
    // durationSeconds carries no bounds in the schema; run() brings it into range afterwards.
    // Format, pace and captions are closed lists, while the other choices are free text.
    const QJsonObject idea = objectOf({
        {"title", text}, {"pitch", text}, {"request", text}, {"durationSeconds", typed("integer")},
        {"durationReason", text}, {"format", oneOf<MotionFormat>()}, {"audience", text}, {"callToAction", text},
        {"style", text}, {"pace", oneOf<MotionPace>()}, {"captions", oneOf<CaptionStyle>()}, {"mustShow", text},
        {"musicMood", text}, {"assets", textList()},
    });
    const QJsonObject asset = objectOf({{"path", text}, {"use", text}});
    const QJsonObject theme = objectOf({{"name", text}, {"palette", text}});
    return objectOf({
        {"summary", text}, {"ideas", listOf(idea)}, {"audiences", textList()}, {"callToActions", textList()},
        {"styles", textList()}, {"mustShow", textList()}, {"avoid", textList()}, {"musicMoods", textList()},
        {"assets", listOf(asset)}, {"missingAssets", textList()}, {"primaryColor", text}, {"accentColor", text},
        {"font", text}, {"themes", listOf(theme)},
    });
}

// The last paragraph stops inside an open quotation mark, where system() puts the language code.
// It must therefore stay last, and a new paragraph goes before it.
const char *const systemParagraphs[] = {
    "You are the creative director of a motion design studio. You are given a software project (its stored memory and, when there is one, its source folder, which you can explore read-only with Read, Glob and Grep). Your job: understand the product and propose the videos worth making for it, with a complete, opinionated recommendation for each, so that a beginner only has to pick one and still gets an excellent video.",
    "Explore efficiently (about 25 tool calls at most): README, manifests, changelog or release notes, the app's main screens, theme or design tokens (colours, fonts), and image files (logo, icons, screenshots, store art, demo recordings). Never modify anything.",
    "Ideas: 3 to 6, each a distinct video this project would really benefit from now (for example an ad for new users, a showcase of the latest update if one shipped, a feature launch, an app tour, a tutorial, a social teaser), always about something users can already use: never what your own avoid list calls unreleased. Name each concretely (\"Tidy 2.0 update\", not \"Update video\"). If <custom_idea> is present, the first idea is that idea, refined, with your recommendations. For each idea recommend:\n"
    "- format and durationSeconds from the goal and platform (vertical ads and teasers 15–25 s, feature launches 20–35 s, update showcases 30–45 s, app tours 45–75 s, tutorials 60–120 s), with durationReason in one sentence;\n"
    "- title and hook addressing the viewer as the product's own copy does (\"vous\" or \"tu\");\n"
    "- audience, callToAction (the app's own button label when it has one, word for word), style (a precise visual direction: palette use, typography, motion language), pace, captions (word by word for vertical social videos with a voice), mustShow (the real features or screens), musicMood (genre, tempo, energy);\n"
    "- assets: the paths from your assets list this video needs, matched to its story and length (about one image per 3 to 5 seconds, real screens first; when the app has several themes, list each of these screens in every theme, for example both calendar-light.png and calendar-dark.png);\n"
    "- request: two or three sentences describing the video's story, ready to brief a motion designer. It opens on a striking product moment, a result or a question, never on a logo or a title card: the logo closes the video.",
    "Alternatives: audiences, callToActions, styles, mustShow, avoid, musicMoods each hold 3 to 6 short options that fit this project, so the user can swap any recommendation.\n"
    "assets: files that exist in the project and would make the video better (absolute paths you saw), each with what to use it for. Always include the real screenshots of the product, or of the work it showcases (portfolio images, store screenshots, social preview images), when they exist: showing the real thing beats an abstract mockup. missingAssets: what the user should provide for the best result (for example a screen recording of a flow), empty if nothing; never a voice, music or font files: Kelvo AI generates the voice and the music, and fonts load from Google Fonts. primaryColor, accentColor (hex) and font: from the app's code; empty when not found. themes: the colour themes the app really ships (for example light and dark), each with a short name and its palette in one line (background, text, accent hex); a single entry if it has only one.",
    "Use only facts from the project: invent no feature, number, price or testimonial. Write every text field in the language with code \"",
};

QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace

// The default runner is given m_root and not `root`, which has been moved from by then. That works
// because m_root is declared before m_run in the class, and members are initialised in the order
// of declaration. An empty `run` or `clock` selects the real runner or the system's UTC time;
// configDirectory matters only for that default runner.
ClaudeMotionAnalyzer::ClaudeMotionAnalyzer(ClaudeModel model, std::optional<QString> root,
                                           std::optional<QString> configDirectory, ClaudeRunFunction run, Clock clock)
    : m_model(model)
    , m_root(std::move(root))
    , m_run(run ? std::move(run) : claudeRunner(configDirectory, m_root))
    , m_clock(clock ? std::move(clock) : Clock(systemNow))
{
}

const QJsonObject &ClaudeMotionAnalyzer::schema()
{
    // A local static is initialised once even when several pool threads arrive together, and the
    // reference stays valid until the program ends.
    static const QJsonObject built = buildSchema();
    return built;
}

QString ClaudeMotionAnalyzer::system(const QString &language)
{
    QStringList paragraphs;
    for (const char *paragraph : systemParagraphs)
        paragraphs.append(QString::fromUtf8(paragraph));
    // Closes the quotation left open by the last paragraph: for "fr" the text ends with: code
    // "fr". Return the fields of the JSON schema only.
    return paragraphs.join(QStringLiteral("\n\n")) + language
        + QStringLiteral("\". Return the fields of the JSON schema only.");
}

ClaudePrintRun::Invocation ClaudeMotionAnalyzer::invocation(const QString &context, const QString &language) const
{
    ClaudePrintRun run;
    // The date goes in front of the context because the clock is read anew for each run; a test
    // can fix it through the constructor.
    run.prompt = datedPrompt(m_clock(), context);
    run.schema = schema();
    run.systemPrompt = system(language);
    run.model = m_model;
    run.tools = ClaudePrintRun::Tools::readOnly;
    // Without a root no folder is named as readable, and the proposals rest on the context alone.
    if (m_root)
        run.readableFolders = {*m_root};
    return run.invocation();
}

QFuture<MotionAnalysis> ClaudeMotionAnalyzer::analyze(const QString &context, const std::optional<QString> &projectId,
                                                      const QString &language) const
{
    // The lambda owns copies of the analyzer and of the arguments, so the caller may go before the
    // job ends. What run() throws is rethrown to whoever takes the future's result.
    return QtConcurrent::run([analyzer = *this, context, projectId, language] {
        return analyzer.run(context, projectId, language);
    });
}

// The path as an absolute one when it names an existing file or folder. A relative path is
// the tool's: it worked in the project's folder, so it is looked up there and nowhere else.
std::optional<QString> ClaudeMotionAnalyzer::existingPath(const QString &path) const
{
    // An empty path counts as relative and would resolve to the root folder itself, which exists,
    // so it has to be refused first.
    if (path.isEmpty())
        return std::nullopt;
    QString absolute = path;
    if (QDir::isRelativePath(path)) {
        if (!m_root)
            return std::nullopt;
        // cleanPath folds the dots away: with the root /work/app, "img/../logo.png" becomes
        // /work/app/logo.png. One file then has one spelling, however the tool wrote it.
        absolute = QDir::cleanPath(QDir(*m_root).absoluteFilePath(path));
    }
    return QFileInfo::exists(absolute) ? std::optional(absolute) : std::nullopt;
}

// Order and duplicates are kept. When no path exists the result is an empty list, not an error.
QStringList ClaudeMotionAnalyzer::existingPaths(const QStringList &paths) const
{
    QStringList kept;
    for (const QString &path : paths) {
        if (const auto existing = existingPath(path))
            kept.append(*existing);
    }
    return kept;
}

MotionAnalysis ClaudeMotionAnalyzer::run(const QString &context, const std::optional<QString> &projectId,
                                         const QString &language) const
{
    const ClaudePrintRun::Invocation call = invocation(context, language);
    // Blocks until the tool has answered. A failed run or an unreadable answer throws here, before
    // anything is changed.
    MotionAnalysis analysis = decodeClaudeAnswer<MotionAnalysis>(m_run(call.arguments, call.standardInput));
    // The project is the caller's to name: the schema has no such field, so the tool is never
    // asked for it.
    analysis.projectId = projectId;

    // Survivors are gathered in a new list, with their paths made absolute, because removing
    // entries from the list while looping over it would upset the iteration.
    QList<MotionAnalysis::Asset> assets;
    for (MotionAnalysis::Asset &asset : analysis.assets) {
        if (const auto existing = existingPath(asset.path)) {
            asset.path = *existing;
            assets.append(asset);
        }
    }
    analysis.assets = assets;
    for (MotionAnalysis::Idea &idea : analysis.ideas) {
        // An idea without an asset list stays without one, whereas an idea whose files are all
        // missing ends with an empty list.
        if (idea.assets)
            idea.assets = existingPaths(*idea.assets);
        // A proposal of 4 seconds becomes 6, one of 240 becomes 180, and 45 stays as it is.
        idea.durationSeconds = std::clamp(idea.durationSeconds, shortestVideo, longestVideo);
    }
    return analysis;
}
