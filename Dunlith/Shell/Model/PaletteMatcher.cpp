#include "Shell/Model/PaletteMatcher.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A text as its user-perceived characters, lower-cased and in composed form, so that two
// characters are equal exactly when they are canonically equivalent.
using Characters = std::vector<icu::UnicodeString>;

icu::BreakIterator &characterBreaks()
{
    thread_local const std::unique_ptr<icu::BreakIterator> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return *breaks;
}

Characters characters(const QString &source, bool trim)
{
    const QString kept = trim ? PaletteMatcher::trimmed(source) : source;
    icu::UnicodeString text(reinterpret_cast<const UChar *>(kept.utf16()), int32_t(kept.size()));
    text.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *composed = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString normalised = composed->normalize(text, status);
        if (U_SUCCESS(status))
            text = std::move(normalised);
    }

    Characters list;
    icu::BreakIterator &breaks = characterBreaks();
    breaks.setText(text);
    int32_t start = breaks.first();
    for (int32_t end = breaks.next(); end != icu::BreakIterator::DONE; start = end, end = breaks.next())
        list.emplace_back(text, start, end - start);
    return list;
}

// A letter or a number starts a word character; anything else separates words.
bool isWordCharacter(const icu::UnicodeString &character)
{
    const UChar32 first = character.char32At(0);
    return u_hasBinaryProperty(first, UCHAR_ALPHABETIC)
        || u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool matchesAt(const Characters &text, std::size_t at, const Characters &query)
{
    if (at + query.size() > text.size())
        return false;
    return std::equal(query.begin(), query.end(), text.begin() + std::ptrdiff_t(at));
}

bool beginsAWord(const Characters &text, const Characters &query)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isWordCharacter(text[i]) || (i > 0 && isWordCharacter(text[i - 1])))
            continue;
        std::size_t end = i;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
        if (query.size() <= end - i && matchesAt(text, i, query))
            return true;
        i = end;
    }
    return false;
}

bool contains(const Characters &text, const Characters &query)
{
    for (std::size_t i = 0; i + query.size() <= text.size(); ++i) {
        if (matchesAt(text, i, query))
            return true;
    }
    return false;
}

bool inOrder(const Characters &text, const Characters &query)
{
    std::size_t found = 0;
    for (const icu::UnicodeString &character : text) {
        if (found < query.size() && character == query[found])
            ++found;
    }
    return found == query.size();
}

} // namespace

QString PaletteMatcher::trimmed(const QString &text)
{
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
    const Characters wanted = characters(query, true);
    if (wanted.empty())
        return 0;
    const Characters within = characters(text, false);
    if (matchesAt(within, 0, wanted))
        return 4;
    if (beginsAWord(within, wanted))
        return 3;
    if (contains(within, wanted))
        return 2;
    if (inOrder(within, wanted))
        return 1;
    return std::nullopt;
}

QList<PaletteCommand> PaletteMatcher::rank(const QList<PaletteCommand> &commands, const QString &query)
{
    struct Scored
    {
        double score;
        qsizetype index;
    };
    std::vector<Scored> kept;
    for (qsizetype index = 0; index < commands.size(); ++index) {
        const PaletteCommand &command = commands[index];
        std::optional<double> best = score(query, command.title);
        for (const QString &keyword : command.keywords) {
            const std::optional<double> candidate = score(query, keyword);
            if (candidate && (!best || *candidate > *best))
                best = candidate;
        }
        if (best)
            kept.push_back({*best, index});
    }
    std::sort(kept.begin(), kept.end(), [](const Scored &a, const Scored &b) {
        return a.score != b.score ? a.score > b.score : a.index < b.index;
    });
    QList<PaletteCommand> ranked;
    ranked.reserve(qsizetype(kept.size()));
    for (const Scored &entry : kept)
        ranked.append(commands[entry.index]);
    return ranked;
}
