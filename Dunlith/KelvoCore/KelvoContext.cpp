#include "KelvoCore/KelvoContext.h"

#include "Base/Graphemes.h"
#include "KelvoCore/KelvoStore.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace {

// The kinds in document order, with their headings.
constexpr std::array<std::pair<NodeKind, const char *>, 8> sections {{
    {NodeKind::Architecture, "Architecture"},
    {NodeKind::Decision, "Technical decisions"},
    {NodeKind::Module, "Modules"},
    {NodeKind::Feature, "Features"},
    {NodeKind::Task, "Open tasks"},
    {NodeKind::Issue, "Known issues"},
    {NodeKind::Note, "Notes"},
    {NodeKind::File, "Files"},
}};

constexpr int focusSearchLimit = 30;
constexpr int recentSessionCount = 3;

int reliabilityRank(Reliability reliability)
{
    switch (reliability) {
    case Reliability::Verified: return 0;
    case Reliability::NeedsReview: return 1;
    case Reliability::Inferred: return 2;
    default: return 3;
    }
}

QString statusWords(TaskStatus status)
{
    return toRaw(status).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString header(const KelvoProject &project)
{
    QString text = QStringLiteral("# ") + project.name + QLatin1Char('\n');
    if (project.rootPath)
        text += QStringLiteral("Path: `") + *project.rootPath + QStringLiteral("`\n");
    if (!project.summary.isEmpty())
        text += QLatin1Char('\n') + project.summary + QLatin1Char('\n');
    text += QStringLiteral("\n_Kelvo AI memory. Items marked (inferred) or (needs review) are not "
                           "confirmed: check them before relying on them._\n");
    return text;
}

QString sessionsBlock(const QList<KelvoSession> &sessions)
{
    QStringList lines;
    for (const KelvoSession &session : sessions) {
        lines.append(QStringLiteral("- ") + session.startedAt.toUTC().date().toString(Qt::ISODate)
                     + QStringLiteral(" · ") + session.client + QStringLiteral(": ") + session.summary);
    }
    return QStringLiteral("## Recent sessions\n") + lines.join(QLatin1Char('\n'));
}

} // namespace

qint64 KelvoContext::estimateTokens(const QString &text)
{
    return (graphemeCount(text) + 3) / 4;
}

QString KelvoContext::render(const KelvoNode &node)
{
    QString item = QStringLiteral("- **") + node.title + QStringLiteral("**");

    QStringList tags;
    if (node.reliability == Reliability::Inferred)
        tags.append(QStringLiteral("inferred"));
    else if (node.reliability == Reliability::NeedsReview)
        tags.append(QStringLiteral("needs review"));
    if (node.kind == NodeKind::Task && node.taskStatus && *node.taskStatus != TaskStatus::Open)
        tags.append(statusWords(*node.taskStatus));
    if (!tags.isEmpty())
        item += QStringLiteral(" (") + tags.join(QStringLiteral(", ")) + QLatin1Char(')');

    item += QStringLiteral(" `id:") + graphemePrefix(node.id, 8) + QLatin1Char('`');

    const QString body = node.body.trimmed();
    if (!body.isEmpty()) {
        QString indented = body;
        indented.replace(QLatin1Char('\n'), QStringLiteral("\n  "));
        item += QStringLiteral("\n  ") + indented;
    }
    return item;
}

namespace {

// The document's parts in order, with the estimate of what they add up to; the text of
// each part is kept only when asked for, so that an estimate writes nothing out.
class Document
{
public:
    enum class Text { kept, dropped };

    explicit Document(Text text) : m_text(text) {}

    // A part joined to the previous ones by a blank line.
    void addPart(const QString &part)
    {
        addPart(part, graphemeCount(part));
        m_endsWithReturn = part.endsWith(QLatin1Char('\r'));
    }
    // Items joined by line breaks below a "## heading" line; nothing without items.
    void addSection(QLatin1StringView heading, const QStringList &items, qsizetype itemGraphemes)
    {
        if (items.isEmpty())
            return;
        // A line break never joins the characters around it into one, so the counts of the
        // lines add up; no item ends with a carriage return (bodies are trimmed).
        const qsizetype graphemes = 3 + heading.size() + 1 + itemGraphemes + items.size() - 1;
        if (m_text == Text::dropped) {
            addPart({}, graphemes);
            return;
        }
        addPart(QStringLiteral("## ") + heading + QLatin1Char('\n') + items.join(QLatin1Char('\n')), graphemes);
    }
    bool keepsText() const { return m_text == Text::kept; }

    QString markdown() const { return m_parts.join(QStringLiteral("\n\n")); }
    qint64 estimatedTokens() const { return (m_graphemes + 3) / 4; }

private:
    void addPart(const QString &part, qsizetype graphemes)
    {
        // A carriage return before the blank line's first line feed makes one character
        // with it.
        if (m_partCount > 0)
            m_graphemes += m_endsWithReturn ? 1 : 2;
        m_graphemes += graphemes;
        m_endsWithReturn = false;
        ++m_partCount;
        if (m_text == Text::kept)
            m_parts.append(part);
    }

    Text m_text;
    QStringList m_parts;
    qsizetype m_partCount = 0;
    qsizetype m_graphemes = 0;
    bool m_endsWithReturn = false;
};

// Fills `document` with the project's memories within the budget. `nodes` are the
// project's unarchived memories; a focus is given as the ids of the memories it matched.
KelvoContext::Result fill(Document &document, const KelvoProject &project, const QList<KelvoNode> &nodes,
                          const QSet<QString> &focusIds, const QList<KelvoSession> &sessions, qint64 budget)
{
    QList<KelvoNode> candidates = nodes;
    candidates.removeIf([](const KelvoNode &node) {
        return node.reliability == Reliability::Outdated
               || (node.kind == NodeKind::Task && node.taskStatus == TaskStatus::Done);
    });

    const QString head = header(project);
    qint64 remaining = budget - KelvoContext::estimateTokens(head);
    document.addPart(head);
    KelvoContext::Result result;

    for (const auto &[kind, heading] : sections) {
        QList<KelvoNode> ofKind;
        for (const KelvoNode &node : std::as_const(candidates)) {
            if (node.kind == kind)
                ofKind.append(node);
        }
        const auto key = [&](const KelvoNode &node) {
            return std::tuple(focusIds.contains(node.id) ? 0 : 1, reliabilityRank(node.reliability),
                              -node.updatedAt.toMSecsSinceEpoch());
        };
        std::stable_sort(ofKind.begin(), ofKind.end(),
                         [&](const KelvoNode &a, const KelvoNode &b) { return key(a) < key(b); });

        QStringList kept;
        qsizetype keptGraphemes = 0;
        for (const KelvoNode &node : std::as_const(ofKind)) {
            const QString item = KelvoContext::render(node);
            const qsizetype graphemes = graphemeCount(item);
            const qint64 cost = (graphemes + 3) / 4;
            // A later, shorter item may still fit after a long one is left out.
            if (cost <= remaining) {
                kept.append(document.keepsText() ? item : QString());
                keptGraphemes += graphemes;
                remaining -= cost;
                ++result.includedNodes;
            } else {
                ++result.omittedNodes;
            }
        }
        document.addSection(QLatin1StringView(heading), kept, keptGraphemes);
    }

    if (!sessions.isEmpty()) {
        const QString block = sessionsBlock(sessions);
        if (KelvoContext::estimateTokens(block) <= remaining)
            document.addPart(block);
    }

    if (result.omittedNodes > 0) {
        document.addPart(QStringLiteral("_%1 more item(s) left out to stay within the context budget. "
                                        "Use kelvo_search to find them._")
                             .arg(result.omittedNodes));
    }
    return result;
}

} // namespace

KelvoContext::Result KelvoContext::build(const KelvoStore &store, const KelvoProject &project,
                                         const std::optional<QString> &focus,
                                         const std::optional<qint64> &maxTokens)
{
    const qint64 budget = maxTokens ? *maxTokens : store.contextBudget();
    const QList<KelvoNode> nodes = store.nodes(project.id);
    QSet<QString> focusIds;
    if (focus) {
        for (const KelvoNode &hit : store.search(*focus, project.id, focusSearchLimit))
            focusIds.insert(hit.id);
    }
    Document document(Document::Text::kept);
    Result result = fill(document, project, nodes, focusIds, store.sessions(project.id, recentSessionCount), budget);
    result.markdown = document.markdown();
    result.estimatedTokens = estimateTokens(result.markdown);
    return result;
}

qint64 KelvoContext::estimatedTokens(const KelvoStore &store, const KelvoProject &project,
                                     const QList<KelvoNode> &nodes, qint64 maxTokens)
{
    Document document(Document::Text::dropped);
    fill(document, project, nodes, {}, store.sessions(project.id, recentSessionCount), maxTokens);
    return document.estimatedTokens();
}
