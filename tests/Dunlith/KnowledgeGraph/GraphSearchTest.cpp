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
    const char *ranked; // the matches' ids, best first, joined by commas
};

class GraphSearchRanking : public ::testing::TestWithParam<Case>
{
};

TEST_P(GraphSearchRanking, PutsTheClosestLabelsFirstThenTheLargestNodes)
{
    const GraphSearch::Result found = GraphSearch::find(nodes, QString::fromUtf8(GetParam().query), everyNode);
    const QStringList ranked = QString::fromUtf8(GetParam().ranked).split(QLatin1Char(','), Qt::SkipEmptyParts);
    EXPECT_EQ(found.ranked, ranked);
    EXPECT_EQ(found.count(), ranked.size());
    EXPECT_EQ(found.best(), ranked.isEmpty() ? std::nullopt : std::optional(ranked.constFirst()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphSearchRanking,
    ::testing::Values(Case {"cart", "cart,carton,cart-notes"},   // the label itself, whatever the case
                      Case {"  CART ", "cart,carton,cart-notes"}, // trimmed, as the graph page trims it
                      Case {"car", "cart,carton,cart-notes"},     // both start with it: the shorter label
                      Case {"shop", "shop,shopping,cart-notes,workshop"}, // the label, start, word, inside
                      Case {"shopp", "shopping,cart-notes"},      // starting with it before a word inside
                      Case {"code", "code-c,code-b,code-a,agent"}, // equal labels: the larger node
                      Case {"review", "code-a"},                  // a word inside
                      Case {"orks", "workshop"},                  // anywhere inside
                      Case {"kitchen", ""}, Case {"   ", ""}));

TEST(GraphSearch, OnlyNodesShownCount)
{
    const GraphSearch::Result found = GraphSearch::find(nodes, QStringLiteral("code"), [](const GraphNode &node) {
        return node.type != GraphNodeType::Module;
    });
    EXPECT_EQ(found.count(), 3);
    EXPECT_EQ(found.best(), QStringLiteral("code-b"));
}

// Return again and again walks the matches in their order and starts over after the last.
TEST(GraphSearch, TheMatchAfterOneGoesOnAndComesBackToTheFirst)
{
    const GraphSearch::Result found = GraphSearch::find(nodes, QStringLiteral("cart"), everyNode);
    const struct {
        std::optional<QString> from;
        int position;
        QString next;
    } steps[] = {{std::nullopt, 0, "cart"}, {"shop", 0, "cart"}, {"cart", 1, "carton"},
                 {"carton", 2, "cart-notes"}, {"cart-notes", 3, "cart"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.from.value_or(QStringLiteral("nothing")).toStdString());
        EXPECT_EQ(found.position(step.from), step.position);
        EXPECT_EQ(found.after(step.from), step.next);
    }
    EXPECT_EQ(GraphSearch::find(nodes, QStringLiteral("kitchen"), everyNode).after(QStringLiteral("cart")), std::nullopt);
}

} // namespace
