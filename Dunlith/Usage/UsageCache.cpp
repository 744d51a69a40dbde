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
    explicit Writer(qsizetype expectedSize) : m_buffer(std::max<qsizetype>(expectedSize, 64), Qt::Uninitialized) {}

    template <size_t N>
    void raw(const char (&text)[N])
    {
        ensure(N - 1);
        std::memcpy(m_buffer.data() + m_size, text, N - 1);
        m_size += N - 1;
    }

    void string(const QString &text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        ensure(text.size() * 6 + 2); // the longest form of one UTF-16 unit is \u00XX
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

    // Seconds since 2001, the shortest text that reads back as the same number.
    void date(const QDateTime &date)
    {
        ensure(32);
        char *out = m_buffer.data() + m_size;
        const double seconds = LogTimestamp::toReferenceSeconds(date.toMSecsSinceEpoch());
        m_size = std::to_chars(out, out + 32, seconds).ptr - m_buffer.data();
    }

    QByteArray take()
    {
        m_buffer.resize(m_size);
        return std::move(m_buffer);
    }

private:
    void ensure(qsizetype more)
    {
        if (m_buffer.size() - m_size < more)
            m_buffer.resize(std::max(m_buffer.size() * 2, m_size + more));
    }

    QByteArray m_buffer;
    qsizetype m_size = 0;
};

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
    out.raw(",\"totals\":{\"input\":");
    out.integer(record.totals.input);
    out.raw(",\"output\":");
    out.integer(record.totals.output);
    out.raw(",\"cacheRead\":");
    out.integer(record.totals.cacheRead);
    out.raw(",\"cacheWrite\":");
    out.integer(record.totals.cacheWrite);
    out.raw(",\"requests\":");
    out.integer(record.totals.requests);
    out.raw("},\"files\":[");
    for (qsizetype i = 0; i < record.files.size(); ++i) {
        if (i > 0)
            out.raw(",");
        out.string(record.files[i]);
    }
    out.raw("],\"subagent\":");
    if (record.subagent)
        out.raw("true}");
    else
        out.raw("false}");
}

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

QByteArray UsageCache::encode(const Entries &entries)
{
    qsizetype records = 0;
    for (const auto &[path, entry] : entries)
        records += entry.records.size();
    Writer out(records * 300 + entries.size() * 200 + 2);
    out.raw("{");
    bool firstEntry = true;
    for (const auto &[path, entry] : entries) {
        if (!firstEntry)
            out.raw(",");
        firstEntry = false;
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
    return out.take();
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
        int depth = 0;
        while (m_p < m_end) {
            const char c = *m_p;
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
    std::string_view text;
    if (parser.parse(begin, size_t(end - begin), false).get_string().get(text))
        return false;
    out = JsonMembers::text(text);
    return true;
}

} // namespace

std::optional<QHash<QString, UsageIndexEntry>> UsageCache::decode(const QByteArray &json)
{
    // Members are parsed in place: every slice of the text is followed by at least
    // simdjson's padding when the buffer has that much room after its end (the index reads
    // the file that way); otherwise the text is copied once.
    QByteArray copy;
    const char *data = json.constData();
    if (size_t(json.capacity() - json.size()) < simdjson::SIMDJSON_PADDING) {
        copy.reserve(json.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        copy.append(json);
        data = copy.constData();
    }
    MemberScanner scanner(data, data + json.size());
    if (!scanner.take('{'))
        return std::nullopt;
    QHash<QString, UsageIndexEntry> entries;
    dom::parser parser;
    EntryReader reader;
    bool more = !scanner.peek('}');
    while (more) {
        const char *nameBegin, *nameEnd, *valueBegin, *valueEnd;
        QString name;
        if (!scanner.string(nameBegin, nameEnd) || !scanner.take(':')
            || !scanner.object(valueBegin, valueEnd)
            || !memberName(parser, nameBegin, nameEnd, name))
            return std::nullopt;
        dom::object object;
        UsageIndexEntry entry;
        if (parser.parse(valueBegin, size_t(valueEnd - valueBegin), false).get_object().get(object)
            || !reader.read(object, entry))
            return std::nullopt;
        entries.insert(name, std::move(entry));
        more = scanner.take(',');
    }
    if (!scanner.take('}') || !scanner.atEnd())
        return std::nullopt;
    return entries;
}
