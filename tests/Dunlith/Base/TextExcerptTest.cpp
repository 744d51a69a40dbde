/*
 * Checks that textExcerpt() shortens long text at a natural break and marks the cut with an
 * ellipsis, which comes on top of the limit.
 */
#include "Base/TextExcerpt.h"

#include <gtest/gtest.h>

TEST(TextExcerpt, EndsAtALineOrWordAndSaysThatMoreFollows)
{
    // With a limit of 12, "one two three four" is first cut to "one two thre" and then goes back
    // to the space at 7, which lies in the second half.
    const struct
    {
        const char *why;
        QString text;
        qsizetype limit;
        QString excerpt;
    } cases[] = {
        {"within the limit", QStringLiteral("one two"), 7, QStringLiteral("one two")},
        {"at the last line break of the second half, before a later space", QStringLiteral("abc def\nghi jkl mno"),
         13, QStringLiteral("abc def…")},
        {"else at the last space", QStringLiteral("one two three four"), 12, QStringLiteral("one two…")},
        {"a break in the first half is too early", QStringLiteral("a\nbcdefghijkl"), 8, QStringLiteral("a\nbcdefg…")},
        {"spaces before the cut go", QStringLiteral("one two   \n\nthree"), 12, QStringLiteral("one two…")},
        {"a pair of surrogates stays whole", QStringLiteral("abcdefg\U0001F600hij"), 8, QStringLiteral("abcdefg…")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textExcerpt(c.text, c.limit), c.excerpt) << c.why;

    // A megabyte comes back as a few thousand characters.
    const QString prose = QStringLiteral("word ").repeated(200'000);
    const QString excerpt = textExcerpt(prose);
    // The extra one is the ellipsis, which chopped(1) removes below before the comparison with the
    // source.
    EXPECT_LE(excerpt.size(), shownTextLength + 1);
    EXPECT_GT(excerpt.size(), shownTextLength / 2);
    EXPECT_TRUE(prose.startsWith(excerpt.chopped(1)));
}
