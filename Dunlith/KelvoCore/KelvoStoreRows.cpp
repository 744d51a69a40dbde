// Row readers: how stored rows become records. Unknown enumeration texts fall back
// (kind to note, reliability to inferred, task status to none); a list column that is
// not a JSON array of strings reads as an empty list.
#include "KelvoCore/KelvoStoreSql.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Reads all or nothing: in ["a", 1] the number makes the whole column read as empty, rather than
// as a list holding only "a".
QStringList textList(const QString &json)
{
    // Text that does not parse gives a null document, for which isArray() is false, so an empty or
    // broken column leaves by the same return as a JSON object does.
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isArray())
        return {};
    QStringList list;
    const QJsonArray array = document.array();
    for (const QJsonValue &item : array) {
        if (!item.isString())
            return {};
        list.append(item.toString());
    }
    return list;
}

// Shared by readNode() and nodeVersionFrom(), so a memory and its earlier versions grade an
// unknown text alike.
Reliability reliabilityOrInferred(const QString &text)
{
    return fromRaw<Reliability>(text).value_or(Reliability::Inferred);
}

} // namespace

// Columns are taken by position, so a change in the order of the selected columns must be followed
// here.
KelvoProject readProject(const SqlStatement &row)
{
    return KelvoProject {
        .id = row.text(0),
        .name = row.text(1),
        .slug = row.text(2),
        .rootPath = row.optionalText(3),
        .summary = row.text(4),
        .status = row.text(5),
        .createdAt = row.date(6),
        .updatedAt = row.date(7),
        .lastActivityAt = row.optionalDate(8),
    };
}

// Serves SELECT * as well as the spelled-out column list in search(), and openTasks() reads the
// project name as column 11, right behind the eleven columns 0 to 10 used here. A column added to
// the table must be followed in all of these places.
KelvoNode readNode(const SqlStatement &row)
{
    // The task status has no fallback value: NULL and an unknown text both give none.
    return KelvoNode {
        .id = row.text(0),
        .projectId = row.optionalText(1),
        .kind = fromRaw<NodeKind>(row.text(2)).value_or(NodeKind::Note),
        .title = row.text(3),
        .body = row.text(4),
        .reliability = reliabilityOrInferred(row.text(5)),
        .taskStatus = row.isNull(6) ? std::nullopt : fromRaw<TaskStatus>(row.text(6)),
        .source = row.text(7),
        .createdAt = row.date(8),
        .updatedAt = row.date(9),
        .archived = row.integer(10) != 0,
    };
}

namespace {

// A version's columns from `first` on: node id, title, body, reliability, edited at, source.
KelvoNodeVersion nodeVersionFrom(const SqlStatement &row, int first)
{
    // Counting from `first` lets one reader serve two layouts: with first = 1 the node id is
    // column 1 and the source column 6.
    return KelvoNodeVersion {
        .nodeId = row.text(first),
        .title = row.text(first + 1),
        .body = row.text(first + 2),
        .reliability = reliabilityOrInferred(row.text(first + 3)),
        .editedAt = row.date(first + 4),
        .source = row.text(first + 5),
    };
}

} // namespace

KelvoNodeVersion readNodeVersion(const SqlStatement &row)
{
    return nodeVersionFrom(row, 0);
}

// Column 0 is the number of the version itself; the id of the memory it belongs to is in
// version.nodeId.
KelvoVersionExcerpt readVersionExcerpt(const SqlStatement &row)
{
    return KelvoVersionExcerpt {.id = row.integer(0), .version = nodeVersionFrom(row, 1)};
}

// edges() names these three columns in its SELECT, so this order follows that query.
KelvoEdge readEdge(const SqlStatement &row)
{
    return KelvoEdge {.from = row.text(0), .to = row.text(1), .kind = row.text(2)};
}

KelvoSession readSession(const SqlStatement &row)
{
    // The two list columns hold the compact JSON arrays that logSession() writes, and textList()
    // turns them back into lists.
    return KelvoSession {
        .id = row.text(0),
        .projectId = row.text(1),
        .client = row.text(2),
        .account = row.optionalText(3),
        .startedAt = row.date(4),
        .endedAt = row.optionalDate(5),
        .summary = row.text(6),
        .filesChanged = textList(row.text(7)),
        .decisions = textList(row.text(8)),
    };
}

// The id is an integer here, where projects, memories and sessions have text ids.
KelvoActivity readActivity(const SqlStatement &row)
{
    return KelvoActivity {
        .id = row.integer(0),
        .projectId = row.optionalText(1),
        .sessionId = row.optionalText(2),
        .kind = row.text(3),
        .message = row.text(4),
        .createdAt = row.date(5),
    };
}

SavedPrompt readSavedPrompt(const SqlStatement &row)
{
    return SavedPrompt {
        .id = row.text(0),
        .projectId = row.optionalText(1),
        .request = row.text(2),
        .mode = row.text(3),
        .target = row.text(4),
        .prompt = row.text(5),
        .result = row.text(6),
        .engine = row.text(7),
        .createdAt = row.date(8),
    };
}
