#pragma once

// Member readers over simdjson's DOM shared by the log reader and the cache; included by
// this library's sources only.

#include "Base/Utf8Text.h"

#include <QString>
#include <QtGlobal>

#include <simdjson.h>

#include <string>
#include <string_view>

namespace JsonMembers {

enum class Member { Absent, Present, Mistyped };

// A member that must be a string when present; null counts as absent.
inline Member string(const simdjson::dom::object &object, std::string_view key,
                     std::string_view &out)
{
    simdjson::dom::element value;
    if (object.at_key(key).get(value) || value.is_null())
        return Member::Absent;
    return value.get_string().get(out) ? Member::Mistyped : Member::Present;
}

// A JSON number that is a whole value within 64 bits (5 and 5.0 alike).
inline bool integer(const simdjson::dom::element &value, qint64 &out)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64: {
        int64_t n = 0;
        if (value.get_int64().get(n))
            return false;
        out = n;
        return true;
    }
    case simdjson::dom::element_type::DOUBLE: {
        double d = 0;
        if (value.get_double().get(d) || !(d >= -9.2e18 && d <= 9.2e18) || d != double(qint64(d)))
            return false;
        out = qint64(d);
        return true;
    }
    default:
        return false;
    }
}

inline QString text(std::string_view utf8)
{
    return utf8Text(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

// Consecutive records repeat the same session, model and folder: decoding each text once and
// sharing the QString keeps the records small and the decoding fast.
class Interned
{
public:
    const QString &operator()(std::string_view utf8)
    {
        if (!m_valid || utf8 != m_bytes) {
            m_bytes.assign(utf8);
            m_text = text(utf8);
            m_valid = true;
        }
        return m_text;
    }

private:
    std::string m_bytes;
    QString m_text;
    bool m_valid = false;
};

} // namespace JsonMembers
