/*
 * Fills a store in a temporary home and checks the graph built from it. The fixture's helpers
 * write projects, memories and sessions and return their ids, from which the tests compose the
 * link lines they expect. Node and link lists are compared as text, in order where the builder
 * fixes the order and without order where the store decides it. The same build call serves the
 * graph of everything and, given an id, the graph of one project.
 */
#include "GraphStore.h"

#include "KnowledgeGraph/KnowledgeGraphBuilder.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const QString ai = QStringLiteral("claude-code");

class KnowledgeGraphBuilderTest : public GraphStore
{
protected:
    GraphPayload build(const std::optional<QString> &projectId = std::nullopt)
    {
        return KnowledgeGraphBuilder::build(store, projectId);
    }
    // The result points into the payload's own list, so the payload must outlive it: callers keep
    // the graph in a local variable. An id without a node gives nullptr.
    const GraphNode *nodeWithId(const GraphPayload &payload, const QString &id)
    {
        for (const GraphNode &node : payload.nodes) {
            if (node.id == id)
                return &node;
        }
        return nullptr;
    }
};

TEST_F(KnowledgeGraphBuilderTest, OneProjectReadsInBuildOrderWithSizesAndReliability)
{
    const QString shop = project(QStringLiteral("Shop"));
    // Cart is the one memory here written by the agent; the others take the helper's default
    // writer, the application. That is why a single "wrote" link is expected at the end.
    const QString cart = memory(shop, QStringLiteral("Cart"), NodeKind::Feature, ai, Reliability::Inferred);
    memory(shop, QStringLiteral("Checkout"), NodeKind::Module);
    memory(shop, QStringLiteral("Layers"), NodeKind::Architecture);
    // A memory of kind File becomes a file node whose id is made from project and title, the same
    // form as for a path named by a session.
    memory(shop, QStringLiteral("main.cpp"), NodeKind::File);
    const QString run = session(shop, ai, QStringLiteral("Added the cart"), {QStringLiteral("cart.cpp")});

    const GraphPayload graph = build();

    // The memories were written as feature, module, architecture, file, so this order comes from
    // the builder and not from the time of writing.
    EXPECT_THAT(nodeLines(graph), ElementsAre("project Shop", "memory Layers", "module Checkout", "feature Cart",
                                              "file cart.cpp", "file main.cpp", "session Added the cart",
                                              "agent claude-code"));
    // The builder's links in build order, then the stored links (in the store's order), then
    // the writers' links.
    const QStringList links = linkLines(graph);
    // Five links of the builder, three stored ones and one writer's link make nine. The test stops
    // here on another count, because the index 8 below would be out of range.
    ASSERT_EQ(links.size(), 9);
    EXPECT_THAT(links.mid(0, 5),
                ElementsAre(shop + " -contains-> file:" + shop + ":cart.cpp",
                            shop + " -contains-> file:" + shop + ":main.cpp", run + " -worked on-> " + shop,
                            run + " -changed-> file:" + shop + ":cart.cpp", "agent:claude-code -ran-> " + run));
    // The ids of Layers and Checkout were not kept when they were written, so they are taken from
    // places 1 and 2 of the node order checked above.
    EXPECT_THAT(links.mid(5, 3), ::testing::UnorderedElementsAre(shop + " -contains-> " + graph.nodes.at(1).id,
                                                                 shop + " -contains-> " + graph.nodes.at(2).id,
                                                                 shop + " -contains-> " + cart));
    EXPECT_EQ(links.at(8), "agent:claude-code -wrote-> " + cart);

    // In node order: project 14, memory 3, module 6, feature 5, two files 1.5 each, session 3,
    // agent 8.
    const QList<double> sizes {14, 3, 6, 5, 1.5, 1.5, 3, 8};
    for (qsizetype i = 0; i < graph.nodes.size(); ++i)
        EXPECT_EQ(graph.nodes.at(i).val, sizes.at(i)) << graph.nodes.at(i).label.toStdString();
    EXPECT_EQ(nodeWithId(graph, cart)->reliability, QStringLiteral("inferred"));
    EXPECT_EQ(nodeWithId(graph, cart)->projectId, shop);
    EXPECT_EQ(nodeWithId(graph, shop)->reliability, std::nullopt);
    EXPECT_EQ(nodeWithId(graph, QStringLiteral("agent:claude-code"))->projectId, std::nullopt);
}

TEST_F(KnowledgeGraphBuilderTest, UnknownProjectGivesTheEmptyGraphEvenWithStoredLinks)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString a = memory(shop, QStringLiteral("A"));
    // With a link in the store, a builder that copied stored links without checking their ends
    // would not return an empty graph.
    store.addEdge(a, shop, QStringLiteral("mentions"));

    EXPECT_EQ(build(QStringLiteral("no-such-project")), GraphPayload {});
}

TEST_F(KnowledgeGraphBuilderTest, ArchivedProjectsShowAndScopeWhileArchivedMemoriesNeverShow)
{
    const QString old = project(QStringLiteral("Old"));
    memory(old, QStringLiteral("Kept"));
    // Archiving hides the memory "Shelved" but not the project "Old", which is archived in the
    // next step and must still show, both in the whole graph and when asked for by id.
    store.setArchived(memory(old, QStringLiteral("Shelved")), true);
    store.updateProject(old, std::nullopt, std::nullopt, QStringLiteral("archived"));

    EXPECT_THAT(nodeLines(build()), ElementsAre("project Old", "memory Kept"));
    EXPECT_THAT(nodeLines(build(old)), ElementsAre("project Old", "memory Kept"));
}

TEST_F(KnowledgeGraphBuilderTest, OneProjectGraphDropsLinksToAnotherProject)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString blog = project(QStringLiteral("Blog"));
    const QString cart = memory(shop, QStringLiteral("Cart"));
    const QString post = memory(blog, QStringLiteral("Post"));
    // Both ends are nodes in the whole graph, so the link shows there. The graph of Shop has no
    // node for the post, and a link to it would dangle.
    store.addEdge(cart, post, QStringLiteral("relates"));

    const GraphPayload graph = build(shop);

    EXPECT_THAT(nodeLines(graph), ElementsAre("project Shop", "memory Cart"));
    EXPECT_THAT(linkLines(graph), ElementsAre(shop + " -contains-> " + cart));
    EXPECT_THAT(linkLines(build()), ::testing::Contains(cart + " -relates-> " + post));
}

TEST_F(KnowledgeGraphBuilderTest, OnePathInTwoProjectsIsTwoFileNodes)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString blog = project(QStringLiteral("Blog"));
    session(shop, ai, QStringLiteral("s1"), {QStringLiteral("README.md")});
    session(blog, ai, QStringLiteral("s2"), {QStringLiteral("README.md")});

    QStringList fileIds;
    // The loop binds to a member of the returned graph, which keeps the whole temporary graph
    // alive until the loop ends.
    for (const GraphNode &node : build().nodes) {
        if (node.type == GraphNodeType::File)
            fileIds.append(node.id);
    }
    // The project id is part of a file node's id; without it the two README.md files would fall
    // together into one node.
    EXPECT_THAT(fileIds, ::testing::UnorderedElementsAre("file:" + shop + ":README.md", "file:" + blog + ":README.md"));
}

TEST_F(KnowledgeGraphBuilderTest, TheApplicationItselfIsNoAgent)
{
    const QString shop = project(QStringLiteral("Shop"));
    // The first two rows are written by the application, which must get no agent node for a memory
    // or for a session.
    memory(shop, QStringLiteral("Ours"), NodeKind::Decision, QString(KelvoStore::writerIdentity));
    session(shop, QString(KelvoStore::writerIdentity), QStringLiteral("Scan"));
    // A module or task never earns its writer a "wrote" link.
    memory(shop, QStringLiteral("Theirs"), NodeKind::Module, ai);

    const GraphPayload graph = build();

    for (const GraphNode &node : graph.nodes)
        EXPECT_NE(node.type, GraphNodeType::Agent) << node.label.toStdString();
    EXPECT_TRUE(KnowledgeGraphBuilder::nonAgentSources().contains(QStringLiteral("kelvo-ai")));
}

TEST_F(KnowledgeGraphBuilderTest, OneAgentRunsSessionsInTwoProjects)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString blog = project(QStringLiteral("Blog"));
    const QString first = session(shop, ai, QStringLiteral("s1"));
    const QString second = session(blog, ai, QStringLiteral("s2"));

    const GraphPayload graph = build();

    // An agent's id names no project, so sessions in Shop and Blog share one node, with a "ran"
    // link to each session.
    EXPECT_EQ(std::count_if(graph.nodes.cbegin(), graph.nodes.cend(),
                            [](const GraphNode &node) { return node.type == GraphNodeType::Agent; }),
              1);
    const QStringList links = linkLines(graph);
    EXPECT_TRUE(links.contains("agent:claude-code -ran-> " + first));
    EXPECT_TRUE(links.contains("agent:claude-code -ran-> " + second));
}

TEST_F(KnowledgeGraphBuilderTest, StoredLinksAppearOnceBesideTheBuildersOwn)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString a = memory(shop, QStringLiteral("A"));
    const QString b = memory(shop, QStringLiteral("B"));
    store.addEdge(a, b, QStringLiteral("uses"));
    // The repeated call is deliberate: the same source, target and kind must still give one link.
    store.addEdge(a, b, QStringLiteral("uses"));
    session(shop, ai, QStringLiteral("s"), {QStringLiteral("x.cpp")});

    const QStringList links = linkLines(build());

    EXPECT_EQ(links.count(a + " -uses-> " + b), 1);
    // This link comes from the store and the one to x.cpp from the builder; neither may be added
    // by both.
    EXPECT_EQ(links.count(shop + " -contains-> " + a), 1);
    EXPECT_EQ(links.count(shop + " -contains-> file:" + shop + ":x.cpp"), 1);
}

TEST_F(KnowledgeGraphBuilderTest, EmptySessionSummaryIsAnEmptyLabel)
{
    const QString shop = project(QStringLiteral("Shop"));
    const QString quiet = session(shop, ai, QString());

    const GraphPayload graph = build();

    ASSERT_TRUE(nodeWithId(graph, quiet));
    // Qt compares a null and an empty QString as equal, so this holds for either.
    EXPECT_EQ(nodeWithId(graph, quiet)->label, QString());
    EXPECT_EQ(nodeWithId(graph, quiet)->type, GraphNodeType::Session);
}

} // namespace
