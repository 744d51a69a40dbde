/*
 * The constructor folds a text into two parallel vectors, with one number and one word flag for
 * each user-perceived character, and the matching methods then compare numbers only. Text and
 * query must both pass through this folding, or equal characters would not have equal numbers.
 * Numbers of longer characters are given out in order of first appearance, so they hold for one
 * run only and say nothing about sorting.
 */
#include "Shell/Model/FoldedText.h"

#include "Shell/Model/PaletteMatcher.h"

#include <QHash>
#include <QMutex>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace {

icu::BreakIterator &characterBreaks()
{
    // An iterator keeps its text and position, so each thread makes its own at first use and
    // reuses it.
    thread_local const std::unique_ptr<icu::BreakIterator> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return *breaks;
}

// A character of one code unit stands for itself; longer ones (marks, emoji, surrogate
// pairs) get numbers past every code unit, the same for every text in the program.
int characterNumber(const icu::UnicodeString &text, int32_t start, int32_t length)
{
    if (length == 1)
        return text.charAt(start);
    static QMutex mutex;
    static QHash<QString, int> numbers;
    // Copies the characters, as the key outlives the text's buffer.
    const QString character(reinterpret_cast<const QChar *>(text.getBuffer() + start), length);
    // Held over both lookup and insertion, so that two threads cannot give one character two
    // numbers.
    QMutexLocker lock(&mutex);
    const auto found = numbers.constFind(character);
    if (found != numbers.constEnd())
        return *found;
    // The first longer character gets 65536, one past the highest code unit, and the next 65537.
    const int number = 0x10000 + int(numbers.size());
    numbers.insert(character, number);
    return number;
}

// A letter or a number starts a word character; anything else separates words.
bool isWordCharacter(UChar32 first)
{
    // The numeric type takes in more than decimal digits, such as the fraction ½.
    return u_hasBinaryProperty(first, UCHAR_ALPHABETIC)
        || u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

} // namespace

FoldedText::FoldedText(const QString &source, Ends ends)
{
    const QString kept = ends == Ends::trimmed ? PaletteMatcher::trimmed(source) : source;
    icu::UnicodeString text(reinterpret_cast<const UChar *>(kept.utf16()), int32_t(kept.size()));
    text.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *composed = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) {
        // An e followed by U+0301 becomes the single unit é, so both spellings get the same
        // number. If this fails, the lower-cased text is used as it is.
        icu::UnicodeString normalised = composed->normalize(text, status);
        if (U_SUCCESS(status))
            text = std::move(normalised);
    }

    icu::BreakIterator &breaks = characterBreaks();
    // The iterator reads from text during the loop, so text must have its final form by now.
    breaks.setText(text);
    int32_t start = breaks.first();
    for (int32_t end = breaks.next(); end != icu::BreakIterator::DONE; start = end, end = breaks.next()) {
        m_characters.push_back(characterNumber(text, start, end - start));
        // The first code point decides for the whole character, so a letter with a combining mark
        // still counts as a letter.
        m_wordCharacter.push_back(isWordCharacter(text.char32At(start)));
    }
}

bool FoldedText::matchesAt(std::size_t at, const FoldedText &query) const
{
    // Keeps std::equal() from reading past the end of the text.
    if (at + query.m_characters.size() > m_characters.size())
        return false;
    return std::equal(query.m_characters.begin(), query.m_characters.end(),
                      m_characters.begin() + std::ptrdiff_t(at));
}

bool FoldedText::startsWith(const FoldedText &query) const { return matchesAt(0, query); }

bool FoldedText::hasAWordStartingWith(const FoldedText &query) const
{
    const std::size_t size = m_characters.size();
    for (std::size_t i = 0; i < size; ++i) {
        // Stops only where a word begins: in "ab cd" at 0 and 3.
        if (!m_wordCharacter[i] || (i > 0 && m_wordCharacter[i - 1]))
            continue;
        std::size_t end = i;
        while (end < size && m_wordCharacter[end])
            ++end;
        // In "ab cd" the query "ab c" has four characters and the word two, so it fails here
        // although the text goes on with it.
        if (query.m_characters.size() <= end - i && matchesAt(i, query))
            return true;
        // end is a separator or the end of the text, so the loop's ++i skips no word.
        i = end;
    }
    return false;
}

bool FoldedText::contains(const FoldedText &query) const
{
    if (query.m_characters.size() > m_characters.size())
        return false;
    // An empty query is found at the beginning, which in an empty text is also the end and so
    // gives false.
    return std::search(m_characters.begin(), m_characters.end(), query.m_characters.begin(),
                       query.m_characters.end())
        != m_characters.end();
}

bool FoldedText::containsInOrder(const FoldedText &query) const
{
    std::size_t found = 0;
    // Taking the earliest match each time is enough: "mgr" finds m, g and r in "manager", so found
    // reaches 3.
    for (const int character : m_characters) {
        if (found < query.m_characters.size() && character == query.m_characters[found])
            ++found;
    }
    return found == query.m_characters.size();
}
