#include "ClaudeConfig/ExactJson.h"

#include "Base/Utf8Text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cstdlib>

#include <locale.h>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of the four hex digits of a \u escape.
char16_t unitAt(const char *hex)
{
    char16_t unit = 0;
    for (int i = 0; i < 4; ++i)
        unit = char16_t(unit * 16 + hexValue(hex[i]));
    return unit;
}

// The character of a one-letter escape: \b \f \n \r \t, and " \ / as themselves.
char unescaped(char escaped)
{
    switch (escaped) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return escaped;
    }
}

// The text of a string token that the parser has already checked, quotes included.
QString decodeString(const QByteArray &token)
{
    QString result;
    const char *p = token.constData() + 1;
    const char *const end = token.constData() + token.size() - 1;
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '\\')
            ++p;
        result += utf8Text(QByteArrayView(run, p - run));
        if (p == end)
            break;
        if (p[1] == 'u') {
            result += QChar(unitAt(p + 2));  // a pair of escapes makes one character again
            p += 6;
        } else {
            result += QLatin1Char(unescaped(p[1]));
            p += 2;
        }
    }
    return result;
}

// UTF-8 of a code point; a lone surrogate takes the same three-byte form as its neighbours.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The bytes a checked string token stands for: its own bytes as they are, valid UTF-8 or
// not, and each escape as the UTF-8 of what it names. Two keys are one key exactly when
// these bytes are the same, so keys that are not valid UTF-8 stay apart.
QByteArray decodeBytes(const QByteArray &token)
{
    if (!token.contains('\\'))
        return token.mid(1, token.size() - 2);
    QByteArray bytes;
    const char *p = token.constData() + 1;
    const char *const end = token.constData() + token.size() - 1;
    while (p < end) {
        if (*p != '\\') {
            bytes += *p++;
            continue;
        }
        if (p[1] != 'u') {
            bytes += unescaped(p[1]);
            p += 2;
            continue;
        }
        char32_t c = unitAt(p + 2);
        p += 6;
        if (QChar::isHighSurrogate(c) && end - p >= 6 && p[0] == '\\' && p[1] == 'u'
            && QChar::isLowSurrogate(unitAt(p + 2))) {
            c = QChar::surrogateToUcs4(char16_t(c), unitAt(p + 2));
            p += 6;
        }
        appendUtf8(bytes, c);
    }
    return bytes;
}

// A number token's value, read the same in every locale (the C library's reader follows
// LC_NUMERIC, which Qt sets from the environment: "0.75" would read as 0 in French). A
// number beyond a double is infinite, one too small for it zero.
double numberValue(const QByteArray &token)
{
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return ::strtod_l(token.constData(), nullptr, cLocale);
}

// UTF-8 text in a string token, escaped as QJsonDocument escapes.
void appendEscaped(QByteArray &out, const QByteArray &utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (uchar(c) < 0x20)
                out += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
}

// A new string token. A lone surrogate, which has no UTF-8, is written as its escape, as
// JavaScript writes it: the token reads back as the same text.
QByteArray encodeString(const QString &value)
{
    QByteArray out = "\"";
    const QStringView text(value);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            appendEscaped(out, text.sliced(runStart, i - runStart).toUtf8());
            out += "\\u" + QByteArray::number(text[i].unicode(), 16);
            runStart = i + 1;
        }
    }
    appendEscaped(out, text.sliced(runStart).toUtf8());
    return out + '"';
}

// QJsonObject's order, by UTF-16 code units of the keys as they read.
bool readsBefore(const ExactJson::Member &member, const QString &key) { return member.key < key; }
bool readsAfter(const QString &key, const ExactJson::Member &member) { return key < member.key; }

// The members sorted by their keys as they read, and one per key as written: of a key
// written twice, the last one read stays, where it was read. Keys written differently that
// read alike (bytes that are not UTF-8 read as U+FFFD) keep the order of the file, so that
// the last of them, the one JavaScript keeps, stays the last.
void sortAsRead(std::vector<ExactJson::Member> &members)
{
    std::stable_sort(members.begin(), members.end(),
                     [](const ExactJson::Member &a, const ExactJson::Member &b) { return a.key < b.key; });
    std::vector<ExactJson::Member> kept;
    kept.reserve(members.size());
    for (auto group = members.begin(); group != members.end();) {
        const auto groupEnd = std::upper_bound(group, members.end(), group->key, readsAfter);
        if (groupEnd - group == 1) {
            kept.push_back(std::move(*group));
        } else {
            const size_t groupStart = kept.size();
            QSet<QByteArray> later;
            for (auto member = groupEnd; member != group;) {
                --member;
                if (!later.contains(member->keyBytes)) {
                    later.insert(member->keyBytes);
                    kept.push_back(std::move(*member));
                }
            }
            std::reverse(kept.begin() + qsizetype(groupStart), kept.end());
        }
        group = groupEnd;
    }
    members = std::move(kept);
}

} // namespace

// Standard JSON (RFC 8259), one value with white space around it; a scalar keeps its text.
class ExactJsonParser
{
public:
    explicit ExactJsonParser(const QByteArray &text)
        : m_p(text.constData())
        , m_end(text.constData() + text.size())
    {
    }

    tl::expected<ExactJson, ExactJson::Problem> document()
    {
        skipSpace();
        std::optional<ExactJson> value = this->value(0);
        skipSpace();
        if (!value || m_p != m_end)
            return tl::make_unexpected(m_problem);
        return std::move(*value);
    }

private:
    using Type = ExactJson::Type;

    std::optional<ExactJson> fail(ExactJson::Problem problem = ExactJson::Problem::syntax)
    {
        m_problem = problem;
        return std::nullopt;
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    bool take(char c)
    {
        skipSpace();
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    std::optional<ExactJson> value(int depth)
    {
        if (m_p == m_end)
            return fail();
        switch (*m_p) {
        case '{': return object(depth + 1);
        case '[': return array(depth + 1);
        case '"': return scalar(stringEnd());
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        default: return scalar(numberEnd());
        }
    }

    std::optional<ExactJson> scalar(const char *end)
    {
        if (!end)
            return fail();
        ExactJson value(Type::scalar, QByteArray(m_p, end - m_p));
        m_p = end;
        return value;
    }

    std::optional<ExactJson> literal(std::string_view word)
    {
        if (std::string_view(m_p, std::min<size_t>(word.size(), m_end - m_p)) != word)
            return fail();
        return scalar(m_p + word.size());
    }

    // Where the string token starting at m_p ends; none when it is malformed.
    const char *stringEnd() const
    {
        for (const char *p = m_p + 1; p < m_end; ++p) {
            if (uchar(*p) < 0x20)
                return nullptr;
            if (*p == '"')
                return p + 1;
            if (*p != '\\')
                continue;
            if (++p == m_end)
                return nullptr;
            if (*p == 'u') {
                if (m_end - p < 5 || !std::all_of(p + 1, p + 5, [](char c) { return hexValue(c) >= 0; }))
                    return nullptr;
                p += 4;
            } else if (std::string_view("\"\\/bfnrt").find(*p) == std::string_view::npos) {
                return nullptr;
            }
        }
        return nullptr;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const char *numberEnd() const
    {
        const char *p = m_p;
        const auto digits = [&p, this] {
            const char *start = p;
            while (p < m_end && isDigit(*p))
                ++p;
            return p > start;
        };
        if (p < m_end && *p == '-')
            ++p;
        if (p < m_end && *p == '0')
            ++p;
        else if (!digits())
            return nullptr;
        if (p < m_end && *p == '.' && (++p, !digits()))
            return nullptr;
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < m_end && (*p == '+' || *p == '-'))
                ++p;
            if (!digits())
                return nullptr;
        }
        return p;
    }

    std::optional<ExactJson> object(int depth)
    {
        if (depth > ExactJson::deepestNesting)
            return fail(ExactJson::Problem::tooDeep);
        ++m_p;
        ExactJson result(Type::object);
        if (take('}'))
            return result;
        do {
            skipSpace();
            if (m_p == m_end || *m_p != '"')
                return fail();
            const char *keyEnd = stringEnd();
            if (!keyEnd)
                return fail();
            QByteArray keyText(m_p, keyEnd - m_p);
            m_p = keyEnd;
            if (!take(':'))
                return fail();
            skipSpace();
            std::optional<ExactJson> member = value(depth);
            if (!member)
                return std::nullopt;
            QByteArray keyBytes = decodeBytes(keyText);
            result.m_members.push_back({decodeString(keyText), std::move(keyText), std::move(keyBytes),
                                        std::move(*member)});
        } while (take(','));
        if (!take('}'))
            return fail();
        sortAsRead(result.m_members);
        return result;
    }

    std::optional<ExactJson> array(int depth)
    {
        if (depth > ExactJson::deepestNesting)
            return fail(ExactJson::Problem::tooDeep);
        ++m_p;
        ExactJson result(Type::array);
        if (take(']'))
            return result;
        do {
            skipSpace();
            std::optional<ExactJson> element = value(depth);
            if (!element)
                return std::nullopt;
            result.m_elements.push_back(std::move(*element));
        } while (take(','));
        if (!take(']'))
            return fail();
        return result;
    }

    const char *m_p;
    const char *const m_end;
    ExactJson::Problem m_problem = ExactJson::Problem::syntax;
};

tl::expected<ExactJson, ExactJson::Problem> ExactJson::parse(const QByteArray &text)
{
    return ExactJsonParser(text).document();
}

ExactJson ExactJson::object() { return ExactJson(Type::object); }
ExactJson ExactJson::array() { return ExactJson(Type::array); }
ExactJson ExactJson::string(const QString &value) { return ExactJson(Type::scalar, encodeString(value)); }
ExactJson ExactJson::boolean(bool value) { return ExactJson(Type::scalar, value ? "true" : "false"); }

std::pair<size_t, size_t> ExactJson::membersReadAs(const QString &key) const
{
    const auto first = std::lower_bound(m_members.cbegin(), m_members.cend(), key, readsBefore);
    const auto end = std::upper_bound(first, m_members.cend(), key, readsAfter);
    return {size_t(first - m_members.cbegin()), size_t(end - m_members.cbegin())};
}

ExactJson::Member ExactJson::newMember(const QString &key, ExactJson value)
{
    QByteArray keyText = encodeString(key);
    QByteArray keyBytes = decodeBytes(keyText);
    return {key, std::move(keyText), std::move(keyBytes), std::move(value)};
}

const ExactJson *ExactJson::member(const QString &key) const
{
    const auto [first, end] = membersReadAs(key);
    return first < end ? &m_members[end - 1].value : nullptr;
}

bool ExactJson::setMember(const QString &key, ExactJson value)
{
    const auto [first, end] = membersReadAs(key);
    if (first == end) {
        m_members.insert(m_members.begin() + qsizetype(first), newMember(key, std::move(value)));
        return true;
    }
    ExactJson &current = m_members[end - 1].value;
    if (current == value)
        return false;
    current = std::move(value);
    return true;
}

bool ExactJson::removeMember(const QString &key)
{
    const auto [first, end] = membersReadAs(key);
    m_members.erase(m_members.begin() + qsizetype(first), m_members.begin() + qsizetype(end));
    return first < end;
}

ExactJson &ExactJson::objectMember(const QString &key)
{
    auto [first, end] = membersReadAs(key);
    if (first == end) {
        m_members.insert(m_members.begin() + qsizetype(first), newMember(key, object()));
        return m_members[first].value;
    }
    ExactJson &current = m_members[end - 1].value;
    if (!current.isObject())
        current = object();
    return current;
}

bool ExactJson::operator==(const ExactJson &other) const = default;

QJsonValue ExactJson::toQJson() const
{
    switch (m_type) {
    case Type::object: {
        QJsonObject object;
        for (const Member &member : m_members)
            object.insert(member.key, member.value.toQJson());
        return object;
    }
    case Type::array: {
        QJsonArray array;
        for (const ExactJson &element : m_elements)
            array.append(element.toQJson());
        return array;
    }
    case Type::scalar:
        break;
    }
    switch (m_text.front()) {
    case '"': return decodeString(m_text);
    case 't': return true;
    case 'f': return false;
    case 'n': return QJsonValue::Null;
    default: return numberValue(m_text);
    }
}

QByteArray ExactJson::toIndentedJson() const
{
    QByteArray out;
    write(out, 0);
    return out + '\n';
}

void ExactJson::write(QByteArray &out, int indent) const
{
    if (m_type == Type::scalar) {
        out += m_text;
        return;
    }
    const QByteArray inner(4 * (indent + 1), ' ');
    const bool isObject = m_type == Type::object;
    out += isObject ? "{\n" : "[\n";
    const size_t count = isObject ? m_members.size() : m_elements.size();
    for (size_t i = 0; i < count; ++i) {
        out += inner;
        if (isObject) {
            out += m_members[i].keyText;
            out += ": ";
        }
        (isObject ? m_members[i].value : m_elements[i]).write(out, indent + 1);
        out += i + 1 < count ? ",\n" : "\n";
    }
    out += QByteArray(4 * indent, ' ');
    out += isObject ? '}' : ']';
}
