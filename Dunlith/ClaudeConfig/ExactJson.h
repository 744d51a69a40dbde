#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <utility>
#include <vector>

#include <tl/expected.hpp>

// A JSON value that keeps the exact text of every number, string and literal it was read
// from, so that writing it back changes nothing the program did not change: integers
// beyond 64 bits, 1.0, 1E5, 2.50, -0.0, 1e400 and escapes such as \u00e9 come out as they
// went in. An object holds one member per key as written (of a key written twice, the last
// one, as JavaScript reads the file) in the order QJsonObject keeps, so the written form is
// the one QJsonDocument writes: indented by four spaces, keys sorted, "/" never escaped.
//
// Keys written differently can read alike: bytes that are not UTF-8 all read as U+FFFD, as
// the Claude programs read them. Each such member is kept, in the order of the file, and the
// last of them is the one the key stands for (in toQJson() too), as for JavaScript; the
// member functions name a key as it reads, and removeMember() removes every member that
// reads so.
class ExactJson
{
public:
    struct Member;

    // Why a text is not a JSON value.
    enum class Problem {
        syntax,   // not standard JSON (no comments, no trailing commas)
        tooDeep,  // objects and arrays nested deeper than deepestNesting
    };
    static constexpr int deepestNesting = 1024;

    static tl::expected<ExactJson, Problem> parse(const QByteArray &text);

    static ExactJson object();
    static ExactJson array();
    static ExactJson string(const QString &value);
    static ExactJson boolean(bool value);

    bool isObject() const { return m_type == Type::object; }

    // The member's value (of keys that read as `key`, the last one); none when absent or
    // when this is no object.
    const ExactJson *member(const QString &key) const;
    // Whether the member changed: setting the very text a member holds changes nothing.
    bool setMember(const QString &key, ExactJson value);
    // Removes every member whose key reads as `key`; whether there was one.
    bool removeMember(const QString &key);
    // The member as an object to change in place: one of another type, or none, is replaced
    // by an empty object first.
    ExactJson &objectMember(const QString &key);

    // The value as Qt reads JSON (numbers as doubles: a number too large for one is
    // infinite, so no longer a whole number).
    QJsonValue toQJson() const;
    // The written form, ending in a line feed.
    QByteArray toIndentedJson() const;

    // The same text: the same members with the same values, written alike.
    bool operator==(const ExactJson &other) const;

private:
    enum class Type { object, array, scalar };
    friend class ExactJsonParser;

    explicit ExactJson(Type type, QByteArray text = {}) : m_type(type), m_text(std::move(text)) {}
    // The members whose keys read as `key`, [first, end): where a new one would go when none.
    std::pair<size_t, size_t> membersReadAs(const QString &key) const;
    static Member newMember(const QString &key, ExactJson value);
    void write(QByteArray &out, int indent) const;

    Type m_type;
    QByteArray m_text;  // a scalar's token exactly as read (a string with its quotes)
    std::vector<Member> m_members;  // sorted by key as it reads
    std::vector<ExactJson> m_elements;
};

struct ExactJson::Member
{
    QString key;
    QByteArray keyText;   // the key's token as read, with its quotes and escapes
    QByteArray keyBytes;  // what the key stands for, byte for byte (valid UTF-8 or not)
    ExactJson value;

    bool operator==(const Member &other) const = default;
};
