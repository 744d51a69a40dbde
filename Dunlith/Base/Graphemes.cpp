#include "Base/Graphemes.h"

#include <QTextBoundaryFinder>

#include <optional>

namespace {

// Below U+0300 nothing joins a character to its neighbour except a line feed after a
// carriage return, so such a text needs no boundary search: the prompt engine and the
// context builder count whole memories this way.
std::optional<qsizetype> countWithoutJoiners(const QString &text)
{
    qsizetype count = 0;
    char16_t previous = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x300)
            return std::nullopt;
        if (!(unit == u'\n' && previous == u'\r'))
            ++count;
        previous = unit;
    }
    return count;
}

} // namespace

qsizetype graphemeCount(const QString &text)
{
    if (const auto simple = countWithoutJoiners(text))
        return *simple;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString graphemePrefix(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}
