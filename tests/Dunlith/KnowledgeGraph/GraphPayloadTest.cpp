/*
 * Checks the JSON form of a graph payload and the lookup of a node's neighbours. A small
 * three-node graph is compared with the exact text it must give and then read back, which holds
 * writer and reader to one format. Decoding is also fed broken inputs, each of which must give no
 * payload. The lookup runs on a payload built by hand, with a repeated id, a self link and a link
 * to a missing node.
 */
#include "GraphStore.h"

#include <gmock/gmock.h>

namespace {

// The project has no reliability, the feature has both optional fields and the agent has neither.
// The feature's label holds quotes and a line break, so writing it needs escapes.
GraphPayload threeNodes()
{
    return {{{QStringLiteral("p1"), QStringLiteral("Shop"), GraphNodeType::Project, QStringLiteral("p1"),
              std::nullopt, 14},
             {QStringLiteral("m1"), QStringLiteral("Say \"hi\"\n"), GraphNodeType::Feature, QStringLiteral("p1"),
              QStringLiteral("needs_review"), 5},
             {QStringLiteral("agent:claude"), QStringLiteral("claude"), GraphNodeType::Agent, std::nullopt,
              std::nullopt, 1.5}},
            {{QStringLiteral("p1"), QStringLiteral("m1"), QStringLiteral("contains")}}};
}

TEST(GraphPayload, WritesCompactJsonNodesFirstLeavingAbsentFieldsOut)
{
    // These are raw strings: \" and \n stand for the two characters of the JSON escape. The
    // compare is exact, so key order counts too, and 14 must come out without a decimal point.
    EXPECT_EQ(threeNodes().toJson(),
              R"({"nodes":[{"id":"p1","label":"Shop","type":"project","projectId":"p1","val":14},)"
              R"({"id":"m1","label":"Say \"hi\"\n","type":"feature","projectId":"p1","reliability":"needs_review","val":5},)"
              R"({"id":"agent:claude","label":"claude","type":"agent","val":1.5}],)"
              R"("links":[{"source":"p1","target":"m1","kind":"contains"}]})");
}

TEST(GraphPayload, WritesTextOutsideAsciiAsUtf8)
{
    const GraphPayload payload {{{QStringLiteral("n1"), QString::fromUtf8("Caf\u00e9\u2028\U0001F600 \"q\" \u00e9t\u00e9"),
                                  GraphNodeType::Memory, std::nullopt, std::nullopt, 3}},
                                {}};
    EXPECT_EQ(payload.toJson(),
              QByteArray("{\"nodes\":[{\"id\":\"n1\",\"label\":\"Caf\xc3\xa9\\u2028\xf0\x9f\x98\x80 \\\"q\\\" "
                         "\xc3\xa9t\xc3\xa9\",\"type\":\"memory\",\"val\":3}],\"links\":[]}"));
    EXPECT_EQ(GraphPayload::fromJson(payload.toJson()), payload);
}

TEST(GraphPayload, ReadsBackWhatItWrites)
{
    EXPECT_EQ(GraphPayload::fromJson(threeNodes().toJson()), threeNodes());
    // The empty graph must come back as a value; std::nullopt would mean that decoding failed.
    EXPECT_EQ(GraphPayload::fromJson(GraphPayload {}.toJson()), GraphPayload {});
}

TEST(GraphPayload, DecodingFailsOnAMissingOrWrongField)
{
    const struct
    {
        const char *name;
        const char *json;
    } cases[] = {
        {"not JSON", "{nodes"},
        {"an array", "[]"},
        {"no links", R"({"nodes":[]})"},
        {"node without id", R"({"nodes":[{"label":"a","type":"file","val":1}],"links":[]})"},
        {"node without label", R"({"nodes":[{"id":"a","type":"file","val":1}],"links":[]})"},
        {"node without type", R"({"nodes":[{"id":"a","label":"a","val":1}],"links":[]})"},
        {"unknown type", R"({"nodes":[{"id":"a","label":"a","type":"planet","val":1}],"links":[]})"},
        {"node without val", R"({"nodes":[{"id":"a","label":"a","type":"file"}],"links":[]})"},
        {"val as text", R"({"nodes":[{"id":"a","label":"a","type":"file","val":"1"}],"links":[]})"},
        {"link without kind", R"({"nodes":[],"links":[{"source":"a","target":"b"}]})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GraphPayload::fromJson(c.json), std::nullopt) << c.name;

    // A null in an optional field reads like a missing key, here projectId; reliability is left
    // out altogether.
    const auto lenient = GraphPayload::fromJson(
        R"({"nodes":[{"id":"a","label":"a","type":"file","val":1,"projectId":null}],"links":[]})");
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->nodes.first().projectId, std::nullopt);
}

TEST(GraphPayload, NeighboursFollowLinkOrderOneEntryPerLink)
{
    const auto node = [](const char *id) {
        return GraphNode {QString::fromLatin1(id), QString::fromLatin1(id), GraphNodeType::Memory, {}, {}, 3};
    };
    // Six links give four entries. The self link counts once, although both its ends match and two
    // nodes have the id "a"; "ghost" has no node to return, and the last link does not touch "a".
    const GraphPayload payload {{node("a"), node("b"), node("c"), node("a")},
                                {{"b", "a", "uses"},
                                 {"a", "c", "contains"},
                                 {"a", "b", "mentions"},
                                 {"a", "a", "self"},
                                 {"a", "ghost", "dangling"},
                                 {"b", "c", "elsewhere"}}};

    QStringList found;
    for (const GraphPayload::Neighbor &neighbor : payload.neighbors(QStringLiteral("a")))
        found.append(neighbor.node.id + QLatin1Char(' ') + neighbor.kind);

    EXPECT_EQ(found, QStringList({"b uses", "c contains", "b mentions", "a self"}));
    EXPECT_TRUE(payload.neighbors(QStringLiteral("nobody")).isEmpty());
}

} // namespace
