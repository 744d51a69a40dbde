#include "DesignSystem/Tokens/InlineMarkdown.h"

#include "DesignSystem/Tokens/MarkdownLookahead.h"

#include <algorithm>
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
};

// A style given to the nodes from `first` up to, not including, `end`.
struct StyleSpan
{
    int first;
    int end;
    unsigned style;
};

// How many characters the parser reads between two looks at its stop.
constexpr int charactersBetweenStopLooks = 4096;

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
    Parser(const QString &text, const std::atomic_bool *stop) : m_text(text), m_ahead(text), m_stop(stop) {}

    // None when stopped.
    std::optional<AttributedText> run()
    {
        int i = 0;
        int nextStopLook = 0;
        while (i < m_text.size()) {
            if (i >= nextStopLook) {
                if (m_stop && m_stop->load(std::memory_order_relaxed))
                    return std::nullopt;
                nextStopLook = i + charactersBetweenStopLooks;
            }
            const QChar c = m_text.at(i);
            if (c == QLatin1Char('\\') && i + 1 < m_text.size() && isAsciiPunctuation(m_text.at(i + 1))) {
                addLiteral(QString(m_text.at(i + 1)));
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
                addLiteral(m_text.mid(i, end - i));
                i = end;
            }
        }
        processEmphasis(-1);
        if (m_stop && m_stop->load(std::memory_order_relaxed))
            return std::nullopt;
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
        m_lastIsLiteral = false;
    }

    // Text that no delimiter, bracket or link refers to: it joins the literal text before it,
    // so that a body of many "<" makes one node, not one per character.
    void addLiteral(const QString &text)
    {
        if (m_lastIsLiteral) {
            m_nodes.back().text += text;
            return;
        }
        addText(text);
        m_lastIsLiteral = true;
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
        // The opening run ends where a run of the text ends, so the runs after it are the text's.
        const int found = m_ahead.backtickRun(length, start + length);
        if (found < 0) {
            addLiteral(m_text.mid(start, length));
            return start + length;
        }
        QString content = m_text.mid(start + length, found - start - length);
        if (content.size() >= 2 && content.startsWith(QLatin1Char(' ')) && content.endsWith(QLatin1Char(' '))
            && !content.trimmed().isEmpty())
            content = content.mid(1, content.size() - 2);
        addText(content, Code);
        return found + length;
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
        i = m_ahead.spacesEnd(i + 1);
        // The destination is copied only once the link is whole: a link that fails is read again
        // as text.
        int begin = i;
        int end = i;
        if (i < m_text.size() && m_text.at(i) == QLatin1Char('<')) {
            const int close = m_ahead.next(QLatin1Char('>'), i + 1);
            const int lineEnd = m_ahead.next(QLatin1Char('\n'), i + 1);
            if (close < 0 || (lineEnd >= 0 && lineEnd < close))
                return -1;
            begin = i + 1;
            end = close;
            i = close + 1;
        } else {
            end = i = m_ahead.destinationEnd(i);
        }
        const int beforeTitle = i;
        i = m_ahead.spacesEnd(i);
        if (i < m_text.size() && i > beforeTitle
            && QStringView(u"\"'(").contains(m_text.at(i))) {
            const QChar close = m_text.at(i) == QLatin1Char('(') ? QLatin1Char(')') : m_text.at(i);
            const int titleEnd = m_ahead.next(close, i + 1);
            if (titleEnd < 0)
                return -1;
            i = m_ahead.spacesEnd(titleEnd + 1);
        }
        if (i >= m_text.size() || m_text.at(i) != QLatin1Char(')'))
            return -1;
        *destination = m_text.mid(begin, end - begin);
        return i + 1;
    }

    int closeBracket(int i)
    {
        if (m_brackets.empty()) {
            addLiteral(QStringLiteral("]"));
            return i + 1;
        }
        const Bracket opener = m_brackets.back();
        const bool active = m_brackets.size() > m_firstActiveBracket;
        m_brackets.pop_back();
        m_firstActiveBracket = std::min(m_firstActiveBracket, m_brackets.size());
        QString destination;
        const int after = active ? inlineLink(i + 1, &destination) : -1;
        if (after < 0) {
            addLiteral(QStringLiteral("]"));
            return i + 1;
        }
        processEmphasis(opener.delimiterBottom);
        m_nodes[opener.node].text.clear();
        for (size_t n = opener.node + 1; n < m_nodes.size(); ++n)
            m_nodes[n].link = destination;
        // A link holds no other link, and the text after it is not the link's.
        m_firstActiveBracket = m_brackets.size();
        m_lastIsLiteral = false;
        return after;
    }

    int autolink(int i)
    {
        // An autolink holds no "<": only the text up to the next one is looked at.
        const int close = m_ahead.next(QLatin1Char('>'), i + 1);
        const int nextOpen = m_ahead.next(QLatin1Char('<'), i + 1);
        const bool closed = close >= 0 && (nextOpen < 0 || close < nextOpen);
        const QStringView inside = closed ? QStringView(m_text).mid(i + 1, close - i - 1) : QStringView();
        const qsizetype colon = inside.indexOf(QLatin1Char(':'));
        bool ok = colon >= 2 && colon <= 32 && inside.at(0).unicode() < 128 && inside.at(0).isLetter();
        for (qsizetype k = 1; ok && k < colon; ++k) {
            const QChar c = inside.at(k);
            ok = c.unicode() < 128 && (c.isLetterOrNumber() || QStringView(u"+.-").contains(c));
        }
        for (qsizetype k = colon + 1; ok && k < inside.size(); ++k)
            ok = !inside.at(k).isSpace();
        if (!ok) {
            addLiteral(QStringLiteral("<"));
            return i + 1;
        }
        const QString link = inside.toString();
        addText(link, 0, link);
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
            m_styles.push_back(StyleSpan{o.node + 1, closer.node, style});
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

    // Each node's style from the spans: nested emphasis adds a span, never a pass over the
    // nodes it covers.
    void applyStyles()
    {
        std::vector<std::array<int, 4>> starts(m_nodes.size() + 1);
        for (const StyleSpan &span : m_styles) {
            for (unsigned bit = 0; bit < 4; ++bit) {
                if (span.style & (1u << bit)) {
                    ++starts[size_t(span.first)][bit];
                    --starts[size_t(span.end)][bit];
                }
            }
        }
        std::array<int, 4> open {};
        for (size_t n = 0; n < m_nodes.size(); ++n) {
            for (unsigned bit = 0; bit < 4; ++bit) {
                open[bit] += starts[n][bit];
                if (open[bit] > 0)
                    m_nodes[n].style |= 1u << bit;
            }
        }
    }

    AttributedText collect()
    {
        applyStyles();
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
    const MarkdownLookahead m_ahead;
    const std::atomic_bool *m_stop;
    std::vector<Node> m_nodes;
    std::vector<Delimiter> m_delimiters;
    std::vector<Bracket> m_brackets;
    // The brackets below this index can no longer open a link: a link holds no other link.
    size_t m_firstActiveBracket = 0;
    std::vector<StyleSpan> m_styles;
    int m_lastDelimiter = -1;
    bool m_lastIsLiteral = false;
};

} // namespace

std::optional<AttributedText> InlineMarkdown::parse(const QString &text, const std::atomic_bool *stop)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    return Parser(text, stop).run();
}
