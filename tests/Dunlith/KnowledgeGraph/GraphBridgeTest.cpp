/*
 * Checks the bridge between the application and the graph page in both directions without a web
 * view. Outgoing calls become script texts that wait until the page has reported "loaded" and a
 * sink is set, and then reach the sink in order. Incoming JSON messages become signals: ready is
 * emitted at once, whereas selected comes later from the event loop, so tests of it must let
 * events run.
 */
#include "KnowledgeGraph/GraphBridge.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using ::testing::ElementsAre;

namespace {

// Text that doesn't parse would turn into an empty object, and the bridge would ignore it as a
// message without a type.
QJsonValue message(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// A bridge whose scripts go into a list instead of a web view.
struct RecordedBridge
{
    GraphBridge bridge {QStringLiteral("fr")};
    QStringList sent;

    RecordedBridge()
    {
        // The sink holds a pointer to this object, so a RecordedBridge must stay where it was
        // made.
        bridge.setScriptSink([this](const QByteArray &script) { sent.append(QString::fromUtf8(script)); });
    }
    void load() { bridge.receive(message(R"({"type":"loaded"})")); }
};

TEST(GraphBridge, CallsWaitForLoadedThenRunInOrderAndLaterOnesAtOnce)
{
    RecordedBridge page;
    page.bridge.search(QStringLiteral("a"));
    page.bridge.resetView();
    EXPECT_TRUE(page.sent.isEmpty());
    // Looks at the queue itself, as an empty sent list alone would not tell waiting calls from
    // lost ones.
    EXPECT_EQ(page.bridge.pending().size(), 2);

    page.load();
    EXPECT_THAT(page.sent, ElementsAre("kelvoGraph.search(\"a\")", "kelvoGraph.resetView()"));
    EXPECT_TRUE(page.bridge.pending().isEmpty());

    page.bridge.reorganize();
    EXPECT_EQ(page.sent.last(), "kelvoGraph.reorganize()");

    // A second "loaded" (the page reloaded itself) finds nothing waiting and resends nothing.
    page.load();
    // Still the two queued calls and reorganize; a resend would make it more.
    EXPECT_EQ(page.sent.size(), 3);
}

TEST(GraphBridge, WithoutAViewScriptsKeepWaiting)
{
    RecordedBridge page;
    page.load();
    // An empty sink stands for a view that has gone. The page has already reported "loaded", so
    // this shows that both conditions are needed before a script leaves the queue.
    page.bridge.setScriptSink({});
    page.bridge.select(QStringLiteral("x"));
    EXPECT_EQ(page.bridge.pending(), QByteArrayList {"kelvoGraph.select(\"x\")"});
    EXPECT_TRUE(page.sent.isEmpty());
}

TEST(GraphBridge, ArgumentsAreJsonLiterals)
{
    RecordedBridge page;
    page.load();
    // Besides quotes, backslash and control characters this holds U+2028 and U+2029, which JSON
    // allows raw in a string but older JavaScript treats as line ends that break a literal.
    const QString awkward = QStringLiteral("say \"hi\" \\ back\nslash\r\t") + QChar(0x2028) + QChar(0x2029)
        + QStringLiteral("é") + QChar(0x01);
    page.bridge.search(awkward);
    page.bridge.select(std::nullopt);
    page.bridge.focusBranch(std::nullopt);
    page.bridge.focusBranch(QStringLiteral("n1"));
    page.bridge.setHiddenTypes({GraphNodeType::Agent, GraphNodeType::Project});
    page.bridge.setHiddenTypes({});

    ASSERT_EQ(page.sent.size(), 6);
    const QString search = page.sent.at(0);
    ASSERT_TRUE(search.startsWith("kelvoGraph.search(") && search.endsWith(")"));
    // Cuts out the argument: "kelvoGraph.search(" is 18 characters long, and the closing bracket
    // makes 19 to take off the length.
    const QString literal = search.mid(18, search.size() - 19);
    EXPECT_FALSE(literal.contains(QChar(0x2028)) || literal.contains(QLatin1Char('\n')));
    // The literal is wrapped in an array so that it can be parsed as a JSON document, then
    // compared with the original after decoding.
    const QJsonArray decoded = QJsonDocument::fromJson("[" + literal.toUtf8() + "]").array();
    EXPECT_EQ(decoded.at(0).toString(), awkward);
    EXPECT_EQ(page.sent.at(1), "kelvoGraph.select(null)");
    EXPECT_EQ(page.sent.at(2), "kelvoGraph.focusBranch(null)");
    EXPECT_EQ(page.sent.at(3), "kelvoGraph.focusBranch(\"n1\")");
    // Project is sent ahead of agent although it was given second.
    EXPECT_EQ(page.sent.at(4), "kelvoGraph.setHiddenTypes([\"project\",\"agent\"])");
    EXPECT_EQ(page.sent.at(5), "kelvoGraph.setHiddenTypes([])");
}

TEST(GraphBridge, SetDataSendsTheLanguageFirst)
{
    RecordedBridge page;
    page.load();
    page.bridge.setData(GraphPayload {});
    // One call sends two scripts, so the page knows its language before the nodes arrive.
    EXPECT_THAT(page.sent, ElementsAre("kelvoGraph.setLanguage(\"fr\")", R"(kelvoGraph.setData({"nodes":[],"links":[]}))"));
}

TEST(GraphBridge, MessagesReachTheirSignalsAndOddBodiesAreIgnored)
{
    RecordedBridge page;
    QSignalSpy ready(&page.bridge, &GraphBridge::ready);
    QSignalSpy selected(&page.bridge, &GraphBridge::selected);

    // A readyCount of -1 means that ready is not checked. The outer optional of selection says
    // whether a selection is expected, the inner one which: an empty inner value means nothing is
    // selected, as for an id that is missing or not text. A node count that is missing or not a
    // number is reported as 0.
    const struct
    {
        const char *body;
        int readyCount;
        std::optional<std::optional<QString>> selection;
    } cases[] = {
        {R"({"type":"ready","nodes":5})", 5, std::nullopt},
        {R"({"type":"ready"})", 0, std::nullopt},
        {R"({"type":"ready","nodes":"5"})", 0, std::nullopt},
        {R"({"type":"select","id":"m1"})", -1, std::optional<QString>(QStringLiteral("m1"))},
        {R"({"type":"select","id":7})", -1, std::optional<QString>()},
        {R"({"type":"select"})", -1, std::optional<QString>()},
    };
    for (const auto &c : cases) {
        ready.clear();
        selected.clear();
        page.bridge.receive(message(c.body));
        if (c.readyCount >= 0) {
            ASSERT_EQ(ready.size(), 1) << c.body;
            EXPECT_EQ(ready.first().first().toInt(), c.readyCount) << c.body;
        }
        if (c.selection) {
            // Waits because selected is not emitted inside receive, unlike ready, which is checked
            // directly above.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !selected.isEmpty(); })) << c.body;
            ASSERT_EQ(selected.size(), 1) << c.body;
            EXPECT_EQ(selected.first().first().value<std::optional<QString>>(), *c.selection) << c.body;
        }
    }

    ready.clear();
    selected.clear();
    // A bare text, an array, two types without a signal and an object without a type.
    for (const QJsonValue &odd : {QJsonValue(QStringLiteral("loaded")), QJsonValue(QJsonArray {QStringLiteral("ready")}),
                                  message(R"({"type":"explode"})"), message(R"({"kind":"ready"})"),
                                  message(R"({"type":"debug"})")})
        page.bridge.receive(odd);
    // Lets a delayed selected signal arrive; without this the spy would be empty even if one were
    // on its way.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ready.isEmpty());
    EXPECT_TRUE(selected.isEmpty());
    // Neither the bare text "loaded" nor the ready messages before it count as the page having
    // loaded.
    EXPECT_FALSE(page.bridge.isLoaded());
}

TEST(GraphBridge, TheEndpointDeliversToTheBridge)
{
    RecordedBridge page;
    QSignalSpy ready(&page.bridge, &GraphBridge::ready);
    // Calls the method by name through Qt's meta-object system, so it must stay invokable under
    // this name and with a QJsonValue argument.
    QMetaObject::invokeMethod(page.bridge.messageEndpoint(), "postMessage",
                              Q_ARG(QJsonValue, message(R"({"type":"ready","nodes":2})")));
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.first().first().toInt(), 2);
}

} // namespace

// A drawing process may send selections faster than they can be shown: those that came
// together are said once, with the newest.
TEST(GraphBridge, SelectionsThatComeTogetherAreSaidOnceWithTheNewest)
{
    RecordedBridge page;
    QSignalSpy selected(&page.bridge, &GraphBridge::selected);
    // All these arrive without a return to the event loop, as a burst from the page would. The two
    // after them check that an empty selection in between neither ends the burst nor wins over the
    // later id.
    for (int i = 0; i < 500; ++i)
        page.bridge.receive(message((R"({"type":"select","id":"m)" + QByteArray::number(i) + R"("})").constData()));
    page.bridge.receive(message(R"({"type":"select"})"));
    page.bridge.receive(message(R"({"type":"select","id":"last"})"));
    EXPECT_TRUE(selected.isEmpty()) << "said from the event loop";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !selected.isEmpty(); }));
    // Gives a surplus second signal the chance to show before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().first().value<std::optional<QString>>(), std::optional<QString>(QStringLiteral("last")));

    // A selection after the delivery is announced again, so the merging does not stay stuck after
    // its first use, and an empty one counts as news too.
    page.bridge.receive(message(R"({"type":"select"})"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected.size() == 2; }));
    EXPECT_EQ(selected.last().first().value<std::optional<QString>>(), std::nullopt);
}
