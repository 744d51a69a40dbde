#include "Usage/LogRecordReader.h"

#include "Base/Utf8Text.h"
#include "Usage/ClaudeCodeLog.h"
#include "Usage/JsonMembers.h"
#include "Usage/LogLineRepair.h"
#include "Usage/LogTimestamp.h"

#include <QHash>

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dom = simdjson::dom;

namespace {

using JsonMembers::Member;
const auto stringMember = JsonMembers::string;

// The message's usage; all zero when it is absent, not an object, or when one of the four
// counters is neither absent, null nor a count: a whole number within 64 bits that is not
// negative. (A number beyond 64 bits, which the line's repair turned into a double, is
// beyond what a double within 64 bits holds, so it is no count either.)
UsageTotals readUsage(const dom::object &message)
{
    UsageTotals totals;
    totals.requests = 1;
    dom::object usage;
    if (message.at_key("usage").get_object().get(usage))
        return totals;
    const std::pair<std::string_view, qint64 UsageTotals::*> counters[] = {
        {"input_tokens", &UsageTotals::input},
        {"output_tokens", &UsageTotals::output},
        {"cache_read_input_tokens", &UsageTotals::cacheRead},
        {"cache_creation_input_tokens", &UsageTotals::cacheWrite},
    };
    UsageTotals read = totals;
    for (const auto &[key, field] : counters) {
        dom::element value;
        if (usage.at_key(key).get(value) || value.is_null())
            continue;
        if (!JsonMembers::integer(value, read.*field) || read.*field < 0)
            return totals;
    }
    return read;
}

// Paths edited by the message's tool uses, in content order, repeats kept. A block that is
// not an object with a string "type" empties the whole list, as does content that is not an
// array; a block input whose "file_path" or "notebook_path" is not a string counts as absent.
std::vector<std::string_view> editedPaths(const dom::object &message)
{
    std::vector<std::string_view> paths;
    dom::array content;
    if (message.at_key("content").get_array().get(content))
        return paths;
    for (const dom::element block : content) {
        dom::object object;
        std::string_view type;
        if (block.get_object().get(object) || stringMember(object, "type", type) != Member::Present)
            return {};
        if (type != "tool_use")
            continue;
        std::string_view name;
        if (stringMember(object, "name", name) != Member::Present
            || !ClaudeCodeLog::editTools().contains(JsonMembers::text(name)))
            continue;
        dom::object input;
        if (object.at_key("input").get_object().get(input))
            continue;
        std::string_view filePath, notebookPath;
        const Member file = stringMember(input, "file_path", filePath);
        const Member notebook = stringMember(input, "notebook_path", notebookPath);
        if (file == Member::Mistyped || notebook == Member::Mistyped)
            continue;
        if (file == Member::Present)
            paths.push_back(filePath);
        else if (notebook == Member::Present)
            paths.push_back(notebookPath);
    }
    return paths;
}

} // namespace

// The JSON parser and its scratch texts serve every log; the rest is the log's own.
struct LogRecordReader::Parser
{
    void lines(const char *begin, const char *end, const char *readableEnd);
    void line(const char *begin, const char *end, const char *dataEnd);
    void use(const dom::object &line);

    struct Seen
    {
        qsizetype position;
        qint64 tokens;
    };
    struct Log
    {
        bool subagent = false;
        QHash<QByteArray, Seen> seen;
        JsonMembers::Interned session, model, cwd;
    };

    dom::parser m_parser;
    std::string m_padded;
    std::string m_repaired;
    // The log's records; kept with its capacity, so that its growth is paid once per reader.
    std::vector<UsageRecord> m_records;
    Log m_log;
};

void LogRecordReader::Parser::line(const char *begin, const char *end, const char *dataEnd)
{
    const size_t length = size_t(end - begin);
    dom::element document;
    // simdjson reads a little past the end of its input. Inside the file's bytes that is
    // the next line, which is harmless; near the end of the data the line is copied.
    simdjson::error_code error;
    if (size_t(dataEnd - end) >= simdjson::SIMDJSON_PADDING) {
        error = m_parser.parse(begin, length, false).get(document);
    } else {
        m_padded.assign(begin, length);
        m_padded.append(simdjson::SIMDJSON_PADDING, '\0');
        error = m_parser.parse(m_padded.data(), length, false).get(document);
    }
    // Text that is not valid Unicode somewhere in the line (a cut emoji in a message), or a
    // number the parser cannot hold (in a tool argument the model chose), must not cost the
    // response its usage: the line is read again with that text or number replaced.
    if (error && LogLineRepair::repair(std::string_view(begin, length), m_repaired)) {
        const size_t repairedLength = m_repaired.size();
        m_repaired.append(simdjson::SIMDJSON_PADDING, '\0');
        error = m_parser.parse(m_repaired.data(), repairedLength, false).get(document);
    }
    dom::object object;
    if (error || document.get_object().get(object))
        return;
    use(object);
}

void LogRecordReader::Parser::use(const dom::object &line)
{
    std::string_view type, requestId, sessionId, timestamp, cwd;
    if (stringMember(line, "type", type) != Member::Present || type != "assistant")
        return;
    const Member request = stringMember(line, "requestId", requestId);
    const Member session = stringMember(line, "sessionId", sessionId);
    const Member time = stringMember(line, "timestamp", timestamp);
    const Member folder = stringMember(line, "cwd", cwd);
    if (request == Member::Mistyped || session == Member::Mistyped || time == Member::Mistyped
        || folder == Member::Mistyped)
        return;

    bool sidechain = false;
    dom::element value;
    if (!line.at_key("isSidechain").get(value) && !value.is_null()
        && value.get_bool().get(sidechain))
        return;

    dom::object message;
    if (line.at_key("message").get(value) || value.is_null() || value.get_object().get(message))
        return;
    std::string_view messageId, model;
    const bool hasId = stringMember(message, "id", messageId) == Member::Present;
    if (stringMember(message, "model", model) != Member::Present || model == "<synthetic>")
        return;
    if (session != Member::Present || time != Member::Present)
        return;
    const std::optional<qint64> msecs =
        LogTimestamp::parseMSecs(QByteArrayView(timestamp.data(), qsizetype(timestamp.size())));
    if (!msecs)
        return;

    QByteArray key;
    if (request == Member::Present)
        key = QByteArray(requestId.data(), qsizetype(requestId.size()));
    else if (hasId)
        key = QByteArray(messageId.data(), qsizetype(messageId.size()));
    else
        key = QByteArray(sessionId.data(), qsizetype(sessionId.size())) + '|'
              + QByteArray(timestamp.data(), qsizetype(timestamp.size()));

    const UsageTotals totals = readUsage(message);
    const std::vector<std::string_view> edited = editedPaths(message);

    const auto seen = m_log.seen.find(key);
    if (seen == m_log.seen.end()) {
        UsageRecord record;
        record.requestId = utf8Text(key);
        record.sessionId = m_log.session(sessionId);
        record.date = QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
        record.model = m_log.model(model);
        record.cwd = folder == Member::Present ? m_log.cwd(cwd) : QString();
        record.totals = totals;
        for (const std::string_view path : edited) {
            const QString text = JsonMembers::text(path);
            if (!record.files.contains(text))
                record.files.append(text);
        }
        record.subagent = m_log.subagent || sidechain;
        m_log.seen.insert(key, {qsizetype(m_records.size()), totals.tokens()});
        m_records.push_back(std::move(record));
        return;
    }

    // Claude Code writes one line per content block of a response, all with the same key;
    // earlier lines may carry a partial output count, so the largest counts are the real ones.
    UsageRecord &record = m_records[size_t(seen->position)];
    const qint64 tokens = totals.tokens();
    if (tokens > seen->tokens) {
        seen->tokens = tokens;
        record.totals = totals;
    }
    for (const std::string_view path : edited) {
        const QString text = JsonMembers::text(path);
        if (!record.files.contains(text))
            record.files.append(text);
    }
}

namespace {

// The first marker in [p, end), or nothing. Two bytes of the marker that rarely stand at
// that distance in a log ("y" of "type" and "i" of "assistant") are looked for many
// positions at a time; only where both stand is the whole marker compared. The search runs
// over every byte of every log, so it uses the widest vectors the processor has.
constexpr std::string_view markerText(ClaudeCodeLog::marker.data(), size_t(ClaudeCodeLog::marker.size()));
constexpr size_t markerFirst = 2, markerSecond = 11;
static_assert(markerText[markerFirst] == 'y' && markerText[markerSecond] == 'i');

const char *findMarkerTail(const char *p, const char *end)
{
    if (end - p < qsizetype(markerText.size()))
        return nullptr;
    return static_cast<const char *>(::memmem(p, size_t(end - p), markerText.data(), markerText.size()));
}

#if defined(__x86_64__)
// The first of the candidate positions (a bit per byte from p) where the whole marker stands.
const char *markerAmong(const char *p, unsigned candidates)
{
    for (; candidates; candidates &= candidates - 1) {
        const char *at = p + __builtin_ctz(candidates);
        if (std::memcmp(at, markerText.data(), markerText.size()) == 0)
            return at;
    }
    return nullptr;
}

__attribute__((target("avx2"))) const char *findMarkerWide(const char *p, const char *end)
{
    const __m256i wantFirst = _mm256_set1_epi8(markerText[markerFirst]);
    const __m256i wantSecond = _mm256_set1_epi8(markerText[markerSecond]);
    while (end - p >= qsizetype(markerText.size() + 31)) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + markerFirst));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + markerSecond));
        const unsigned mask = unsigned(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, wantFirst), _mm256_cmpeq_epi8(b, wantSecond))));
        if (const char *at = markerAmong(p, mask))
            return at;
        p += 32;
    }
    return findMarkerTail(p, end);
}

const char *findMarkerNarrow(const char *p, const char *end)
{
    const __m128i wantFirst = _mm_set1_epi8(markerText[markerFirst]);
    const __m128i wantSecond = _mm_set1_epi8(markerText[markerSecond]);
    while (end - p >= qsizetype(markerText.size() + 15)) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + markerFirst));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + markerSecond));
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, wantFirst), _mm_cmpeq_epi8(b, wantSecond))));
        if (const char *at = markerAmong(p, mask))
            return at;
        p += 16;
    }
    return findMarkerTail(p, end);
}

const char *findMarker(const char *p, const char *end)
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide ? findMarkerWide(p, end) : findMarkerNarrow(p, end);
}
#else
const char *findMarker(const char *p, const char *end)
{
    return findMarkerTail(p, end);
}
#endif

} // namespace

// Hands the parser each line of [begin, end) that holds the marker. Lines end at 0x0A or at
// `end`; the memory after `end` is readable up to `readableEnd`.
void LogRecordReader::Parser::lines(const char *begin, const char *end, const char *readableEnd)
{
    const char *position = begin; // always the start of a line
    // Find the marker first and only then the line around it: most lines (user turns, tool
    // results) never contain it, and some of them are megabytes long.
    while (position < end) {
        const char *at = findMarker(position, end);
        if (!at)
            break;
        const void *newlineBefore = ::memrchr(position, '\n', size_t(at - position));
        const char *lineStart = newlineBefore ? static_cast<const char *>(newlineBefore) + 1 : position;
        const void *newlineAfter = ::memchr(at, '\n', size_t(end - at));
        const char *lineEnd = newlineAfter ? static_cast<const char *>(newlineAfter) : end;
        line(lineStart, lineEnd, readableEnd);
        position = lineEnd + 1;
    }
}

LogRecordReader::LogRecordReader() : m_parser(std::make_unique<Parser>()) {}

LogRecordReader::~LogRecordReader() = default;

void LogRecordReader::start(bool subagent)
{
    m_parser->m_log = {};
    m_parser->m_log.subagent = subagent;
    m_parser->m_records.clear();
}

void LogRecordReader::read(const char *begin, const char *end, const char *readableEnd)
{
    m_parser->lines(begin, end, readableEnd);
}

QList<UsageRecord> LogRecordReader::finish()
{
    QList<UsageRecord> records;
    records.reserve(qsizetype(m_parser->m_records.size()));
    std::move(m_parser->m_records.begin(), m_parser->m_records.end(), std::back_inserter(records));
    m_parser->m_records.clear();
    m_parser->m_log = {};
    return records;
}
