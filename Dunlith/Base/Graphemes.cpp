/*
 * Counts and cuts text by what a reader sees as characters, not by UTF-16 units. Text whose units
 * all lie below 0x300 takes a quick path; the rest goes through Qt's boundary finder.
 */
#include "Base/Graphemes.h"

#include <QTextBoundaryFinder>

namespace {

// Below this unit, "\r\n" is the only grapheme made of two units.
constexpr char16_t firstJoiner = 0x300;

} // namespace

std::optional<qsizetype> plainGraphemeCount(QStringView text)
{
    qsizetype lineFeedsAfterReturns = 0;
    char16_t previous = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= firstJoiner)
            return std::nullopt;
        if (unit == u'\n' && previous == u'\r')
            ++lineFeedsAfterReturns;
        previous = unit;
    }
    // "a\r\nb" has 4 units and one such pair, which gives 3.
    return text.size() - lineFeedsAfterReturns;
}

qsizetype graphemeCount(QStringView text)
{
    if (const auto plain = plainGraphemeCount(text))
        return *plain;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString graphemePrefix(const QString &text, qsizetype count)
{
    if (plainGraphemeCount(text)) {
        qsizetype end = 0;
        for (qsizetype taken = 0; taken < count && end < text.size(); ++taken)
            end += text.sliced(end).startsWith(u"\r\n") ? 2 : 1;
        return text.left(end);
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // Past the end the finder gives -1; `end` keeps the last boundary, so too large a count
        // yields the whole text.
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}
