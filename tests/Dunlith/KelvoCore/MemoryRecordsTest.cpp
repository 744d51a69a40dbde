// The memory's enumerations, records in JSON, and the store's error texts.
#include "KelvoCore/KelvoStore.h"
#include "Common/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Takes milliseconds since the epoch in UTC, so at(2500) is two and a half seconds past midnight
// on 1 January 1970, whatever time zone the test machine is set to.
QDateTime at(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// Compares through the record's own operator==, so a field that toJson or fromJson drops is
// noticed only if that operator looks at it.
template <typename Record>
void expectRoundTrip(const Record &record)
{
    const QJsonObject json = record.toJson();
    const std::optional<Record> back = Record::fromJson(json);
    // Must come before *back, which is undefined on an empty optional. ASSERT returns from this
    // helper alone, so the calling test still goes on to its next record.
    ASSERT_TRUE(back.has_value()) << QJsonDocument(json).toJson().toStdString();
    EXPECT_EQ(*back, record);
}

// Sets both projectId and taskStatus, so the failure test can break or remove single keys of a
// node that otherwise decodes. The half second in updatedAt shows whether milliseconds survive.
const KelvoNode sampleNode {
    .id = "n1", .projectId = "p1", .kind = NodeKind::Task, .title = "Fix", .body = "Body",
    .reliability = Reliability::NeedsReview, .taskStatus = TaskStatus::InProgress,
    .source = "kelvo-ai", .createdAt = at(1000), .updatedAt = at(2500), .archived = true};

} // namespace

// The joined lists pin the spelling and also the order in which allCases yields the values, so
// adding, renaming or moving an enumerator fails here.
TEST(MemoryEnums, StoredTextsTitlesAndOrder)
{
    const auto kinds = allCases<NodeKind>();
    QStringList raw, titles;
    for (NodeKind k : kinds) {
        raw << toRaw(k);
        titles << title(k);
        EXPECT_EQ(fromRaw<NodeKind>(toRaw(k)), k);
    }
    EXPECT_EQ(raw.join(','), "architecture,decision,feature,module,issue,task,note,file");
    EXPECT_EQ(titles.join(','), "Architecture,Technical Decision,Feature,Module,Known Issue,Task,Note,File");

    // The lists are reused; without clearing them the reliability texts would follow the eight
    // kinds already collected.
    raw.clear();
    titles.clear();
    for (Reliability r : allCases<Reliability>()) {
        raw << toRaw(r);
        titles << title(r);
    }
    EXPECT_EQ(raw.join(','), "verified,inferred,outdated,needs_review");
    EXPECT_EQ(titles.join(','), "Verified,Inferred,Outdated,Needs Review");

    raw.clear();
    for (TaskStatus s : allCases<TaskStatus>())
        raw << toRaw(s);
    EXPECT_EQ(raw.join(','), "open,in_progress,done");

    // Construction from a stored text is exact and case-sensitive.
    EXPECT_EQ(fromRaw<NodeKind>(u"Task"), std::nullopt);
    // Near misses are refused too: the stored forms are needs_review and in_progress, and an empty
    // text gives no value instead of a default one.
    EXPECT_EQ(fromRaw<Reliability>(u"needsReview"), std::nullopt);
    EXPECT_EQ(fromRaw<TaskStatus>(u"in progress"), std::nullopt);
    EXPECT_EQ(fromRaw<TaskStatus>(u""), std::nullopt);
}

TEST(MemoryRecords, JsonRoundTripsEveryRecord)
{
    expectRoundTrip(KelvoProject {.id = "p", .name = "Shop", .slug = "shop", .rootPath = "/src/shop",
                                  .summary = "", .status = "active", .createdAt = at(1),
                                  .updatedAt = at(2), .lastActivityAt = at(3)});
    // Leaves out rootPath and lastActivityAt, which the project before it sets: an absent optional
    // has to come back absent, not as an empty text or a zero date.
    expectRoundTrip(KelvoProject {.id = "p", .name = "Shop", .slug = "shop", .status = "archived",
                                  .createdAt = at(1), .updatedAt = at(2)});
    expectRoundTrip(sampleNode);
    // A node with neither project nor task status, the counterpart of sampleNode, which has both.
    expectRoundTrip(KelvoNode {.id = "g", .kind = NodeKind::Note, .title = "Global",
                               .reliability = Reliability::Verified, .source = "claude-code",
                               .createdAt = at(5), .updatedAt = at(5)});
    expectRoundTrip(KelvoNodeVersion {.nodeId = "n", .title = "t", .body = "b",
                                      .reliability = Reliability::Outdated, .editedAt = at(9),
                                      .source = "s"});
    expectRoundTrip(KelvoEdge {.from = "p", .to = "n", .kind = "contains"});
    expectRoundTrip(KelvoSession {.id = "s", .projectId = "p", .client = "claude-code",
                                  .account = "me@example.com", .startedAt = at(10),
                                  .endedAt = at(20), .summary = "did things",
                                  .filesChanged = {"a.cpp", "b.h"}, .decisions = {"use Qt"}});
    // The id here is a number where the other records use text, so it has to come back from JSON
    // as the integer 42.
    expectRoundTrip(KelvoActivity {.id = 42, .projectId = "p", .kind = "session",
                                   .message = "m", .createdAt = at(7)});
    expectRoundTrip(SavedPrompt {.id = "sp", .request = "r", .mode = "motion", .target = "t",
                                 .prompt = "p", .result = "{}", .engine = "local",
                                 .createdAt = at(8)});
}

TEST(MemoryRecords, JsonKeysAndAbsentOptionals)
{
    const QJsonObject project = KelvoProject {.id = "p", .name = "n", .slug = "s", .summary = "",
                                              .status = "active", .createdAt = at(0),
                                              .updatedAt = at(0)}
                                    .toJson();
    // QJsonObject returns its keys sorted, so the list is alphabetical whatever order toJson
    // inserts them in. The unset rootPath and lastActivityAt leave no key at all, not a null,
    // while the empty summary is still written.
    EXPECT_EQ(project.keys(), (QStringList {"createdAt", "id", "name", "slug", "status",
                                            "summary", "updatedAt"}));

    const QJsonObject node = sampleNode.toJson();
    EXPECT_EQ(node.value("kind").toString(), "task");
    EXPECT_EQ(node.value("reliability").toString(), "needs_review");
    EXPECT_EQ(node.value("taskStatus").toString(), "in_progress");
    EXPECT_EQ(node.value("projectId").toString(), "p1");
    // at(2500) is written in UTC with three digits of milliseconds.
    EXPECT_EQ(node.value("updatedAt").toString(), "1970-01-01T00:00:02.500Z");
}

// Each case spoils a single key of a node that is otherwise valid, so a refusal can come only from
// that key.
TEST(MemoryRecords, JsonDecodingFailures)
{
    const QJsonObject good = sampleNode.toJson();
    // An Undefined value is a marker for the loop below: the key is removed instead of replaced.
    // That is why title stands here twice, once as a number and once missing.
    const std::pair<const char *, QJsonValue> broken[] = {
        {"kind", QJsonValue("Task")},
        {"reliability", QJsonValue("sure")},
        {"taskStatus", QJsonValue("blocked")},
        {"title", QJsonValue(3)},
        {"createdAt", QJsonValue("yesterday")},
        {"archived", QJsonValue("yes")},
        {"title", QJsonValue(QJsonValue::Undefined)},
    };
    for (const auto &[key, value] : broken) {
        SCOPED_TRACE(key);
        // A fresh copy for each case; otherwise the damage of earlier cases would pile up and hide
        // a key that is wrongly accepted.
        QJsonObject json = good;
        if (value.isUndefined())
            json.remove(QLatin1StringView(key));
        else
            json.insert(QLatin1StringView(key), value);
        // One bad key refuses the whole record; no default is put in its place.
        EXPECT_EQ(KelvoNode::fromJson(json), std::nullopt);
    }

    // Optional keys may be missing or null.
    QJsonObject global = good;
    // One optional key is removed and the other set to null, as both forms must decode to an empty
    // optional.
    global.remove("projectId");
    global.insert("taskStatus", QJsonValue::Null);
    const auto decoded = KelvoNode::fromJson(global);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->projectId, std::nullopt);
    EXPECT_EQ(decoded->taskStatus, std::nullopt);

    QJsonObject session = KelvoSession {.id = "s", .projectId = "p", .client = "c",
                                        .startedAt = at(0), .summary = ""}
                              .toJson();
    // Replaces the list with one whose second element is a number. The session is refused as a
    // whole, where dropping the bad element would silently lose a decision.
    session.insert("decisions", QJsonArray {QJsonValue("ok"), QJsonValue(1)});
    EXPECT_EQ(KelvoSession::fromJson(session), std::nullopt);
}

TEST(KelvoStoreError, DescriptionsAndEquality)
{
    // sqlite puts a prefix before its text, notFound takes the subject and adds the rest of the
    // sentence, and invalid passes its text on unchanged.
    const std::pair<KelvoStoreError, QString> cases[] = {
        {KelvoStoreError::sqlite("disk I/O error"), "Memory database error: disk I/O error"},
        {KelvoStoreError::notFound("Project “shop”"), "Project “shop” not found."},
        {KelvoStoreError::invalid("A project needs a name."), "A project needs a name."},
    };
    for (const auto &[error, text] : cases) {
        EXPECT_EQ(error.description(), text);
        // what() has to hold UTF-8: the curly quotes of the second case would not survive a
        // narrower encoding.
        EXPECT_EQ(QString::fromUtf8(error.what()), text);
    }
    EXPECT_EQ(KelvoStoreError::invalid("x"), KelvoStoreError::invalid("x"));
    // Equality needs the same kind of error as well as the same text: first the kinds differ under
    // one text, then the texts differ under one kind.
    EXPECT_FALSE(KelvoStoreError::invalid("x") == KelvoStoreError::sqlite("x"));
    EXPECT_FALSE(KelvoStoreError::invalid("x") == KelvoStoreError::invalid("y"));
}
