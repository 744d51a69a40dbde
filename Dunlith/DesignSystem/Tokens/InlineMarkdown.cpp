#include "DesignSystem/Tokens/InlineMarkdown.h"

#include <array>
#include <vector>

namespace {

enum Style : unsigned { Strong = 1, Emphasis = 2, Code = 4, Strike = 8 };

struct Node
{
    QString text;
    unsigned style = 0;
    QString link;
};

// A run of *, _ or ~ that may open or close a span. Kept in a doubly linked list so that
// matched and skipped delimiters are removed in constant time.
struct Delimiter
{
    int node;
    QChar ch;
    int length;    // characters left in the node
    int original;  // characters in the run as written
    bool canOpen;
    bool canClose;
    int prev = -1;
    int next = -1;
};

struct Bracket
{
    int node;
    int delimiterBottom; // last delimiter before the bracket, -1 for none
    bool active = true;
};

bool isPunctuation(QChar c)
{
    return c.isPunct() || c.isSymbol();
}

bool isAsciiPunctuation(QChar c)
{
    return c.unicode() < 128 && c.isPrint() && !c.isLetterOrNumber() && !c.isSpace();
}

class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    AttributedText run()
    {
        int i = 0;
        while (i < m_text.size()) {
            const QChar c = m_text.at(i);
            if (c == QLatin1Char('\\') && i + 1 < m_text.size() && isAsciiPunctuation(m_text.at(i + 1))) {
                addText(QString(m_text.at(i + 1)));
                i += 2;
            } else if (c == QLatin1Char('`')) {
                i = codeSpan(i);
            } else if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~')) {
                i = delimiterRun(i);
            } else if (c == QLatin1Char('[')) {
                addText(QStringLiteral("["));
                m_brackets.push_back(Bracket{int(m_nodes.size()) - 1, m_lastDelimiter});
                ++i;
            } else if (c == QLatin1Char(']')) {
                i = closeBracket(i);
            } else if (c == QLatin1Char('<')) {
                i = autolink(i);
            } else {
                int end = i + 1;
                while (end < m_text.size() && !isSpecial(m_text.at(end)))
                    ++end;
                addText(m_text.mid(i, end - i));
                i = end;
            }
        }
        processEmphasis(-1);
        return collect();
    }

private:
    // Asked of every character of the text: a switch, not a search.
    static bool isSpecial(QChar c)
    {
        switch (c.unicode()) {
        case u'\\':
        case u'`':
        case u'*':
        case u'_':
        case u'~':
        case u'[':
        case u']':
        case u'<': return true;
        default: return false;
        }
    }

    void addText(const QString &text, unsigned style = 0, const QString &link = {})
    {
        m_nodes.push_back(Node{text, style, link});
    }

    int runLength(int i, QChar c) const
    {
        int end = i;
        while (end < m_text.size() && m_text.at(end) == c)
            ++end;
        return end - i;
    }

    int codeSpan(int start)
    {
        const int length = runLength(start, QLatin1Char('`'));
        int search = start + length;
        while (search < m_text.size()) {
            const int found = m_text.indexOf(QLatin1Char('`'), search);
            if (found < 0)
                break;
            const int closeLength = runLength(found, QLatin1Char('`'));
            if (closeLength == length) {
                QString content = m_text.mid(start + length, found - start - length);
                if (content.size() >= 2 && content.startsWith(QLatin1Char(' '))
                    && content.endsWith(QLatin1Char(' ')) && !content.trimmed().isEmpty())
                    content = content.mid(1, content.size() - 2);
                addText(content, Code);
                return found + closeLength;
            }
            search = found + closeLength;
        }
        addText(m_text.mid(start, length));
        return start + length;
    }

    int delimiterRun(int start)
    {
        const QChar c = m_text.at(start);
        const int length = runLength(start, c);
        const int end = start + length;
        const QChar before = start > 0 ? m_text.at(start - 1) : QLatin1Char(' ');
        const QChar after = end < m_text.size() ? m_text.at(end) : QLatin1Char(' ');
        const bool left = !after.isSpace()
                          && (!isPunctuation(after) || before.isSpace() || isPunctuation(before));
        const bool right = !before.isSpace()
                           && (!isPunctuation(before) || after.isSpace() || isPunctuation(after));
        bool canOpen = left;
        bool canClose = right;
        if (c == QLatin1Char('_')) {
            canOpen = left && (!right || isPunctuation(before));
            canClose = right && (!left || isPunctuation(after));
        }
        addText(m_text.mid(start, length));
        if ((canOpen || canClose) && (c != QLatin1Char('~') || length <= 2)) {
            Delimiter d{int(m_nodes.size()) - 1, c, length, length, canOpen, canClose};
            d.prev = m_lastDelimiter;
            m_delimiters.push_back(d);
            const int index = int(m_delimiters.size()) - 1;
            if (m_lastDelimiter >= 0)
                m_delimiters[m_lastDelimiter].next = index;
            m_lastDelimiter = index;
        }
        return end;
    }

    // "](destination "title")" after a bracket; returns the index after ")" or -1.
    int inlineLink(int i, QString *destination) const
    {
        if (i >= m_text.size() || m_text.at(i) != QLatin1Char('('))
            return -1;
        ++i;
        auto skipSpaces = [&] {
            while (i < m_text.size() && m_text.at(i).isSpace())
                ++i;
        };
        skipSpaces();
        if (i < m_text.size() && m_text.at(i) == QLatin1Char('<')) {
            const int close = m_text.indexOf(QLatin1Char('>'), i + 1);
            if (close < 0 || m_text.mid(i + 1, close - i - 1).contains(QLatin1Char('\n')))
                return -1;
            *destination = m_text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const int begin = i;
            int depth = 0;
            while (i < m_text.size() && !m_text.at(i).isSpace()) {
                const QChar c = m_text.at(i);
                if (c == QLatin1Char('\\') && i + 1 < m_text.size()) {
                    i += 2;
                    continue;
                }
                if (c == QLatin1Char('('))
                    ++depth;
                if (c == QLatin1Char(')') && depth-- == 0)
                    break;
                ++i;
            }
            *destination = m_text.mid(begin, i - begin);
        }
        const int beforeTitle = i;
        skipSpaces();
        if (i < m_text.size() && i > beforeTitle
            && QStringView(u"\"'(").contains(m_text.at(i))) {
            const QChar close = m_text.at(i) == QLatin1Char('(') ? QLatin1Char(')') : m_text.at(i);
            const int end = m_text.indexOf(close, i + 1);
            if (end < 0)
                return -1;
            i = end + 1;
            skipSpaces();
        }
        if (i >= m_text.size() || m_text.at(i) != QLatin1Char(')'))
            return -1;
        return i + 1;
    }

    int closeBracket(int i)
    {
        if (m_brackets.empty()) {
            addText(QStringLiteral("]"));
            return i + 1;
        }
        const Bracket opener = m_brackets.back();
        m_brackets.pop_back();
        QString destination;
        const int after = opener.active ? inlineLink(i + 1, &destination) : -1;
        if (after < 0) {
            addText(QStringLiteral("]"));
            return i + 1;
        }
        processEmphasis(opener.delimiterBottom);
        m_nodes[opener.node].text.clear();
        for (size_t n = opener.node + 1; n < m_nodes.size(); ++n)
            m_nodes[n].link = destination;
        // A link holds no other link.
        for (Bracket &earlier : m_brackets)
            earlier.active = false;
        return after;
    }

    int autolink(int i)
    {
        const int close = m_text.indexOf(QLatin1Char('>'), i + 1);
        const QString inside = close < 0 ? QString() : m_text.mid(i + 1, close - i - 1);
        const int colon = inside.indexOf(QLatin1Char(':'));
        bool ok = colon >= 2 && colon <= 32 && inside.at(0).unicode() < 128 && inside.at(0).isLetter();
        for (int k = 1; ok && k < colon; ++k) {
            const QChar c = inside.at(k);
            ok = c.unicode() < 128 && (c.isLetterOrNumber() || QStringView(u"+.-").contains(c));
        }
        for (int k = colon + 1; ok && k < inside.size(); ++k)
            ok = !inside.at(k).isSpace() && inside.at(k) != QLatin1Char('<');
        if (!ok) {
            addText(QStringLiteral("<"));
            return i + 1;
        }
        addText(inside, 0, inside);
        return close + 1;
    }

    void removeDelimiter(int index)
    {
        Delimiter &d = m_delimiters[index];
        if (d.prev >= 0)
            m_delimiters[d.prev].next = d.next;
        if (d.next >= 0)
            m_delimiters[d.next].prev = d.prev;
        if (m_lastDelimiter == index)
            m_lastDelimiter = d.prev;
    }

    // CommonMark's "process emphasis" over the delimiters after bottom.
    void processEmphasis(int bottom)
    {
        // Lowest place to look for an opener, per closer kind: character, length mod 3, can open.
        std::array<std::array<std::array<int, 2>, 3>, 3> openersBottom;
        for (auto &byLength : openersBottom)
            for (auto &byOpen : byLength)
                byOpen.fill(bottom);
        auto kind = [](QChar c) { return c == QLatin1Char('*') ? 0 : c == QLatin1Char('_') ? 1 : 2; };

        int current = bottom >= 0 ? m_delimiters[bottom].next : firstDelimiter();
        while (current >= 0) {
            Delimiter &closer = m_delimiters[current];
            if (!closer.canClose) {
                current = closer.next;
                continue;
            }
            int &limit = openersBottom[kind(closer.ch)][closer.original % 3][closer.canOpen ? 1 : 0];
            int opener = closer.prev;
            while (opener >= 0 && opener != bottom && opener != limit) {
                const Delimiter &o = m_delimiters[opener];
                if (o.ch == closer.ch && o.canOpen && matches(o, closer))
                    break;
                opener = o.prev;
            }
            if (opener < 0 || opener == bottom || opener == limit) {
                limit = closer.prev;
                const int next = closer.next;
                if (!closer.canOpen)
                    removeDelimiter(current);
                current = next;
                continue;
            }
            Delimiter &o = m_delimiters[opener];
            int used;
            unsigned style;
            if (closer.ch == QLatin1Char('~')) {
                used = closer.length;
                style = Strike;
            } else {
                used = closer.length >= 2 && o.length >= 2 ? 2 : 1;
                style = used == 2 ? Strong : Emphasis;
            }
            for (int n = o.node + 1; n < closer.node; ++n)
                m_nodes[n].style |= style;
            o.length -= used;
            closer.length -= used;
            m_nodes[o.node].text.chop(used);
            m_nodes[closer.node].text.remove(0, used);
            // Delimiters between the pair can no longer match anything.
            for (int between = o.next; between != current; between = m_delimiters[between].next)
                removeDelimiter(between);
            if (o.length == 0)
                removeDelimiter(opener);
            if (closer.length == 0) {
                const int next = closer.next;
                removeDelimiter(current);
                current = next;
            }
        }
        // Whatever is left after bottom stays literal text.
        int d = bottom >= 0 ? m_delimiters[bottom].next : firstDelimiter();
        while (d >= 0) {
            const int next = m_delimiters[d].next;
            removeDelimiter(d);
            d = next;
        }
    }

    static bool matches(const Delimiter &opener, const Delimiter &closer)
    {
        if (closer.ch == QLatin1Char('~'))
            return opener.length == closer.length;
        // The "multiple of 3" rule: **foo* does not pair ** with *.
        if ((opener.canClose || closer.canOpen) && (opener.original + closer.original) % 3 == 0
            && !(opener.original % 3 == 0 && closer.original % 3 == 0))
            return false;
        return true;
    }

    int firstDelimiter() const
    {
        int d = m_lastDelimiter;
        while (d >= 0 && m_delimiters[d].prev >= 0)
            d = m_delimiters[d].prev;
        return d;
    }

    AttributedText collect() const
    {
        AttributedText result;
        for (const Node &node : m_nodes) {
            if (node.text.isEmpty())
                continue;
            TextRun run{node.text, bool(node.style & Strong), bool(node.style & Emphasis),
                        bool(node.style & Code), bool(node.style & Strike), node.link};
            if (!result.runs.isEmpty() && result.runs.last().sameStyle(run))
                result.runs.last().text += run.text;
            else
                result.runs.append(run);
        }
        return result;
    }

    const QString &m_text;
    std::vector<Node> m_nodes;
    std::vector<Delimiter> m_delimiters;
    std::vector<Bracket> m_brackets;
    int m_lastDelimiter = -1;
};

} // namespace

std::optional<AttributedText> InlineMarkdown::parse(const QString &text)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    return Parser(text).run();
}
