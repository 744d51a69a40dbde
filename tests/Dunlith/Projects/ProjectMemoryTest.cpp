#include "Projects/ProjectMemory.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

TEST(ProjectMemory, HoldsTheNewestSessionsAndActivityAndNoArchivedMemory)
{
    KelvoTest::TestHome home;
    qint64 clock = 1000;
    KelvoStore store(home.path() + QStringLiteral("/kelvo.sqlite"), [&] { return at(clock); });
    const QString id = store.setupProject(QStringLiteral("Atlas"), std::nullopt, {}).project.id;
    const QString other = store.setupProject(QStringLiteral("Other"), std::nullopt, {}).project.id;

    for (int i = 0; i < 60; ++i) {
        store.logSession(id, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("s%1").arg(i), {}, {},
                         at(2000 + i));
    }
    store.logSession(other, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("elsewhere"), {}, {},
                     at(9000));
    for (int i = 0; i < 40; ++i) {
        clock = 3000 + i / 2; // two rows per instant: the later written comes first
        store.logActivity(id, std::nullopt, QStringLiteral("note"), QStringLiteral("a%1").arg(i));
    }
    const KelvoNode kept = store.remember(std::nullopt, id, NodeKind::Note, QStringLiteral("Kept"), {},
                                          Reliability::Verified, std::nullopt, QStringLiteral("test"));
    const KelvoNode archived = store.remember(std::nullopt, id, NodeKind::Note, QStringLiteral("Gone"), {},
                                              Reliability::Verified, std::nullopt, QStringLiteral("test"));
    store.setArchived(archived.id, true);

    const ProjectMemory memory = ProjectMemory::load(store, id);
    ASSERT_EQ(memory.sessions.size(), 50);
    EXPECT_EQ(memory.sessions.first().summary, QStringLiteral("s59"));
    EXPECT_EQ(memory.sessions.last().summary, QStringLiteral("s10"));
    ASSERT_GE(memory.activity.size(), 30);
    ASSERT_EQ(memory.activity.size(), 30);
    // The two memories were written after the 40 notes, so they lead; then the newest notes.
    QStringList messages;
    for (const KelvoActivity &row : memory.activity)
        messages.append(row.message);
    EXPECT_EQ(messages.mid(2, 3), (QStringList {"a39", "a38", "a37"}));
    ASSERT_EQ(memory.nodes.size(), 1);
    EXPECT_EQ(memory.nodes.first().id, kept.id);
}

namespace {

KelvoNode node(const QString &title, NodeKind kind, Reliability reliability = Reliability::Verified,
               const std::optional<TaskStatus> &status = std::nullopt)
{
    KelvoNode n;
    n.id = title;
    n.title = title;
    n.kind = kind;
    n.reliability = reliability;
    n.taskStatus = status;
    return n;
}

QStringList titlesOf(const QList<KelvoNode> &nodes)
{
    QStringList titles;
    for (const KelvoNode &n : nodes)
        titles.append(n.title);
    return titles;
}

} // namespace

TEST(ProjectMemory, ActiveTasksPutWorkInProgressFirstAndKeepTheNewestFive)
{
    ProjectMemory memory;
    // Newest first, as the store gives them.
    memory.nodes = {
        node(QStringLiteral("open 1"), NodeKind::Task, Reliability::Verified, TaskStatus::Open),
        node(QStringLiteral("note"), NodeKind::Note),
        node(QStringLiteral("no status"), NodeKind::Task),
        node(QStringLiteral("done"), NodeKind::Task, Reliability::Verified, TaskStatus::Done),
        node(QStringLiteral("open 2"), NodeKind::Task, Reliability::Verified, TaskStatus::Open),
        node(QStringLiteral("working"), NodeKind::Task, Reliability::Verified, TaskStatus::InProgress),
        node(QStringLiteral("open 3"), NodeKind::Task, Reliability::Verified, TaskStatus::Open),
        node(QStringLiteral("open 4"), NodeKind::Task, Reliability::Verified, TaskStatus::Open),
        node(QStringLiteral("open 5"), NodeKind::Task, Reliability::Verified, TaskStatus::Open),
    };
    EXPECT_EQ(titlesOf(memory.activeTasks(5)),
              (QStringList {"working", "open 1", "no status", "open 2", "open 3"}));
    EXPECT_EQ(titlesOf(memory.tasksWith(TaskStatus::Open)),
              (QStringList {"open 1", "no status", "open 2", "open 3", "open 4", "open 5"}));
    EXPECT_EQ(titlesOf(memory.tasksWith(TaskStatus::Done)), QStringList {"done"});
    EXPECT_EQ(titlesOf(memory.nodesOf(std::optional(NodeKind::Note))), QStringList {"note"});
    EXPECT_EQ(memory.nodesOf(std::optional<NodeKind>()).size(), memory.nodes.size());
}

TEST(ProjectMemory, ImportantKnowledgeIsVerifiedDecisionsFeaturesAndIssues)
{
    ProjectMemory memory;
    memory.nodes = {
        node(QStringLiteral("guessed decision"), NodeKind::Decision, Reliability::Inferred),
        node(QStringLiteral("issue"), NodeKind::Issue),
        node(QStringLiteral("feature"), NodeKind::Feature),
        node(QStringLiteral("stale feature"), NodeKind::Feature, Reliability::Outdated),
        node(QStringLiteral("note"), NodeKind::Note),
        node(QStringLiteral("decision"), NodeKind::Decision),
    };
    EXPECT_EQ(titlesOf(memory.importantKnowledge()), (QStringList {"issue", "feature", "decision"}));
}
