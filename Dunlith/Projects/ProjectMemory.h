#pragma once

#include "KelvoCore/KelvoStore.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

// What a project's workspace shows of the memory, read in one go: the project's memories
// that are not archived (most recently updated first), its 50 newest sessions, its 30
// newest activity rows and the files it touched.
struct ProjectMemory
{
    static constexpr int sessionLimit = 50;
    static constexpr int activityLimit = 30;

    QList<KelvoNode> nodes {};
    QList<KelvoSession> sessions {};
    QList<KelvoActivity> activity {};
    QList<KelvoStore::KnownFile> files {};

    // Each list that cannot be read is left empty; the others are still read.
    static ProjectMemory load(const KelvoStore &store, const QString &projectId);

    bool operator==(const ProjectMemory &) const = default;

    // The memories of these kinds, in the order of `nodes`.
    QList<KelvoNode> nodesOf(std::initializer_list<NodeKind> kinds) const;
    // The memories of one kind, or all of them without a kind.
    QList<KelvoNode> nodesOf(const std::optional<NodeKind> &kind) const;
    // Tasks that are not done (a task without status counts as open): those in progress
    // first, otherwise in the order of `nodes`; at most `limit`.
    QList<KelvoNode> activeTasks(qsizetype limit) const;
    // Verified decisions, features and issues.
    QList<KelvoNode> importantKnowledge() const;
    // The tasks of one status; a task without status belongs to the open ones.
    QList<KelvoNode> tasksWith(TaskStatus status) const;
};
