/*
 * Loads a project's memory lists from the store and derives the workspace's selections from them.
 * load() fills the four lists through readOrEmpty, so one failure does not stop the rest; the
 * query methods then work on `nodes` alone and return copies, without reading the store again.
 */
#include "Projects/ProjectMemory.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcProjects, "ai.kelvo.projects")

template <typename Read>
auto readOrEmpty(const char *what, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const KelvoStoreError &error) {
        // Other exception types are not caught here and leave load().
        qCWarning(lcProjects) << "cannot read the project's" << what << ":" << error.what();
        return {};
    }
}

} // namespace

ProjectMemory ProjectMemory::load(const KelvoStore &store, const QString &projectId)
{
    ProjectMemory memory;
    memory.nodes = readOrEmpty("memories", [&] {
        return store.nodes(projectId);
    });
    memory.sessions = readOrEmpty("sessions", [&] { return store.sessions(projectId, sessionLimit); });
    memory.activity = readOrEmpty("activity", [&] { return store.activity(projectId, activityLimit); });
    memory.files = readOrEmpty("files", [&] { return store.knownFiles(projectId); });
    return memory;
}

QList<KelvoNode> ProjectMemory::nodesOf(std::initializer_list<NodeKind> kinds) const
{
    QList<KelvoNode> result;
    for (const KelvoNode &node : nodes) {
        if (std::find(kinds.begin(), kinds.end(), node.kind) != kinds.end())
            result.append(node);
    }
    return result;
}

QList<KelvoNode> ProjectMemory::nodesOf(const std::optional<NodeKind> &kind) const
{
    return kind ? nodesOf({*kind}) : nodes;
}

QList<KelvoNode> ProjectMemory::activeTasks(qsizetype limit) const
{
    QList<KelvoNode> tasks = nodesOf({NodeKind::Task});
    // A task without status differs from Done, so it stays.
    tasks.removeIf([](const KelvoNode &task) { return task.taskStatus == TaskStatus::Done; });
    // The comparison separates only tasks in progress from the rest, and the stable sort keeps the
    // order inside both groups: open A, in progress B, open C become B, A, C.
    std::stable_sort(tasks.begin(), tasks.end(), [](const KelvoNode &a, const KelvoNode &b) {
        return a.taskStatus == TaskStatus::InProgress && b.taskStatus != TaskStatus::InProgress;
    });
    // Cut after sorting, so the limit drops tasks from the end and not those in progress first.
    return tasks.mid(0, limit);
}

QList<KelvoNode> ProjectMemory::importantKnowledge() const
{
    QList<KelvoNode> result = nodesOf({NodeKind::Decision, NodeKind::Feature, NodeKind::Issue});
    result.removeIf([](const KelvoNode &node) { return node.reliability != Reliability::Verified; });
    return result;
}

QList<KelvoNode> ProjectMemory::tasksWith(TaskStatus status) const
{
    QList<KelvoNode> result = nodesOf({NodeKind::Task});
    // A missing status is read as Open before comparing, so such a task appears under Open and no
    // other status.
    result.removeIf([status](const KelvoNode &task) { return task.taskStatus.value_or(TaskStatus::Open) != status; });
    return result;
}
