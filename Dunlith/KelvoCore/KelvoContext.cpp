#include "KelvoCore/KelvoContext.h"

#include "Base/Graphemes.h"
#include "KelvoCore/ContextCandidate.h"
#include "KelvoCore/ContextDocument.h"
#include "KelvoCore/KelvoStore.h"
#include "KelvoCore/NodeCandidates.h"
#include "KelvoCore/StoredCandidates.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <vector>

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

// Every item holds at least its twelve characters of markup ("- **", "**", " `id:", "`"),
// none of which joins another into one character, whatever stands between them.
constexpr qint64 smallestItemTokens = (12 + 3) / 4;

int sectionIndex(NodeKind kind)
{
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [kind](const auto &section) { return section.first == kind; });
    return int(found - sections.begin());
}

int reliabilityRank(Reliability reliability)
{
    switch (reliability) {
    case Reliability::Verified: return 0;
    case Reliability::NeedsReview: return 1;
    case Reliability::Inferred: return 2;
    default: return 3;
    }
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

constexpr size_t groupCount = sections.size() * 2 * 4;

// Section, then focus hits first, then the more reliable.
size_t groupOf(const ContextCandidate &candidate)
{
    return size_t((sectionIndex(candidate.kind) * 2 + (candidate.focus ? 0 : 1)) * 4
                  + reliabilityRank(candidate.reliability));
}

// The candidates in document order: by group, then the most recently updated first;
// candidates equal in both keep the store's order. Given newest first, as the store lists
// them, a stable distribution into the groups is that order.
std::vector<const ContextCandidate *> documentOrder(const std::vector<ContextCandidate> &candidates)
{
    std::vector<const ContextCandidate *> newestFirst;
    newestFirst.reserve(candidates.size());
    for (const ContextCandidate &candidate : candidates)
        newestFirst.push_back(&candidate);
    const auto newer = [](const ContextCandidate *a, const ContextCandidate *b) {
        return a->updatedMsecs > b->updatedMsecs;
    };
    if (!std::is_sorted(newestFirst.begin(), newestFirst.end(), newer))
        std::stable_sort(newestFirst.begin(), newestFirst.end(), newer);

    std::array<size_t, groupCount + 1> next {};
    for (const ContextCandidate *candidate : newestFirst)
        ++next[groupOf(*candidate) + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<const ContextCandidate *> order(candidates.size());
    for (const ContextCandidate *candidate : newestFirst)
        order[next[groupOf(*candidate)]++] = candidate;
    return order;
}

// The candidates kept for each section, and their characters.
struct Kept
{
    std::array<std::vector<const ContextCandidate *>, sections.size()> items {};
    std::array<qsizetype, sections.size()> graphemes {};
};

// Walks the candidates in document order and keeps each whose estimate is not above what
// remains of the budget: a later, shorter item may still fit after a long one is left out.
Kept choose(const ContextSource &source, qint64 &remaining, KelvoContext::Result &result)
{
    Kept kept;
    for (const ContextCandidate *candidate : documentOrder(source.candidates())) {
        // Once no item can fit, the rest are left out without being weighed.
        if (remaining < smallestItemTokens) {
            ++result.omittedNodes;
            continue;
        }
        const qsizetype graphemes = source.graphemes(*candidate);
        const qint64 cost = (graphemes + 3) / 4;
        if (cost > remaining) {
            ++result.omittedNodes;
            continue;
        }
        const size_t section = size_t(sectionIndex(candidate->kind));
        kept.items[section].push_back(candidate);
        kept.graphemes[section] += graphemes;
        remaining -= cost;
        ++result.includedNodes;
    }
    return kept;
}

// Fills `document` with the project's memories within the budget.
KelvoContext::Result fill(ContextDocument &document, const KelvoProject &project, const ContextSource &source,
                          const QList<KelvoSession> &sessions, qint64 budget)
{
    const QString head = header(project);
    qint64 remaining = budget - KelvoContext::estimateTokens(head);
    document.addPart(head);
    KelvoContext::Result result;
    const Kept kept = choose(source, remaining, result);
    // Written in one go, only when the text is kept.
    std::vector<const ContextCandidate *> written;
    for (const auto &items : kept.items)
        written.insert(written.end(), items.begin(), items.end());
    const QStringList items =
        document.keepsText() ? source.render(written) : QStringList(qsizetype(written.size()), QString());
    qsizetype first = 0;
    for (size_t section = 0; section < sections.size(); ++section) {
        const qsizetype count = qsizetype(kept.items[section].size());
        document.addSection(QLatin1StringView(sections[section].second), items.mid(first, count),
                            kept.graphemes[section]);
        first += count;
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

qint64 KelvoContext::estimateTokens(const QString &text)
{
    return (graphemeCount(text) + 3) / 4;
}

QString KelvoContext::render(const KelvoNode &node)
{
    return NodeCandidates::itemOf(node).render();
}

KelvoContext::Result KelvoContext::build(const KelvoStore &store, const KelvoProject &project,
                                         const std::optional<QString> &focus,
                                         const std::optional<qint64> &maxTokens)
{
    // One view of the database: the texts written are those that were weighed.
    return store.reading([&] {
        const qint64 budget = maxTokens ? *maxTokens : store.contextBudget();
        QSet<QByteArray> focusIds;
        if (focus) {
            for (const KelvoNode &hit : store.search(*focus, project.id, focusSearchLimit))
                focusIds.insert(hit.id.toUtf8());
        }
        const StoredCandidates source(store, project.id, focusIds);
        ContextDocument document(ContextDocument::Text::kept);
        Result result = fill(document, project, source, store.sessions(project.id, recentSessionCount), budget);
        result.markdown = document.markdown();
        result.estimatedTokens = document.estimatedTokens();
        return result;
    });
}

qint64 KelvoContext::estimatedTokens(const KelvoStore &store, const KelvoProject &project,
                                     const QList<KelvoNode> &nodes, qint64 maxTokens)
{
    ContextDocument document(ContextDocument::Text::dropped);
    fill(document, project, NodeCandidates(nodes), store.sessions(project.id, recentSessionCount), maxTokens);
    return document.estimatedTokens();
}
