/*
 * Merges Claude Code sessions and memory sessions into one list, newest first. Every code session
 * becomes an item first and may take one memory session of its project from a shared pool; the
 * memory sessions nobody took then become items of their own. That order matters, as the second
 * pass relies on what the first marked as taken. The list is sorted last, on dates alone.
 */
#include "Activity/ActivityTimeline.h"

#include "Activity/CanonicalText.h"
#include "Usage/ProjectMatcher.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {
constexpr qint64 kAttachWindowMs = 600 * 1000;

// The memory sessions of each project, in input order, by the composed project id.
class MemorySessionPool
{
public:
    explicit MemorySessionPool(const QList<KelvoSession> &sessions)
        : m_sessions(sessions)
    {
        // Indexes are stored in input order, which makes take() prefer the earliest entry of the
        // caller's list.
        for (qsizetype i = 0; i < sessions.size(); ++i)
            m_byProject[CanonicalText::composed(sessions.at(i).projectId)].append(i);
    }

    // The first free session of the project that started within the window; it is taken.
    std::optional<KelvoSession> take(const QString &projectId, const QDateTime &from, const QDateTime &to)
    {
        const auto found = m_byProject.constFind(CanonicalText::composed(projectId));
        if (found == m_byProject.constEnd())
            return std::nullopt;
        for (const qsizetype index : *found) {
            const KelvoSession &session = m_sessions.at(index);
            // Both bounds are inclusive, and a session already taken is passed over, so a memory
            // session is attached to one code session at most.
            if (m_taken.contains(session.id) || session.startedAt < from || session.startedAt > to)
                continue;
            m_taken.insert(session.id);
            return session;
        }
        return std::nullopt;
    }

    bool isTaken(const KelvoSession &session) const { return m_taken.contains(session.id); }

private:
    // Held by reference: the list must outlive the pool and stay unchanged, since the stored
    // indexes point into it.
    const QList<KelvoSession> &m_sessions;
    QHash<QString, QList<qsizetype>> m_byProject;
    QSet<QString> m_taken;
};

// The project of each working folder, looked up once per folder.
class FolderProjects
{
public:
    explicit FolderProjects(const QList<KelvoProject> &projects)
        : m_projects(projects)
    {
    }

    std::optional<KelvoProject> of(const QString &folder)
    {
        auto found = m_found.constFind(folder);
        // A folder without a project is remembered too, as an empty optional, so the matcher is
        // not run again for it.
        if (found == m_found.constEnd())
            found = m_found.insert(folder, ProjectMatcher::project(folder, m_projects));
        return *found;
    }

private:
    const QList<KelvoProject> &m_projects;
    QHash<QString, std::optional<KelvoProject>> m_found;
};

TimelineItem codeItem(const CodeSession &session, FolderProjects &projects, MemorySessionPool &pool)
{
    TimelineItem item;
    item.id = QStringLiteral("code-") + session.id();
    item.code = session;
    item.project = projects.of(session.cwd);
    if (item.project) {
        // The window reaches 600 s beyond both ends: a code session from 10:00 to 11:00 can take a
        // memory session that started between 09:50 and 11:10. Without a project there is nothing
        // to search by, and the item stays without a memory session.
        item.kelvo = pool.take(item.project->id, session.start.addMSecs(-kAttachWindowMs),
                               session.end.addMSecs(kAttachWindowMs));
    }
    item.date = session.end;
    item.provider = ActivityTimeline::claudeCode();
    item.account = session.account;
    item.folder = session.cwd;
    return item;
}

// The first project of each composed id.
QHash<QString, qsizetype> projectsById(const QList<KelvoProject> &projects)
{
    QHash<QString, qsizetype> index;
    // Walking backwards lets the earlier project overwrite a later one with the same composed id,
    // so the first in the list wins.
    for (qsizetype i = projects.size() - 1; i >= 0; --i)
        index.insert(CanonicalText::composed(projects.at(i).id), i);
    return index;
}

TimelineItem memoryItem(const KelvoSession &session, const QList<KelvoProject> &projects,
                        const QHash<QString, qsizetype> &byId)
{
    TimelineItem item;
    item.id = QStringLiteral("kelvo-") + session.id;
    item.kelvo = session;
    const auto project = byId.constFind(CanonicalText::composed(session.projectId));
    // A session whose project is not in the list stays without one, and the filter then counts it
    // among the other folders.
    if (project != byId.constEnd())
        item.project = projects.at(*project);
    // A session with no recorded end is dated by its start.
    item.date = session.endedAt.value_or(session.startedAt);
    item.provider = ActivityTimeline::provider(session.client);
    item.account = session.account.value_or(QCoreApplication::translate("ActivityTimeline", "Not recorded"));
    item.folder = item.project ? item.project->rootPath.value_or(QString()) : QString();
    return item;
}
// A stable sort by date, newest first, that moves the large items as little as possible:
// the order is worked out on the dates alone, then applied in place cycle by cycle.
void sortNewestFirst(QList<TimelineItem> &items)
{
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        order.emplace_back(items.at(i).date.toMSecsSinceEpoch(), i);
    // Equal dates keep their input order, so code sessions stay ahead of memory sessions of the
    // same millisecond.
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<bool> placed(order.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        // Skips items already in place and positions filled by an earlier cycle; walking such a
        // cycle again would move its items out of order.
        if (placed[start] || std::size_t(order[start].second) == start)
            continue;
        // Position `at` takes the item from order[at]; follow the cycle from `start`.
        TimelineItem held = std::move(items[qsizetype(start)]);
        std::size_t at = start;
        // Dates 5, 9, 7 give the source order 1, 2, 0. From position 0, item 5 is held, 9 moves to
        // position 0 and 7 to position 1; position 2 would take from the start, so the loop ends
        // and the held item goes there, giving 9, 7, 5.
        while (std::size_t(order[at].second) != start) {
            const std::size_t from = std::size_t(order[at].second);
            items[qsizetype(at)] = std::move(items[qsizetype(from)]);
            placed[at] = true;
            at = from;
        }
        items[qsizetype(at)] = std::move(held);
        placed[at] = true;
    }
}
} // namespace

QList<TimelineItem> ActivityTimeline::build(const QList<CodeSession> &sessions,
                                            const QList<KelvoSession> &kelvoSessions,
                                            const QList<KelvoProject> &projects)
{
    QList<TimelineItem> items;
    items.reserve(sessions.size() + kelvoSessions.size());
    MemorySessionPool pool(kelvoSessions);
    FolderProjects folders(projects);
    for (const CodeSession &session : sessions)
        items.append(codeItem(session, folders, pool));
    const QHash<QString, qsizetype> byId = projectsById(projects);
    for (const KelvoSession &session : kelvoSessions) {
        if (!pool.isTaken(session))
            items.append(memoryItem(session, projects, byId));
    }
    sortNewestFirst(items);
    return items;
}

QString ActivityTimeline::provider(const QString &client)
{
    const QString lowered = CanonicalText::composed(client.toLower());
    // "code" is tested first because a name such as "claude-code" also holds "claude" and would
    // otherwise be shown as Claude Desktop.
    if (lowered.contains(QStringLiteral("code")))
        return claudeCode();
    if (lowered.contains(QStringLiteral("claude")) || lowered.contains(QStringLiteral("desktop")))
        return QStringLiteral("Claude Desktop");
    return client;
}
