/*
 * Builds a prompt from the user's text and the project memory in the store.
 * LocalPromptEngine::generate() takes keywords from the text, searches the store with them, and
 * sorts what it finds into relevant nodes, tasks, constraints and files. Questions are then
 * derived from what is missing, and the whole is written out as Markdown. The Memory read at the
 * start is shared by the later steps. Without a store or a project, the prompt is still built,
 * with a question asking for the project.
 */
#include "Prompts/LocalPromptEngine.h"

#include "KelvoCore/KelvoContext.h"
#include "KelvoCore/KelvoStore.h"
#include "Prompts/PromptTextLines.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

// Each keyword searched costs one store search in scores() and one in files(), so only the first
// twelve, in text order, are used there. Known file paths are still matched against the full list.
constexpr int searchedKeywords = 12;
constexpr int relevantLimit = 8;
constexpr int taskLimit = 5;
constexpr int verifiedConstraintLimit = 4;
constexpr int fileLimit = 10;
constexpr qint64 wholeMemoryBudget = 1'000'000;

const QSet<QString> &stopwords()
{
    // Entries have to be lower case, because keywords() compares them with lowered text. Words of
    // one or two characters need no entry: keywords() drops them by length.
    static const QSet<QString> words {
        "the",  "and",  "for",  "with", "that",   "this",   "from",  "into", "are",  "was",  "but",  "not",
        "you",  "your", "can",  "have", "has",    "make",   "add",   "fix",  "want", "need", "should", "would",
        "could", "please", "some", "all", "when", "what",   "how",   "why",  "use",  "les",  "des",  "une",
        "pour", "avec", "dans", "qui",  "que",    "sur",    "pas",   "est",  "sont", "faire", "veux", "faut"};
    return words;
}

// Both hint lists are matched as substrings of the lowered text, so "slow" also covers "slower".
// Entries have to be lower case, and a match keeps the question of that mode from being asked.
const QStringList optimisationHints {"fps", "ms", "seconds", "memory", "slow", "lent", "lag", "%", "size", "startup"};
const QStringList bugHints {"error", "crash", "when", "steps", "erreur", "quand", "fails", "exception", "log"};

// Uses the root locale, so the result does not depend on the user's language: "I" becomes "i"
// under Turkish settings too. The length may change, as "İ" becomes an "i" and a combining dot.
QString fullLowerCase(const QString &text)
{
    icu::UnicodeString unicode(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    unicode.toLower(icu::Locale::getRoot());
    // The QString copies the characters, since the buffer belongs to `unicode` and goes away with
    // it.
    return QString(reinterpret_cast<const QChar *>(unicode.getBuffer()), unicode.length());
}

// Judges a cluster by its first code point, so a letter followed by combining accents still counts
// as a letter. An empty cluster gives 0, which is neither a letter nor a number.
bool startsWordCharacter(QStringView cluster)
{
    const char32_t first = cluster.toUcs4().value(0);
    return QChar::isLetterOrNumber(first);
}

bool isConstraintKind(NodeKind kind)
{
    return kind == NodeKind::Decision || kind == NodeKind::Architecture;
}

// Relevant nodes of these kinds are listed by constraints(), so showing them under the memory
// heading too would repeat them.
bool isKeptOutOfMemorySection(NodeKind kind)
{
    return kind == NodeKind::Decision || kind == NodeKind::Issue || kind == NodeKind::Architecture;
}

bool isDoneTask(const KelvoNode &node)
{
    return node.kind == NodeKind::Task && node.taskStatus == TaskStatus::Done;
}

bool isOutdated(const KelvoNode &node)
{
    return node.reliability == Reliability::Outdated;
}

QString reliabilityMark(Reliability reliability)
{
    switch (reliability) {
    case Reliability::Inferred: return QStringLiteral(" (inferred)");
    case Reliability::NeedsReview: return QStringLiteral(" (needs review)");
    // Outdated nodes need no mark: relevantMemories() drops them, and the extra constraints are
    // verified ones.
    case Reliability::Verified:
    case Reliability::Outdated: return {};
    }
    return {};
}

// Takes just the first non-empty line of the body, so a long note stays short. An inferred node
// titled "Storage" whose body starts with "Use one file" gives "Storage: Use one file (inferred)".
QString constraintLine(const KelvoNode &node)
{
    QString line = node.title;
    const QStringList lines = PromptTextLines::nonEmptyLines(node.body);
    if (!lines.isEmpty())
        line += QStringLiteral(": ") + lines.first();
    return line + reliabilityMark(node.reliability);
}

bool containsAny(const QString &text, const QStringList &hints)
{
    return std::any_of(hints.begin(), hints.end(), [&text](const QString &hint) { return text.contains(hint); });
}

// What one run reads of the memory.
struct Memory
{
    // Unset when the request names no project, there is no store, or the project is not found. The
    // other fields then keep their empty values.
    std::optional<KelvoProject> project;
    QList<KelvoNode> nodes;
    QList<KelvoNode> relevant;
    QList<KelvoNode> tasks;
    // Outdated nodes and done tasks, counted over the whole project whether or not a keyword
    // matched. A node that is both counts once.
    qint64 itemsLeftOut = 0;
};

// Each time a keyword's search returns a node, its score grows by one, so a node found once for
// each of two keywords scores 2. Nodes that no search returned have no entry, which
// relevantMemories() relies on.
QHash<QString, int> scores(const KelvoStore &store, const QString &projectId, const QStringList &keywords)
{
    QHash<QString, int> scores;
    for (const QString &keyword : keywords.mid(0, searchedKeywords)) {
        for (const KelvoNode &hit : store.search(keyword, projectId, 10))
            ++scores[hit.id];
    }
    return scores;
}

QList<KelvoNode> relevantMemories(const QList<KelvoNode> &nodes, const QHash<QString, int> &scores)
{
    QList<KelvoNode> relevant;
    for (const KelvoNode &node : nodes) {
        // Being in the map is enough, as an entry starts with a count of one. File nodes are left
        // to files(), which lists them in their own section.
        if (scores.contains(node.id) && !isOutdated(node) && !isDoneTask(node) && node.kind != NodeKind::File)
            relevant.append(node);
    }
    // Compares the score first, then verified before the rest, then the later updatedAt. A
    // verified node with score 2 comes before an inferred one with score 2, but after an inferred
    // one with score 3. Full ties keep the order of `nodes`.
    std::stable_sort(relevant.begin(), relevant.end(), [&scores](const KelvoNode &a, const KelvoNode &b) {
        const auto rank = [&scores](const KelvoNode &node) {
            return std::tuple(scores.value(node.id), node.reliability == Reliability::Verified ? 1 : 0,
                              node.updatedAt);
        };
        return rank(a) > rank(b);
    });
    return relevant.mid(0, relevantLimit);
}

QList<KelvoNode> openTasks(const QList<KelvoNode> &nodes, const QList<KelvoNode> &relevant)
{
    QList<KelvoNode> tasks;
    for (const KelvoNode &node : nodes) {
        // `relevant` is already cut to its limit here, so a matching task that fell past the cut
        // can still be listed, while one that was kept is not shown twice.
        if (node.kind == NodeKind::Task && !isDoneTask(node) && !isOutdated(node) && !relevant.contains(node))
            tasks.append(node);
    }
    // Tasks in progress come before the others, and within each group the later updatedAt comes
    // first.
    std::stable_sort(tasks.begin(), tasks.end(), [](const KelvoNode &a, const KelvoNode &b) {
        const auto rank = [](const KelvoNode &node) {
            return std::tuple(node.taskStatus == TaskStatus::InProgress ? 1 : 0, node.updatedAt);
        };
        return rank(a) > rank(b);
    });
    return tasks.mid(0, taskLimit);
}

Memory readMemory(const PromptRequest &request, const KelvoStore *store, const QStringList &keywords)
{
    Memory memory;
    if (request.projectId && store)
        memory.project = store->findProject(*request.projectId);
    // A project can only be set when the store is not null, so the store may be dereferenced from
    // here on.
    if (!memory.project)
        return memory;
    memory.nodes = store->nodes(memory.project->id);
    memory.itemsLeftOut = std::count_if(memory.nodes.begin(), memory.nodes.end(),
                                        [](const KelvoNode &node) { return isOutdated(node) || isDoneTask(node); });
    memory.relevant = relevantMemories(memory.nodes, scores(*store, memory.project->id, keywords));
    memory.tasks = openTasks(memory.nodes, memory.relevant);
    return memory;
}

// The order is relevant decisions and architecture notes, then verified ones not yet listed, then
// known issues, then one general rule. That last line is added without condition, so the list is
// never empty, even without a project.
QStringList constraints(const Memory &memory)
{
    QStringList lines;
    for (const KelvoNode &node : memory.relevant) {
        if (isConstraintKind(node.kind))
            lines << constraintLine(node);
    }
    int verified = 0;
    for (const KelvoNode &node : memory.nodes) {
        // Counts only the extra nodes, so the relevant ones above do not use up this limit.
        if (verified == verifiedConstraintLimit)
            break;
        if (isConstraintKind(node.kind) && node.reliability == Reliability::Verified
            && !memory.relevant.contains(node)) {
            lines << constraintLine(node);
            ++verified;
        }
    }
    for (const KelvoNode &node : memory.relevant) {
        if (node.kind == NodeKind::Issue)
            lines << QStringLiteral("Known issue: ") + node.title + reliabilityMark(node.reliability);
    }
    lines << QStringLiteral("Keep the existing conventions; make the smallest change that fully solves the request.");
    return lines;
}

// Known paths that contain a keyword come first, followed by the file nodes that the searches
// return, so the cut at the end drops search hits before path matches.
QStringList files(const KelvoStore *store, const Memory &memory, const QStringList &keywords)
{
    if (!store || !memory.project)
        return {};
    QStringList found;
    for (const KelvoStore::KnownFile &file : store->knownFiles(memory.project->id)) {
        // Lowered for the comparison only; the path is listed in its own spelling.
        const QString lower = file.path.toLower();
        if (containsAny(lower, keywords))
            found << file.path;
    }
    for (const QString &keyword : keywords.mid(0, searchedKeywords)) {
        for (const KelvoNode &hit : store->search(keyword, memory.project->id, 5)) {
            if (hit.kind == NodeKind::File)
                found << hit.title;
        }
    }
    // Done before the cut, so a file found both ways takes one of the ten places, not two.
    found.removeDuplicates();
    return found.mid(0, fileLimit);
}

QStringList questions(const PromptRequest &request, const QString &trimmed, const QStringList &keywords,
                      const Memory &memory, const QStringList &fileList)
{
    QStringList list;
    if (!memory.project)
        list << QStringLiteral("Which project is this for? Without one, no project memory is used.");
    // "Fix the login page" leaves only "login" and "page", as "fix" and "the" are stopwords, so
    // the question is asked.
    if (keywords.size() <= 2)
        list << QStringLiteral("What exactly should change, and what does \u201cdone\u201d look like?");
    // The hints are looked for in the whole text, not in the keywords, which would have lost "ms"
    // and "%" by length or kind and "when" as a stopword.
    const QString lower = fullLowerCase(trimmed);
    if (request.mode == PromptMode::optimization && !containsAny(lower, optimisationHints))
        list << QStringLiteral("What should improve (speed, memory, size\u2026) and how will you measure it?");
    if (request.mode == PromptMode::bugFix && !containsAny(lower, bugHints))
        list << QStringLiteral("How do you reproduce the bug, and what error or wrong result do you see?");
    const bool moduleKnown = std::any_of(memory.relevant.begin(), memory.relevant.end(),
                                         [](const KelvoNode &node) { return node.kind == NodeKind::Module; });
    // Skipped without a project, where the first question already asks for one. A relevant module
    // node is answer enough, even when no file was found.
    if (memory.project && fileList.isEmpty() && !moduleKnown)
        list << QStringLiteral("Which files or modules are involved? Kelvo AI has nothing on record that matches "
                               "this request.");
    return list;
}

QStringList rendered(const QList<KelvoNode> &nodes)
{
    QStringList lines;
    for (const KelvoNode &node : nodes)
        lines << KelvoContext::render(node);
    return lines;
}

QStringList bulleted(const QStringList &items)
{
    QStringList lines;
    for (const QString &item : items)
        lines << QStringLiteral("- ") + item;
    return lines;
}

QString projectSection(const KelvoProject &project)
{
    QString heading = QStringLiteral("**") + project.name + QStringLiteral("**");
    if (project.rootPath)
        heading += QStringLiteral(" \u2014 `") + *project.rootPath + QLatin1Char('`');
    QString section = QStringLiteral("## Project\n") + heading;
    if (!project.summary.isEmpty())
        section += QLatin1Char('\n') + project.summary;
    return section;
}

struct Sections
{
    QString trimmed;
    // Held by reference, so the Memory has to outlive the Sections. In generate() both are locals
    // and the Memory is declared first.
    const Memory &memory;
    QStringList memoryLines;
    QStringList taskLines;
    QStringList files;
    QStringList constraints;
    QStringList questions;
};

// Joins the parts with an empty line between them. The project, memory, task, file and question
// parts are added only when they have content, so none of their headings stands alone.
QString prompt(const PromptRequest &request, const Sections &s)
{
    const auto section = [](const QString &heading, const QStringList &lines) {
        return (QStringList {heading} + lines).join(QLatin1Char('\n'));
    };
    QStringList parts {section(QStringLiteral("## Goal"), {s.trimmed})};
    if (s.memory.project)
        parts << projectSection(*s.memory.project);
    if (!s.memoryLines.isEmpty())
        parts << section(QStringLiteral("## Relevant memory"), s.memoryLines);
    if (!s.taskLines.isEmpty())
        parts << section(QStringLiteral("## Work in progress"), s.taskLines);
    if (!s.files.isEmpty()) {
        QStringList lines;
        for (const QString &file : s.files)
            lines << QStringLiteral("- `") + file + QLatin1Char('`');
        parts << section(QStringLiteral("## Files likely involved"), lines);
    }
    parts << section(QStringLiteral("## Constraints"), bulleted(s.constraints));
    QStringList numbered;
    const QStringList modeSteps = steps(request.mode);
    for (qsizetype i = 0; i < modeSteps.size(); ++i)
        numbered << QString::number(i + 1) + QStringLiteral(". ") + modeSteps[i];
    parts << section(QStringLiteral("## How to work"), numbered);
    parts << section(QStringLiteral("## Done when"), bulleted(validation(request.mode)));
    if (!s.questions.isEmpty())
        parts << section(QStringLiteral("## Unclear points"),
                         QStringList {QStringLiteral("If these are not answered above, ask before starting:")}
                             + bulleted(s.questions));
    // Outdated nodes never get into `relevant`, so one that is not verified here is inferred or
    // needs review, the two marks the note explains.
    const bool unconfirmed = std::any_of(s.memory.relevant.begin(), s.memory.relevant.end(),
                                         [](const KelvoNode &node) { return node.reliability != Reliability::Verified; });
    if (unconfirmed)
        parts << QStringLiteral("_Items marked (inferred) or (needs review) are not confirmed: check them in the code "
                                "before relying on them._");
    if (request.mcpAvailable && s.memory.project)
        parts << QStringLiteral("Use the kelvo-ai MCP tools: `kelvo_get_context` for more project memory, and "
                                "`kelvo_remember` to record decisions you make.");
    return parts.join(QStringLiteral("\n\n"));
}

QList<PromptContextItem> contextItems(const Memory &memory)
{
    QList<PromptContextItem> items;
    // openTasks() left out what is in `relevant`, so joining the two lists does not repeat a node.
    for (const KelvoNode &node : memory.relevant + memory.tasks)
        items.append({node.title, title(node.kind), node.reliability});
    return items;
}

} // namespace

// Splits the lowered text at clusters that do not start with a letter or number, and keeps
// distinct words longer than two clusters in the order they appear. "Fix the API-key bug" gives
// "api", "key" and "bug".
QStringList LocalPromptEngine::keywords(const QString &text)
{
    const QString lower = fullLowerCase(text);
    QStringList words;
    QString word;
    // Counts grapheme clusters, not UTF-16 units, so a letter written with a combining accent adds
    // one.
    qsizetype length = 0;
    const auto finish = [&] {
        if (length > 2 && !stopwords().contains(word) && !words.contains(word))
            words << word;
        word.clear();
        length = 0;
    };
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, lower);
    qsizetype start = 0;
    // toNextBoundary() returns -1 once there is no further boundary, which ends the loop; for an
    // empty text that happens at once.
    for (qsizetype end = clusters.toNextBoundary(); end > 0; start = end, end = clusters.toNextBoundary()) {
        const QStringView cluster = QStringView(lower).mid(start, end - start);
        if (startsWordCharacter(cluster)) {
            word += cluster;
            ++length;
        } else {
            finish();
        }
    }
    // Closes a word that runs to the end of the text, with no separator after it. After a
    // separator the length is 0 and nothing is added.
    finish();
    return words;
}

PromptResult LocalPromptEngine::generate(const PromptRequest &request, const KelvoStore *store)
{
    const QString trimmed = request.text.trimmed();
    const QStringList words = keywords(trimmed);
    const Memory memory = readMemory(request, store, words);

    Sections sections {.trimmed = trimmed,
                       .memory = memory,
                       .memoryLines = {},
                       .taskLines = rendered(memory.tasks),
                       .files = files(store, memory, words),
                       .constraints = constraints(memory),
                       .questions = {}};
    for (const KelvoNode &node : memory.relevant) {
        if (!isKeptOutOfMemorySection(node.kind))
            sections.memoryLines << KelvoContext::render(node);
    }
    // Has to follow the file list, because an empty one decides whether the question about files
    // is asked.
    sections.questions = questions(request, trimmed, words, memory, sections.files);

    // Measures the memory, task and constraint lines before bullets and headings are added. The
    // project section and the file list are not counted.
    const QString context = (sections.memoryLines + sections.taskLines + sections.constraints).join(QLatin1Char('\n'));
    const qint64 fullMemory =
        memory.project ? KelvoContext::estimatedTokens(*store, *memory.project, memory.nodes, wholeMemoryBudget) : 0;
    PromptResult result;
    // value(0) gives an empty string when the text has no line to show, where first() would need a
    // non-empty list.
    result.objective = PromptTextLines::nonEmptyLines(trimmed).value(0);
    result.contextUsed = contextItems(memory);
    result.files = sections.files;
    result.constraints = sections.constraints;
    result.steps = steps(request.mode);
    result.validation = validation(request.mode);
    result.questions = sections.questions;
    result.prompt = prompt(request, sections);
    result.engine = QStringLiteral("Local");
    result.tokens = {.request = KelvoContext::estimateTokens(trimmed),
                     .optimized = KelvoContext::estimateTokens(result.prompt),
                     .contextAdded = KelvoContext::estimateTokens(context),
                     .fullMemory = fullMemory,
                     .itemsLeftOut = memory.itemsLeftOut};
    return result;
}
