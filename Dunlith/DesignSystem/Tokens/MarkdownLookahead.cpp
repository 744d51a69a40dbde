/*
 * Indexes a text once so that a parser can ask what lies ahead without scanning it again. The
 * constructor records positions of delimiters, backtick runs, spaces and parentheses; the queries
 * then find the first one at or after an offset by binary search, with -1 for none. The lists must
 * stay in rising order, which filling them from left to right ensures. spacesEnd() scans instead
 * and remembers its last run, so one object must not be queried from several threads at once.
 */
#include "DesignSystem/Tokens/MarkdownLookahead.h"

#include <algorithm>

namespace {

// The characters next() answers for, in the order of their position lists.
constexpr std::array<char16_t, 6> followed {u'>', u'<', u')', u'"', u'\'', u'\n'};

} // namespace

MarkdownLookahead::MarkdownLookahead(const QString &text) : m_text(text)
{
    for (int i = 0; i < m_text.size(); ++i) {
        if (std::vector<int> *positions = positionsOf(m_text.at(i)))
            positions->push_back(i);
    }
    findBacktickRuns();
    findParentheses();
}

std::vector<int> *MarkdownLookahead::positionsOf(QChar c)
{
    // The index in `followed` is also the index in m_positions, so the two must keep the same
    // length and order.
    const auto found = std::find(followed.begin(), followed.end(), c.unicode());
    return found == followed.end() ? nullptr : &m_positions[size_t(found - followed.begin())];
}

const std::vector<int> *MarkdownLookahead::positionsOf(QChar c) const
{
    return const_cast<MarkdownLookahead *>(this)->positionsOf(c);
}

void MarkdownLookahead::findBacktickRuns()
{
    for (int i = 0; i < m_text.size();) {
        if (m_text.at(i) != u'`') {
            ++i;
            continue;
        }
        const int start = i;
        while (i < m_text.size() && m_text.at(i) == u'`')
            ++i;
        // Keyed by the exact length, because only a run of equal length closes a code span: "``a`"
        // records length 2 at 0 and length 1 at 3.
        m_backtickRuns[i - start].push_back(start);
    }
}

// As a destination is read: a backslash takes the character after it, whatever it is.
void MarkdownLookahead::findParentheses()
{
    int depth = 0;
    for (int i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        // Skipping the next character keeps an escaped parenthesis out of the depth and lets an
        // escaped space pass without ending the destination.
        if (c == u'\\' && i + 1 < m_text.size()) {
            ++i;
        } else if (c.isSpace()) {
            m_spaces.push_back(i);
        } else if (c == u'(') {
            m_opens.push_back(i);
            ++depth;
        } else if (c == u')') {
            m_closes.push_back(i);
            // Filed under the depth before this ")" is counted, which is what destinationEnd()
            // looks up. An unmatched ")" takes the depth below zero, which is simply another key.
            m_closesByDepth[depth].push_back(i);
            --depth;
        }
    }
}

int MarkdownLookahead::firstAtOrAfter(const std::vector<int> &positions, int from)
{
    // A position equal to `from` counts as found.
    const auto found = std::lower_bound(positions.begin(), positions.end(), from);
    return found == positions.end() ? -1 : *found;
}

int MarkdownLookahead::countBefore(const std::vector<int> &positions, int from)
{
    return int(std::lower_bound(positions.begin(), positions.end(), from) - positions.begin());
}

int MarkdownLookahead::next(QChar c, int from) const
{
    const std::vector<int> *positions = positionsOf(c);
    // Asking for a character not in `followed` is a caller's error; without assertions it reads as
    // "not found".
    Q_ASSERT(positions);
    return positions ? firstAtOrAfter(*positions, from) : -1;
}

int MarkdownLookahead::backtickRun(int length, int from) const
{
    const auto runs = m_backtickRuns.constFind(length);
    return runs == m_backtickRuns.cend() ? -1 : firstAtOrAfter(*runs, from);
}

int MarkdownLookahead::destinationEnd(int from) const
{
    // The end of the text stands when neither a space nor a closing parenthesis follows.
    int end = int(m_text.size());
    if (const int space = firstAtOrAfter(m_spaces, from); space >= 0)
        end = space;
    // The ")" that closes the destination is the first one after `from` with as many "(" open
    // before it as there are before `from`.
    const int depth = countBefore(m_opens, from) - countBefore(m_closes, from);
    if (const auto closes = m_closesByDepth.constFind(depth); closes != m_closesByDepth.cend()) {
        if (const int close = firstAtOrAfter(*closes, from); close >= 0)
            end = std::min(end, close);
    }
    return end;
}

int MarkdownLookahead::spacesEnd(int from) const
{
    // Any offset inside the remembered run has the same end, so stepping through a long run of
    // spaces does not scan it again each time.
    if (from >= m_spacesFrom && from < m_spacesTo)
        return m_spacesTo;
    int end = from;
    while (end < m_text.size() && m_text.at(end).isSpace())
        ++end;
    // An empty run is not remembered, so the last real one stays available.
    if (end > from) {
        m_spacesFrom = from;
        m_spacesTo = end;
    }
    return end;
}
