#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <vector>

// What the inline Markdown parser looks ahead for, found in one pass over the whole text, so
// that each look-ahead is a lookup. Searching the rest of the text again from each opener
// that never closes (a body of many "<", "[](<" or "[](x (") takes time growing with the
// square of its length: minutes for a megabyte.
class MarkdownLookahead
{
public:
    explicit MarkdownLookahead(const QString &text);

    // The first position at or after `from` that holds `c`, one of > < ) " ' and the line
    // feed; -1 when none does.
    int next(QChar c, int from) const;
    // The first run of exactly `length` backticks (with no backtick just before or after it)
    // that starts at or after `from`; -1 when none does.
    int backtickRun(int length, int from) const;
    // Where a link destination written without angle brackets that begins at `from` ends:
    // at the first whitespace or the first ")" that closes no "(" after `from`, neither of
    // them after a backslash, else at the end of the text. `from` follows "(" or whitespace.
    int destinationEnd(int from) const;
    // The first position at or after `from` that is not whitespace (the text's size when the
    // rest is whitespace).
    int spacesEnd(int from) const;

private:
    static int firstAtOrAfter(const std::vector<int> &positions, int from);
    static int countBefore(const std::vector<int> &positions, int from);
    std::vector<int> *positionsOf(QChar c);
    const std::vector<int> *positionsOf(QChar c) const;
    void findBacktickRuns();
    void findParentheses();

    const QString &m_text;
    // Where each character that next() answers for stands, in order.
    std::array<std::vector<int>, 6> m_positions;
    // The backtick runs' starts by their length.
    QHash<int, std::vector<int>> m_backtickRuns;
    // Outside a backslash's escape: the whitespace, the "(", and the ")" by how many "(" are
    // open before it.
    std::vector<int> m_spaces;
    std::vector<int> m_opens;
    std::vector<int> m_closes;
    QHash<int, std::vector<int>> m_closesByDepth;
    // The last run of whitespace spacesEnd() went through: many destinations may end at one.
    mutable int m_spacesFrom = 0;
    mutable int m_spacesTo = 0;
};
