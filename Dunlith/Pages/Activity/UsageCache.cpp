/*
 * Converts the usage index, entries keyed by path, to compact JSON and back. Encoding appends by
 * hand to one byte array; decoding goes through simdjson and looks members up by name, so the key
 * names on the two sides must stay the same while their order is free. Decoding is all or nothing:
 * one missing or mistyped member anywhere rejects the whole document, and the caller gets no
 * partial index.
 */
#include "UsageCache.h"

#include "JsonMembers.h"
#include "LogTimestamp.h"

#include <charconv>
#include <string>

namespace dom = simdjson::dom;

namespace {

void appendString(QByteArray &out, const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    for (const char c : utf8) {
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            // Without the cast, where char is signed, the UTF-8 bytes of a letter like é would be
            // negative, count as below 0x20 and be escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                out.append("\\u00");
                out.append(hex[(c >> 4) & 0xf]);
                out.append(hex[c & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void appendInteger(QByteArray &out, qint64 value)
{
    // The longest qint64 takes 20 characters with its sign, so the conversion cannot run out of
    // room. to_chars writes no terminator; the length comes from the returned pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

// Seconds since 2001, the shortest text that reads back as the same number.
void appendDate(QByteArray &out, const QDateTime &date)
{
    // The shortest form of a double needs at most 24 characters.
    char buffer[32];
    const double seconds = LogTimestamp::toReferenceSeconds(date.toMSecsSinceEpoch());
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    out.append(buffer, result.ptr - buffer);
}

// The read side is readRecord(), which requires each key written here; adding or renaming one
// means changing both.
void appendRecord(QByteArray &out, const UsageRecord &record)
{
    out.append("{\"requestId\":");
    appendString(out, record.requestId);
    out.append(",\"sessionId\":");
    appendString(out, record.sessionId);
    out.append(",\"date\":");
    appendDate(out, record.date);
    out.append(",\"model\":");
    appendString(out, record.model);
    out.append(",\"cwd\":");
    appendString(out, record.cwd);
    out.append(",\"totals\":{\"input\":");
    appendInteger(out, record.totals.input);
    out.append(",\"output\":");
    appendInteger(out, record.totals.output);
    out.append(",\"cacheRead\":");
    appendInteger(out, record.totals.cacheRead);
    out.append(",\"cacheWrite\":");
    appendInteger(out, record.totals.cacheWrite);
    out.append(",\"requests\":");
    appendInteger(out, record.totals.requests);
    out.append("},\"files\":[");
    for (qsizetype i = 0; i < record.files.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendString(out, record.files[i]);
    }
    out.append("],\"subagent\":");
    out.append(record.subagent ? "true" : "false");
    out.append('}');
}

// simdjson's get() returns an error code that is zero on success, hence the negation. A missing
// key is an error too.
bool readInteger(const dom::object &object, std::string_view key, qint64 &out)
{
    dom::element value;
    return !object.at_key(key).get(value) && JsonMembers::integer(value, out);
}

// A whole number of seconds is written without a decimal point, such as 700000001; get_double()
// accepts integers as well, so it reads back. A number that cannot be turned into milliseconds
// fails like a missing one.
bool readDate(const dom::object &object, std::string_view key, QDateTime &out)
{
    double seconds = 0;
    if (object.at_key(key).get_double().get(seconds))
        return false;
    const std::optional<qint64> msecs = LogTimestamp::fromReferenceSeconds(seconds);
    if (!msecs)
        return false;
    out = QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
    return true;
}

// The view points into the parser's memory, so it has to be converted to a QString while the
// parser is alive.
bool readString(const dom::object &object, std::string_view key, std::string_view &out)
{
    return !object.at_key(key).get_string().get(out);
}

// Reads entries one after another. decode() uses a single reader for the whole document, so the
// three Interned members carry over from entry to entry.
class EntryReader
{
public:
    bool read(const dom::object &object, UsageIndexEntry &entry);

private:
    bool readRecord(const dom::object &object, UsageRecord &record);

    JsonMembers::Interned m_session, m_model, m_cwd;
};

// On false the entry may be partly filled, which is harmless because decode() then drops
// everything. Records are appended, so the entry must come in empty.
bool EntryReader::read(const dom::object &object, UsageIndexEntry &entry)
{
    dom::array records;
    if (!readInteger(object, "size", entry.size) || !readDate(object, "modified", entry.modified)
        || object.at_key("records").get_array().get(records))
        return false;
    entry.records.reserve(qsizetype(records.size()));
    for (const dom::element element : records) {
        dom::object recordObject;
        UsageRecord record;
        if (element.get_object().get(recordObject) || !readRecord(recordObject, record))
            return false;
        entry.records.append(std::move(record));
    }
    return true;
}

// Checks the members in turn and stops at the first failure. The id, model and cwd texts are held
// as views and converted at the end, so a rejected record costs no conversion of them.
bool EntryReader::readRecord(const dom::object &object, UsageRecord &record)
{
    std::string_view requestId, sessionId, model, cwd;
    dom::object totals;
    dom::array files;
    if (!readString(object, "requestId", requestId) || !readString(object, "sessionId", sessionId)
        || !readDate(object, "date", record.date) || !readString(object, "model", model)
        || !readString(object, "cwd", cwd) || object.at_key("totals").get_object().get(totals)
        || object.at_key("files").get_array().get(files)
        || object.at_key("subagent").get_bool().get(record.subagent))
        return false;
    if (!readInteger(totals, "input", record.totals.input)
        || !readInteger(totals, "output", record.totals.output)
        || !readInteger(totals, "cacheRead", record.totals.cacheRead)
        || !readInteger(totals, "cacheWrite", record.totals.cacheWrite)
        || !readInteger(totals, "requests", record.totals.requests))
        return false;
    for (const dom::element file : files) {
        std::string_view path;
        if (file.get_string().get(path))
            return false;
        record.files.append(JsonMembers::text(path));
    }
    record.requestId = JsonMembers::text(requestId);
    record.sessionId = m_session(sessionId);
    record.model = m_model(model);
    record.cwd = m_cwd(cwd);
    return true;
}

} // namespace

// Goes over the entries twice: first to count records for the buffer size, then to write. No
// entries give "{}", which decode() reads as an empty index and not as a failure.
QByteArray UsageCache::encode(const Entries &entries)
{
    qsizetype records = 0;
    for (const auto &[path, entry] : entries)
        records += entry.records.size();
    QByteArray out;
    // An estimate that saves regrowing: 1000 records in 10 entries reserve 320000 + 1600 + 2
    // bytes. Longer texts still fit, as the array grows when needed.
    out.reserve(records * 320 + entries.size() * 160 + 2);
    out.append('{');
    bool firstEntry = true;
    for (const auto &[path, entry] : entries) {
        if (!firstEntry)
            out.append(',');
        firstEntry = false;
        appendString(out, path);
        out.append(":{\"size\":");
        appendInteger(out, entry.size);
        out.append(",\"modified\":");
        appendDate(out, entry.modified);
        out.append(",\"records\":[");
        for (qsizetype i = 0; i < entry.records.size(); ++i) {
            if (i > 0)
                out.append(',');
            appendRecord(out, entry.records[i]);
        }
        out.append("]}");
    }
    out.append('}');
    return out;
}

// Gives nullopt for empty input, broken JSON, a root that is not an object or an entry that does
// not read.
std::optional<QHash<QString, UsageIndexEntry>> UsageCache::decode(const QByteArray &json)
{
    // Owns the parsed document; the elements, objects and string views below point into it, so it
    // must outlive them.
    dom::parser parser;
    dom::element document;
    // Parse in place when the buffer has room for simdjson's padding (the index reads the
    // file that way); copy otherwise.
    const bool padded = size_t(json.capacity() - json.size()) >= simdjson::SIMDJSON_PADDING;
    if (parser.parse(json.constData(), size_t(json.size()), !padded).get(document))
        return std::nullopt;
    dom::object root;
    if (document.get_object().get(root))
        return std::nullopt;
    QHash<QString, UsageIndexEntry> entries;
    entries.reserve(qsizetype(root.size()));
    EntryReader reader;
    for (const dom::key_value_pair member : root) {
        dom::object object;
        // Made anew for each member, since read() appends to its records.
        UsageIndexEntry entry;
        if (member.value.get_object().get(object) || !reader.read(object, entry))
            return std::nullopt;
        // If a path occurs twice, the later entry replaces the earlier one.
        entries.insert(JsonMembers::text(member.key), std::move(entry));
    }
    return entries;
}
