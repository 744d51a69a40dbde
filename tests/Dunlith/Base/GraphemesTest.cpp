/*
 * Checks graphemeCount() against fixed counts and against Qt's own boundary finder, and
 * graphemePrefix() for cutting between whole characters.
 */
#include "Base/Graphemes.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

namespace {

qsizetype byBoundaries(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // At the end toNextBoundary() returns -1, which stops the loop, so empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

TEST(Graphemes, CountsUserPerceivedCharacters)
{
    const struct
    {
        QString text;
        qsizetype count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\r\nb", 3},
        {"\r\r\n\n", 3},
        {"caf\u00e9 \u00ad-", 7},
        {"e\u0301", 1},
        {"\U0001F469\u200D\U0001F4BB ok", 4},
        {"\u1100\u1161\u11A8", 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(graphemeCount(c.text), c.count) << c.text.toStdString();
        EXPECT_EQ(graphemeCount(c.text), byBoundaries(c.text)) << c.text.toStdString();
    }
    // The accent stays with its letter, so two characters here are three code units.
    EXPECT_EQ(graphemePrefix("e\u0301tat", 2), "e\u0301t");
}
