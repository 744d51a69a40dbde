#include "ClaudeConfig/ExactJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>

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
        result += QString::fromUtf8(run, p - run);
        if (p == end)
            break;
        const char escaped = p[1];
        p += 2;
        switch (escaped) {
        case 'b': result += u'\b'; break;
        case 'f': result += u'\f'; break;
        case 'n': result += u'\n'; break;
        case 'r': result += u'\r'; break;
        case 't': result += u'\t'; break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i)
                unit = char16_t(unit * 16 + hexValue(p[i]));
            p += 4;
            result += QChar(unit);  // a pair of escapes makes one character again
            break;
        }
        default: result += QLatin1Char(escaped); break;  // " \ /
        }
    }
    return result;
}

// A new string token, escaped as QJsonDocument escapes.
QByteArray encodeString(const QString &value)
{
    QByteArray out = "\"";
    const QByteArray utf8 = value.toUtf8();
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
    return out + '"';
}

// QJsonObject's order: by UTF-16 code units.
bool keyLess(const ExactJson::Member &member, const QString &key) { return member.key < key; }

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
            result.m_members.push_back({decodeString(keyText), std::move(keyText), std::move(*member)});
        } while (take(','));
        if (!take('}'))
            return fail();
        // Sorted and one per key; of equal keys the last one read stays.
        std::stable_sort(result.m_members.begin(), result.m_members.end(),
                         [](const auto &a, const auto &b) { return a.key < b.key; });
        auto last = std::unique(result.m_members.rbegin(), result.m_members.rend(),
                                [](const auto &a, const auto &b) { return a.key == b.key; });
        result.m_members.erase(result.m_members.begin(), last.base());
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

std::vector<ExactJson::Member>::iterator ExactJson::lowerBound(const QString &key)
{
    return std::lower_bound(m_members.begin(), m_members.end(), key, keyLess);
}

const ExactJson *ExactJson::member(const QString &key) const
{
    const auto found = std::lower_bound(m_members.cbegin(), m_members.cend(), key, keyLess);
    return found != m_members.cend() && found->key == key ? &found->value : nullptr;
}

void ExactJson::setMember(const QString &key, ExactJson value)
{
    const auto found = lowerBound(key);
    if (found != m_members.end() && found->key == key)
        found->value = std::move(value);
    else
        m_members.insert(found, {key, encodeString(key), std::move(value)});
}

bool ExactJson::removeMember(const QString &key)
{
    const auto found = lowerBound(key);
    if (found == m_members.end() || found->key != key)
        return false;
    m_members.erase(found);
    return true;
}

ExactJson &ExactJson::objectMember(const QString &key)
{
    auto found = lowerBound(key);
    if (found == m_members.end() || found->key != key)
        found = m_members.insert(found, {key, encodeString(key), object()});
    else if (!found->value.isObject())
        found->value = object();
    return found->value;
}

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
    default: return std::strtod(m_text.constData(), nullptr);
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
