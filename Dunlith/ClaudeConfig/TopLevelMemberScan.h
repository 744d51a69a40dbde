#pragma once

#include "ClaudeConfig/ExactJson.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

#include <tl/expected.hpp>

// Takes one member of a JSON object's top level out of a text that arrives in pieces, so
// that a file far larger than the member (~/.claude.json keeps every project's history) is
// read a piece at a time instead of whole. The whole text is still checked as the exact
// reader checks it (standard JSON, an object at the top, no deeper than
// ExactJson::deepestNesting), so a file caught half written is not taken for one without
// the member. A byte order mark before the object is allowed, as Qt's reader allows it.
class TopLevelMemberScan
{
public:
    // The member's text is kept up to `maxMemberBytes`: the scan's memory follows the
    // member, bounded, whatever the size of the text.
    explicit TopLevelMemberScan(const QString &key,
                                qsizetype maxMemberBytes = std::numeric_limits<qsizetype>::max());

    // False once the text can no longer be JSON, or the member is longer than the scan
    // keeps: the rest need not be read.
    bool feed(QByteArrayView piece);
    // Whether the member is longer than the scan keeps; finish() then tells nothing of it.
    bool memberTooLarge() const { return m_memberTooLarge; }

    // The member's value as written (of a key written twice, the last one, as JavaScript
    // reads the file); none when the object has no such member.
    tl::expected<std::optional<QByteArray>, ExactJson::Problem> finish() const;

private:
    // What the grammar allows next, outside a token.
    enum class Expect { byteOrderMark, document, keyOrEnd, key, colon, value, valueOrEnd, commaOrEnd, nothing };
    // The token being read, which may go on in the next piece.
    enum class Token { none, key, string, number, literal };
    enum class Number { start, afterMinus, zero, integer, point, fraction, exponent, exponentSign, exponentDigits };

    // Bytes kept from the pieces between two moments of the text, up to a size: past it,
    // the recording stops and says so.
    struct Recording
    {
        qsizetype capacity;
        bool active = false;
        bool overflowed = false;
        QByteArray bytes {};
        const char *from = nullptr;  // in the current piece

        void start(const char *at);
        void stop(const char *at);
        void flush(const char *pieceEnd);

    private:
        void keep(const char *to);
    };

    const char *outsideToken(const char *p, const char *end);
    const char *startValue(const char *p);
    const char *close(const char *p, char opener);
    const char *continueString(const char *p, const char *end);
    const char *continueEscape(const char *p);
    const char *continueNumber(const char *p, const char *end);
    const char *continueLiteral(const char *p);
    void endString(const char *after);
    void valueDone(const char *after);
    bool keyIsWanted() const;
    const char *fail(ExactJson::Problem problem = ExactJson::Problem::syntax);

    QString m_key;
    QByteArray m_keyUtf8;

    Expect m_expect = Expect::byteOrderMark;
    Token m_token = Token::none;
    std::vector<char> m_open;  // the openers of the containers around the current position
    int m_byteOrderMarkSeen = 0;
    int m_escape = 0;  // in a string: 0 outside an escape, 1 after the backslash, 2-5 in \uXXXX
    Number m_number = Number::start;
    const char *m_literal = nullptr;
    bool m_wantedKey = false;

    Recording m_topKey;  // the top-level key being read, quotes included; a longer one than
                         // the key could be written is not recorded to its end
    Recording m_value;
    std::optional<QByteArray> m_found;
    bool m_memberTooLarge = false;
    std::optional<ExactJson::Problem> m_problem;
};
