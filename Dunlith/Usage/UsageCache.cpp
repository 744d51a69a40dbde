/*
 * Turns the index entries of log files, and a summary of the load that found them, into one
 * compact JSON text and back. Encoding appends to a growing buffer: the entries are written first,
 * into a buffer of their own, so that the summary placed before them can state their length.
 * Decoding has two ways in: one walks the outer object by hand and parses one log's entry at a
 * time, the other parses the leading summary and compares the stated length with what is left.
 * Readers return false at the first missing or mistyped member, and decoding then yields nothing.
 */
#include "Usage/UsageCache.h"

#include "Usage/JsonMembers.h"
#include "Usage/LogTimestamp.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace dom = simdjson::dom;

namespace {

// Writes compact JSON straight into one growing buffer: the cache holds every record of
// every log, so this runs over tens of megabytes.
class Writer
{
public:
    // The buffer's size is the room at hand and m_size the part in use, so the bytes after m_size
    // are uninitialized until written. The guess need not be right, as ensure() grows the buffer.
    explicit Writer(qsizetype expectedSize) : m_buffer(std::max<qsizetype>(expectedSize, 64), Qt::Uninitialized) {}

    template <size_t N>
    void raw(const char (&text)[N])
    {
        // N counts the literal's terminating zero, which must not land in the JSON: "true" has N =
        // 5 and adds 4 bytes.
        ensure(N - 1);
        std::memcpy(m_buffer.data() + m_size, text, N - 1);
        m_size += N - 1;
    }

    void boolean(bool value)
    {
        if (value)
            raw("true");
        else
            raw("false");
    }

    void string(const QString &text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        ensure(text.size() * 6 + 2); // the longest form of one UTF-16 unit is \u00XX
        // Taken after ensure(), which may move the buffer. One check up front covers the whole
        // string, so the loop below writes without testing for room.
        char *out = m_buffer.data() + m_size;
        *out++ = '"';
        const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
        const char16_t *const end = p + text.size();
        while (p < end) {
            const char32_t c = *p++;
            if (c < 0x80) {
                if (c == '"' || c == '\\') {
                    *out++ = '\\';
                    *out++ = char(c);
                } else if (c < 0x20) {
                    *out++ = '\\';
                    *out++ = 'u';
                    *out++ = '0';
                    *out++ = '0';
                    *out++ = hex[c >> 4];
                    *out++ = hex[c & 0xf];
                } else {
                    *out++ = char(c);
                }
                continue;
            }
            // Example: U+1F600 arrives as the pair D83D DE00, is joined to one code point here and
            // leaves as the four bytes F0 9F 98 80. The p < end test keeps a high surrogate at the
            // very end from reading past the text.
            char32_t code = c;
            if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
                code = QChar::surrogateToUcs4(char16_t(c), *p++);
            else if (QChar::isSurrogate(c))
                code = 0xfffd; // a lone surrogate has no UTF-8 form
            if (code < 0x800) {
                *out++ = char(0xc0 | (code >> 6));
            } else if (code < 0x10000) {
                *out++ = char(0xe0 | (code >> 12));
                *out++ = char(0x80 | ((code >> 6) & 0x3f));
            } else {
                *out++ = char(0xf0 | (code >> 18));
                *out++ = char(0x80 | ((code >> 12) & 0x3f));
                *out++ = char(0x80 | ((code >> 6) & 0x3f));
            }
            *out++ = char(0x80 | (code & 0x3f));
        }
        *out++ = '"';
        m_size = out - m_buffer.data();
    }

    void integer(qint64 value)
    {
        ensure(24);
        char *out = m_buffer.data() + m_size;
        m_size = std::to_chars(out, out + 24, value).ptr - m_buffer.data();
    }

    // The shortest text that reads back as the same number.
    void real(double value)
    {
        ensure(32);
        char *out = m_buffer.data() + m_size;
        m_size = std::to_chars(out, out + 32, value).ptr - m_buffer.data();
    }

    // Seconds since 2001, the shortest text that reads back as the same number.
    void date(const QDateTime &date)
    {
        ensure(32);
        char *out = m_buffer.data() + m_size;
        // The instant alone is written; the time zone of the QDateTime is not kept.
        const double seconds = LogTimestamp::toReferenceSeconds(date.toMSecsSinceEpoch());
        m_size = std::to_chars(out, out + 32, seconds).ptr - m_buffer.data();
    }

    void bytes(const QByteArray &text)
    {
        ensure(text.size());
        std::memcpy(m_buffer.data() + m_size, text.constData(), size_t(text.size()));
        m_size += text.size();
    }

    QByteArray take()
    {
        // Cuts off the unused room. The buffer is moved out while m_size stays, so the writer must
        // not be used after this.
        m_buffer.resize(m_size);
        return std::move(m_buffer);
    }

private:
    // Makes room for more bytes after m_size. Doubling keeps the total copying proportional to the
    // text; the other bound serves a piece too large for that. With a size of 64, 60 used and 100
    // wanted, the new size is max(128, 160) = 160.
    void ensure(qsizetype more)
    {
        if (m_buffer.size() - m_size < more)
            m_buffer.resize(std::max(m_buffer.size() * 2, m_size + more));
    }

    QByteArray m_buffer;
    qsizetype m_size = 0;
};

void writeTotals(Writer &out, const UsageTotals &totals)
{
    out.raw("{\"input\":");
    out.integer(totals.input);
    out.raw(",\"output\":");
    out.integer(totals.output);
    out.raw(",\"cacheRead\":");
    out.integer(totals.cacheRead);
    out.raw(",\"cacheWrite\":");
    out.integer(totals.cacheWrite);
    out.raw(",\"requests\":");
    out.integer(totals.requests);
    out.raw("}");
}

void writeStrings(Writer &out, const QStringList &texts)
{
    out.raw("[");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.raw(",");
        out.string(texts[i]);
    }
    out.raw("]");
}

// The member names here and in readRecord() form a pair: a name changed on one side alone makes
// decode() refuse the file.
void writeRecord(Writer &out, const UsageRecord &record)
{
    out.raw("{\"requestId\":");
    out.string(record.requestId);
    out.raw(",\"sessionId\":");
    out.string(record.sessionId);
    out.raw(",\"date\":");
    out.date(record.date);
    out.raw(",\"model\":");
    out.string(record.model);
    out.raw(",\"cwd\":");
    out.string(record.cwd);
    out.raw(",\"totals\":");
    writeTotals(out, record.totals);
    out.raw(",\"files\":");
    writeStrings(out, record.files);
    out.raw(",\"subagent\":");
    out.boolean(record.subagent);
    out.raw("}");
}

void writeBucket(Writer &out, const SourcedBucket &sourced)
{
    const UsageBucket &bucket = sourced.bucket;
    out.raw("{\"account\":");
    out.string(sourced.account);
    out.raw(",\"sessionId\":");
    out.string(bucket.sessionId);
    out.raw(",\"day\":");
    out.date(bucket.day);
    out.raw(",\"model\":");
    out.string(bucket.model);
    out.raw(",\"cwd\":");
    out.string(bucket.cwd);
    out.raw(",\"first\":");
    out.date(bucket.first);
    out.raw(",\"last\":");
    out.date(bucket.last);
    out.raw(",\"totals\":");
    writeTotals(out, bucket.totals);
    out.raw(",\"files\":");
    writeStrings(out, bucket.files);
    out.raw(",\"subagent\":");
    out.boolean(bucket.subagent);
    out.raw(",\"active\":");
    // A whole number comes out without a decimal point, 90 seconds as 90; simdjson's get_double()
    // takes integers too, so readBucket() gets it back as 90.0.
    out.real(bucket.active);
    out.raw("}");
}

// Writes the member without a comma after it: the comma belongs to the entries that follow and is
// counted in followingBytes, which is the length of everything after the summary's closing brace.
void writeSummary(Writer &out, const UsageCache::Summary &summary, qsizetype followingBytes)
{
    out.raw("\"summary\":{\"followingBytes\":");
    out.integer(followingBytes);
    out.raw(",\"zone\":");
    out.string(QString::fromUtf8(summary.zone));
    out.raw(",\"logs\":[");
    for (qsizetype i = 0; i < summary.logs.size(); ++i) {
        const UsageCache::Summary::Log &log = summary.logs[i];
        if (i > 0)
            out.raw(",");
        // readLog() finds these four by position, so their order is part of the format.
        out.raw("[");
        out.string(log.account);
        out.raw(",");
        out.string(log.path);
        out.raw(",");
        out.integer(log.size);
        out.raw(",");
        out.date(log.modified);
        out.raw("]");
    }
    out.raw("],\"buckets\":[");
    for (qsizetype i = 0; i < summary.buckets.size(); ++i) {
        if (i > 0)
            out.raw(",");
        writeBucket(out, summary.buckets[i]);
    }
    out.raw("]}");
}

// simdjson's get() gives back an error code, zero on success, so it is negated to mean success
// here. A failed lookup carries its error along the chain, which lets the readers below test for a
// missing member and a wrong type in one step.
bool readInteger(const dom::object &object, std::string_view key, qint64 &out)
{
    dom::element value;
    return !object.at_key(key).get(value) && JsonMembers::integer(value, out);
}

bool readDate(const dom::object &object, std::string_view key, QDateTime &out)
{
    double seconds = 0;
    if (object.at_key(key).get_double().get(seconds))
        return false;
    const std::optional<qint64> msecs = LogTimestamp::fromReferenceSeconds(seconds);
    if (!msecs)
        return false;
    // The time comes back in UTC whatever zone it was written from. QDateTime's == compares
    // instants, so the change of zone alone makes no bucket differ.
    out = QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
    return true;
}

bool readString(const dom::object &object, std::string_view key, std::string_view &out)
{
    return !object.at_key(key).get_string().get(out);
}

class EntryReader
{
public:
    bool read(const dom::object &object, UsageIndexEntry &entry);

private:
    bool readRecord(const dom::object &object, UsageRecord &record);

    JsonMembers::Interned m_session, m_model, m_cwd;
};

// Leaves the entry partly filled on failure; decode() then drops it along with all that was read
// before.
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

bool readTotals(const dom::object &object, std::string_view key, UsageTotals &totals)
{
    dom::object members;
    return !object.at_key(key).get_object().get(members) && readInteger(members, "input", totals.input)
           && readInteger(members, "output", totals.output) && readInteger(members, "cacheRead", totals.cacheRead)
           && readInteger(members, "cacheWrite", totals.cacheWrite)
           && readInteger(members, "requests", totals.requests);
}

bool readStrings(const dom::object &object, std::string_view key, QStringList &texts)
{
    dom::array array;
    if (object.at_key(key).get_array().get(array))
        return false;
    for (const dom::element element : array) {
        std::string_view text;
        if (element.get_string().get(text))
            return false;
        texts.append(JsonMembers::text(text));
    }
    return true;
}

bool EntryReader::readRecord(const dom::object &object, UsageRecord &record)
{
    std::string_view requestId, sessionId, model, cwd;
    if (!readString(object, "requestId", requestId) || !readString(object, "sessionId", sessionId)
        || !readDate(object, "date", record.date) || !readString(object, "model", model)
        || !readString(object, "cwd", cwd) || !readTotals(object, "totals", record.totals)
        || !readStrings(object, "files", record.files)
        || object.at_key("subagent").get_bool().get(record.subagent))
        return false;
    // The views point into the parser's own buffer and last until its next parse, so the texts are
    // made into QStrings here, before decode() moves on to the next member.
    record.requestId = JsonMembers::text(requestId);
    record.sessionId = m_session(sessionId);
    record.model = m_model(model);
    record.cwd = m_cwd(cwd);
    return true;
}

class SummaryReader
{
public:
    bool read(const dom::object &object, UsageCache::Summary &summary);

private:
    bool readLog(const dom::element &element, UsageCache::Summary::Log &log);
    bool readBucket(const dom::element &element, SourcedBucket &sourced);

    JsonMembers::Interned m_account, m_session, m_model, m_cwd;
};

// Appends logs and buckets in the order of the text, which matters: Summary holds the logs in the
// order they were found, and two summaries compare equal only if their lists have the same order.
bool SummaryReader::read(const dom::object &object, UsageCache::Summary &summary)
{
    std::string_view zone;
    dom::array logs, buckets;
    if (!readString(object, "zone", zone) || object.at_key("logs").get_array().get(logs)
        || object.at_key("buckets").get_array().get(buckets))
        return false;
    summary.zone = QByteArray(zone.data(), qsizetype(zone.size()));
    summary.logs.reserve(qsizetype(logs.size()));
    for (const dom::element element : logs) {
        UsageCache::Summary::Log log;
        if (!readLog(element, log))
            return false;
        summary.logs.append(std::move(log));
    }
    summary.buckets.reserve(qsizetype(buckets.size()));
    for (const dom::element element : buckets) {
        SourcedBucket bucket;
        if (!readBucket(element, bucket))
            return false;
        summary.buckets.append(std::move(bucket));
    }
    return true;
}

// [account, path, size, modified]
bool SummaryReader::readLog(const dom::element &element, UsageCache::Summary::Log &log)
{
    dom::array fields;
    // The count is checked first, so that the at() calls below cannot miss; an array with a fifth
    // field is refused as well.
    if (element.get_array().get(fields) || fields.size() != 4)
        return false;
    std::string_view account, path;
    dom::element size;
    double modified = 0;
    if (fields.at(0).get_string().get(account) || fields.at(1).get_string().get(path)
        || fields.at(2).get(size) || !JsonMembers::integer(size, log.size)
        || fields.at(3).get_double().get(modified))
        return false;
    const std::optional<qint64> msecs = LogTimestamp::fromReferenceSeconds(modified);
    if (!msecs)
        return false;
    log.account = m_account(account);
    log.path = JsonMembers::text(path);
    log.modified = QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
    return true;
}

bool SummaryReader::readBucket(const dom::element &element, SourcedBucket &sourced)
{
    dom::object object;
    UsageBucket &bucket = sourced.bucket;
    std::string_view account, sessionId, model, cwd;
    if (element.get_object().get(object) || !readString(object, "account", account)
        || !readString(object, "sessionId", sessionId) || !readDate(object, "day", bucket.day)
        || !readString(object, "model", model) || !readString(object, "cwd", cwd)
        || !readDate(object, "first", bucket.first) || !readDate(object, "last", bucket.last)
        || !readTotals(object, "totals", bucket.totals) || !readStrings(object, "files", bucket.files)
        || object.at_key("subagent").get_bool().get(bucket.subagent)
        || object.at_key("active").get_double().get(bucket.active))
        return false;
    sourced.account = m_account(account);
    bucket.sessionId = m_session(sessionId);
    bucket.model = m_model(model);
    bucket.cwd = m_cwd(cwd);
    return true;
}

} // namespace

QByteArray UsageCache::encode(const Entries &entries, const std::optional<Summary> &summary)
{
    qsizetype records = 0;
    for (const auto &[path, entry] : entries)
        records += entry.records.size();
    // The entries come after the summary and are written first: the summary says how many
    // bytes follow it, so that a file cut short is known by its summary alone.
    Writer out(records * 300 + entries.size() * 200 + 2);
    // True only when no summary stands in front. After a summary even the first entry gets its
    // comma, so the text built here begins with a comma and ends with the outer closing brace;
    // with no entries at all it is just that brace, one byte.
    bool firstMember = !summary;
    for (const auto &[path, entry] : entries) {
        if (!firstMember)
            out.raw(",");
        firstMember = false;
        out.string(path);
        out.raw(":{\"size\":");
        out.integer(entry.size);
        out.raw(",\"modified\":");
        out.date(entry.modified);
        out.raw(",\"records\":[");
        for (qsizetype i = 0; i < entry.records.size(); ++i) {
            if (i > 0)
                out.raw(",");
            writeRecord(out, entry.records[i]);
        }
        out.raw("]}");
    }
    out.raw("}");
    const QByteArray following = out.take();
    Writer text(following.size() + (summary ? summary->logs.size() * 200 + summary->buckets.size() * 400 : 0) + 2);
    text.raw("{");
    if (summary)
        writeSummary(text, *summary, following.size());
    text.bytes(following);
    return text.take();
}

namespace {

// The outer object of the cache, walked by hand: its members are handed to simdjson one at
// a time, so that the parser's buffers are sized for one log's entry, not for the whole file
// (fresh buffers for tens of megabytes cost more than the parsing itself).
class MemberScanner
{
public:
    MemberScanner(const char *begin, const char *end) : m_p(begin), m_end(end) {}

    void skipBlanks()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool take(char c)
    {
        skipBlanks();
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    bool peek(char c)
    {
        skipBlanks();
        return m_p < m_end && *m_p == c;
    }
    bool atEnd()
    {
        skipBlanks();
        return m_p == m_end;
    }

    // A string, quotes included; its content is checked by the caller.
    bool string(const char *&begin, const char *&end)
    {
        skipBlanks();
        if (m_p == m_end || *m_p != '"')
            return false;
        begin = m_p++;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. A backslash as the last byte carries m_p beyond m_end, which is why the test
        // after the loop is >= and not ==.
        while (m_p < m_end && *m_p != '"')
            m_p += *m_p == '\\' ? 2 : 1;
        if (m_p >= m_end)
            return false;
        end = ++m_p;
        return true;
    }

    // An object, braces included; its content is checked by the caller.
    bool object(const char *&begin, const char *&end)
    {
        skipBlanks();
        if (m_p == m_end || *m_p != '{')
            return false;
        begin = m_p;
        // Braces and brackets share one counter, since only the outer end is sought: {"a":[1]}
        // goes 1, 2, 1, 0. A mix-up such as {[}] passes here and is left to whoever parses the
        // slice.
        int depth = 0;
        while (m_p < m_end) {
            const char c = *m_p;
            // Strings are passed over whole, so braces inside them, as in a folder name, are not
            // counted. string() has to start at the quote, hence this test before the step
            // forward.
            if (c == '"') {
                const char *ignoredBegin, *ignoredEnd;
                if (!string(ignoredBegin, ignoredEnd))
                    return false;
                continue;
            }
            ++m_p;
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) {
                    end = m_p;
                    return true;
                }
            }
        }
        return false;
    }

private:
    const char *m_p;
    const char *m_end;
};

// A member name: plain text is taken as it stands, anything with escapes or beyond ASCII
// goes through the JSON parser.
bool memberName(dom::parser &parser, const char *begin, const char *end, QString &out)
{
    const char *content = begin + 1;
    const char *contentEnd = end - 1;
    const bool plain = std::all_of(content, contentEnd, [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80
               && c != '\\';
    });
    if (plain) {
        out = QString::fromLatin1(content, contentEnd - content);
        return true;
    }
    // The quotes are part of the slice, which makes it a complete JSON document of one string. The
    // false tells simdjson not to copy the text for padding, which paddedData() has seen to.
    std::string_view text;
    if (parser.parse(begin, size_t(end - begin), false).get_string().get(text))
        return false;
    out = JsonMembers::text(text);
    return true;
}

// Must be the name that writeSummary() writes, where it is spelled out separately.
const char *const summaryName = "summary";

// Members are parsed in place: every slice of the text is followed by at least simdjson's
// padding when the buffer has that much room after its end (the index reads the file that
// way); otherwise the text is copied once.
const char *paddedData(const QByteArray &json, QByteArray &copy)
{
    if (size_t(json.capacity() - json.size()) >= simdjson::SIMDJSON_PADDING)
        return json.constData();
    // The reserve has to come first: a null QByteArray would simply share json's buffer on append,
    // without the padding. The copy belongs to the caller and must outlive the pointer returned.
    copy.reserve(json.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    copy.append(json);
    return copy.constData();
}

} // namespace

std::optional<QHash<QString, UsageIndexEntry>> UsageCache::decode(const QByteArray &json)
{
    QByteArray copy;
    const char *data = paddedData(json, copy);
    MemberScanner scanner(data, data + json.size());
    if (!scanner.take('{'))
        return std::nullopt;
    QHash<QString, UsageIndexEntry> entries;
    dom::parser parser;
    EntryReader reader;
    // An empty object gives an empty hash, not a failure. Further on, a comma demands another
    // member, so a trailing comma fails in string() and a missing one at the closing brace below.
    bool more = !scanner.peek('}');
    while (more) {
        const char *nameBegin, *nameEnd, *valueBegin, *valueEnd;
        QString name;
        // The name is turned into a QString before the value is parsed, because both use the one
        // parser and each parse overwrites the last.
        if (!scanner.string(nameBegin, nameEnd) || !scanner.take(':')
            || !scanner.object(valueBegin, valueEnd)
            || !memberName(parser, nameBegin, nameEnd, name))
            return std::nullopt;
        more = scanner.take(',');
        // The summary has been stepped over by its braces alone; its content is not parsed here,
        // so a fault inside it does not show.
        if (name == QLatin1StringView(summaryName))
            continue;
        dom::object object;
        UsageIndexEntry entry;
        if (parser.parse(valueBegin, size_t(valueEnd - valueBegin), false).get_object().get(object)
            || !reader.read(object, entry))
            return std::nullopt;
        // A path that occurs twice keeps the later entry.
        entries.insert(name, std::move(entry));
    }
    if (!scanner.take('}') || !scanner.atEnd())
        return std::nullopt;
    return entries;
}

std::optional<UsageCache::Summary> UsageCache::decodeSummary(const QByteArray &json)
{
    QByteArray copy;
    const char *data = paddedData(json, copy);
    MemberScanner scanner(data, data + json.size());
    const char *nameBegin, *nameEnd, *valueBegin, *valueEnd;
    // The name is compared as raw bytes without its two quotes, 9 - 2 = 7 for the right one. It
    // must be the first member, so a text encoded without a summary gives nothing here.
    if (!scanner.take('{') || !scanner.string(nameBegin, nameEnd) || !scanner.take(':')
        || std::string_view(nameBegin + 1, size_t(nameEnd - nameBegin - 2)) != summaryName
        || !scanner.object(valueBegin, valueEnd))
        return std::nullopt;
    dom::parser parser;
    dom::object object;
    Summary summary;
    qint64 followingBytes = 0;
    // The length is compared before the lists are read: a summary ending at byte 300 of a
    // 1000-byte text must state 700, and if the text is cut to 900 the 600 left do not match. The
    // entries themselves are not looked at, so success says nothing about their content.
    if (parser.parse(valueBegin, size_t(valueEnd - valueBegin), false).get_object().get(object)
        || !readInteger(object, "followingBytes", followingBytes)
        || followingBytes != qint64(json.size() - (valueEnd - data)) || !SummaryReader().read(object, summary))
        return std::nullopt;
    return summary;
}
