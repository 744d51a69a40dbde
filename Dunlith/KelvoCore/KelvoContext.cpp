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

KelvoContext::Result KelvoContext::build(const KelvoStore &store, const KelvoProject &project,
                                         const std::optional<QString> &focus,
                                         const std::optional<qint64> &maxTokens)
{
    const qint64 budget = maxTokens ? *maxTokens : store.contextBudget();

    QList<KelvoNode> candidates = store.nodes(project.id);
    candidates.removeIf([](const KelvoNode &node) {
        return node.reliability == Reliability::Outdated
               || (node.kind == NodeKind::Task && node.taskStatus == TaskStatus::Done);
    });

    QSet<QString> focusIds;
    if (focus) {
        for (const KelvoNode &hit : store.search(*focus, project.id, focusSearchLimit))
            focusIds.insert(hit.id);
    }

    const QString head = header(project);
    qint64 remaining = budget - estimateTokens(head);
    QStringList parts {head};
    Result result;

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
        for (const KelvoNode &node : std::as_const(ofKind)) {
            const QString item = render(node);
            const qint64 cost = estimateTokens(item);
            // A later, shorter item may still fit after a long one is left out.
            if (cost <= remaining) {
                kept.append(item);
                remaining -= cost;
                ++result.includedNodes;
            } else {
                ++result.omittedNodes;
            }
        }
        if (!kept.isEmpty())
            parts.append(QStringLiteral("## ") + QLatin1StringView(heading) + QLatin1Char('\n') + kept.join(QLatin1Char('\n')));
    }

    const QList<KelvoSession> sessions = store.sessions(project.id, recentSessionCount);
    if (!sessions.isEmpty()) {
        const QString block = sessionsBlock(sessions);
        if (estimateTokens(block) <= remaining)
            parts.append(block);
    }

    if (result.omittedNodes > 0) {
        parts.append(QStringLiteral("_%1 more item(s) left out to stay within the context budget. "
                                    "Use kelvo_search to find them._")
                         .arg(result.omittedNodes));
    }

    result.markdown = parts.join(QStringLiteral("\n\n"));
    result.estimatedTokens = estimateTokens(result.markdown);
    return result;
}
