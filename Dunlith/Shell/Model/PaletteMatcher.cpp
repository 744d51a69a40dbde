/*
 * Scores one text against a query by trying the kinds of match from strongest to weakest, and
 * ranks whole commands through a temporary PaletteIndex, which calls back into score() for its
 * texts.
 */
#include "Shell/Model/PaletteMatcher.h"

#include "Shell/Model/PaletteIndex.h"

#include <unicode/uchar.h>

QString PaletteMatcher::trimmed(const QString &text)
{
    // The tab is tested separately because its Unicode category is control, not space separator.
    // Working on UCS-4 keeps a surrogate pair together as one character.
    const auto blank = [](char32_t c) { return c == u'\t' || u_charType(UChar32(c)) == U_SPACE_SEPARATOR; };
    const QList<uint> scalars = text.toUcs4();
    qsizetype start = 0;
    qsizetype end = scalars.size();
    while (start < end && blank(scalars[start]))
        ++start;
    while (end > start && blank(scalars[end - 1]))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(scalars.constData()) + start, end - start);
}

std::optional<double> PaletteMatcher::score(const QString &query, const QString &text)
{
    return score(FoldedText(query, FoldedText::Ends::trimmed), FoldedText(text));
}

std::optional<double> PaletteMatcher::score(const FoldedText &query, const FoldedText &text)
{
    if (query.isEmpty())
        return 0;
    // The order of the tests matters, since a text that begins with the query also contains it.
    // For "set", "Settings" gives 4, "Open Settings" 3, "Reset" 2 and "Sidebar Export Tool" 1.
    if (text.startsWith(query))
        return 4;
    if (text.hasAWordStartingWith(query))
        return 3;
    if (text.contains(query))
        return 2;
    if (text.containsInOrder(query))
        return 1;
    return std::nullopt;
}

QList<PaletteCommand> PaletteMatcher::rank(const QList<PaletteCommand> &commands, const QString &query)
{
    QList<PaletteCommand> ranked;
    for (const qsizetype position : PaletteIndex(commands).rank(query))
        ranked.append(commands[position]);
    return ranked;
}
