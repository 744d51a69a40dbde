#include "KnowledgeGraph/GraphSearch.h"

#include <gtest/gtest.h>

namespace {

GraphNode node(const char *id, const char *label, GraphNodeType type = GraphNodeType::Memory, double val = 3)
{
    return {QString::fromUtf8(id), QString::fromUtf8(label), type, QStringLiteral("p"), std::nullopt, val};
}

const QList<GraphNode> nodes {
    node("cart-notes", "Notes on the shopping cart"),
    node("cart", "Cart"),
    node("carton", "Cartons in store"),
    node("shop", "Shop", GraphNodeType::Project, 14),
    node("shopping", "Shopping list"),
    node("workshop", "Workshop plans"),
    node("agent", "claude-code", GraphNodeType::Agent, 8),
    node("code-a", "Code review notes"),
    node("code-b", "Code", GraphNodeType::File, 1.5),
    node("code-c", "Code", GraphNodeType::Module, 6),
};

bool everyNode(const GraphNode &)
{
    return true;
}

struct Case
{
    const char *query;
    const char *best; // null: no match
    int count;
};

class GraphSearchBest : public ::testing::TestWithParam<Case>
{
};

TEST_P(GraphSearchBest, PicksTheClosestLabelThenTheLargestNode)
{
    const GraphSearch::Result found = GraphSearch::find(nodes, QString::fromUtf8(GetParam().query), everyNode);
    EXPECT_EQ(found.count, GetParam().count);
    if (GetParam().best)
        EXPECT_EQ(found.best, QString::fromUtf8(GetParam().best));
    else
        EXPECT_EQ(found.best, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphSearchBest,
    ::testing::Values(Case {"cart", "cart", 3},          // the label itself, whatever the case
                      Case {"  CART ", "cart", 3},       // trimmed, as the graph page trims it
                      Case {"car", "cart", 3},           // both start with it: the shorter label
                      Case {"shop", "shop", 4},          // the label itself before longer ones
                      Case {"shopp", "shopping", 2},     // starting with it before a word inside
                      Case {"code", "code-c", 4},        // equal labels: the larger node
                      Case {"review", "code-a", 1},      // a word inside
                      Case {"orks", "workshop", 1},      // anywhere inside
                      Case {"kitchen", nullptr, 0}, Case {"   ", nullptr, 0}));

TEST(GraphSearch, OnlyNodesShownCount)
{
    const GraphSearch::Result found = GraphSearch::find(nodes, QStringLiteral("code"), [](const GraphNode &node) {
        return node.type != GraphNodeType::Module;
    });
    EXPECT_EQ(found.count, 3);
    EXPECT_EQ(found.best, QStringLiteral("code-b"));
}

} // namespace
