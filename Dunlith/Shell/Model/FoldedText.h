#pragma once

#include <QString>

#include <vector>

// A text as the command palette compares it: its user-perceived characters, lower-cased
// without regard to the locale and in composed form, each stood for by a number that equal
// characters share, with whether each is a word character (a letter or a number). Folding
// is the costly part of a match, so the commands' texts are folded once and only the
// query at each keystroke.
class FoldedText
{
public:
    enum class Ends { asTheyStand, trimmed };

    FoldedText() = default;
    explicit FoldedText(const QString &text, Ends ends = Ends::asTheyStand);

    bool isEmpty() const { return m_characters.empty(); }

    // The query's characters begin the text.
    bool startsWith(const FoldedText &query) const;
    // The query's characters begin one of the text's words and stay within it.
    bool hasAWordStartingWith(const FoldedText &query) const;
    bool contains(const FoldedText &query) const;
    // The query's characters appear in the text in their order, with others between.
    bool containsInOrder(const FoldedText &query) const;

private:
    bool matchesAt(std::size_t at, const FoldedText &query) const;

    std::vector<int> m_characters;
    std::vector<bool> m_wordCharacter;
};
