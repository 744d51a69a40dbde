#include "Shell/Model/PaletteMatcher.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ScoreCase
{
    const char16_t *query;
    const char16_t *text;
    std::optional<double> expected;
};

std::optional<double> none = std::nullopt;

} // namespace

TEST(PaletteMatcher, ScoresTable)
{
    const ScoreCase cases[] = {
        // Empty or blank query: matches everything with 0.
        {u"", u"Projects", 0},
        {u"   ", u"Projects", 0},
        {u"\t\u00a0\u3000", u"", 0},
        // Trimmed and case-folded query, case-folded text.
        {u"  PROJ ", u"Projects", 4},
        {u"set", u"Open Settings", 3},
        {u"tings", u"Open Settings", 2},
        {u"opst", u"Open Settings", 1},
        {u"xyz", u"Open Settings", none},
        // Inner spaces stay part of the query.
        {u"go to", u"Go to Dashboard", 4},
        {u"to d", u"Go to Dashboard", 2},
        {u"g t d", u"Go to Dashboard", 1},
        // Punctuation separates words; a word is letters and numbers.
        {u"circle", u"play.circle", 3},
        {u"2x2", u"square.grid.2x2", 3},
        {u"x2", u"square.grid.2x2", 2},
        {u"grid.2", u"square.grid.2x2", 2},
        {u"\u00bd", u"cup \u00bd", 3},
        {u"\u00b2", u"m\u00b2", 2},
        {u"b", u"a+b", 3},
        // The text is not trimmed.
        {u"notes", u"  notes", 3},
        // Line breaks are not trimmed from the query.
        {u"notes\n", u"notes", none},
        // A query longer than the text.
        {u"projects!", u"Projects", none},
        // Locale-independent case folding: dotted capital I lower-cases to i + dot.
        {u"i\u0307", u"\u0130stanbul", 4},
        // Canonical equivalence: precomposed and decomposed letters are the same.
        {u"caf\u00e9", u"Cafe\u0301 au lait", 4},
        {u"CAFE\u0301", u"au caf\u00e9", 3},
        // A base letter does not match the same letter carrying a mark.
        {u"cafe", u"café", none},
        {u"e", u"\u00e9t\u00e9", none},
        // Emoji with modifiers are one character each.
        {u"\U0001F44D", u"ok \U0001F44D\U0001F3FD", none},
        {u"\U0001F44D\U0001F3FD", u"ok \U0001F44D\U0001F3FD", 2},
        // Greedy subsequence.
        {u"aab", u"abab", 1},
        {u"abba", u"abab", none},
    };
    for (const ScoreCase &c : cases) {
        const QString query = QString::fromUtf16(c.query);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(PaletteMatcher::score(query, text), c.expected)
            << "query '" << query.toStdString() << "' in '" << text.toStdString() << "'";
    }
}

namespace {

PaletteCommand command(const QString &id, const QString &title, QStringList keywords = {})
{
    PaletteCommand made;
    made.id = id;
    made.title = title;
    made.keywords = std::move(keywords);
    made.subtitle = QStringLiteral("settings everywhere");
    made.group = QStringLiteral("settings");
    made.systemImage = QStringLiteral("settings");
    return made;
}

// The ids, comma-separated, so that a failure prints readably.
std::string ids(const QList<PaletteCommand> &commands)
{
    QStringList list;
    for (const PaletteCommand &c : commands)
        list.append(c.id);
    return list.join(u',').toStdString();
}

} // namespace

TEST(PaletteMatcher, RanksBestFirstKeepingInputOrderAmongEquals)
{
    const QList<PaletteCommand> commands {
        command(QStringLiteral("contains"), QStringLiteral("Upsetting")),
        command(QStringLiteral("word"), QStringLiteral("Open Settings")),
        command(QStringLiteral("none"), QStringLiteral("Dashboard"), {QStringLiteral("home")}),
        command(QStringLiteral("keyword"), QStringLiteral("Preferences"), {QStringLiteral("x"), QStringLiteral("Settings")}),
        command(QStringLiteral("prefix"), QStringLiteral("Settings: General")),
        command(QStringLiteral("subsequence"), QStringLiteral("Show gallery"), {QStringLiteral("")}),
        command(QStringLiteral("empty"), QStringLiteral(""), {QStringLiteral("")}),
    };
    // Only the title and keywords are searched: every subtitle, group and symbol says
    // "settings" and changes nothing.
    EXPECT_EQ(ids(PaletteMatcher::rank(commands, QStringLiteral("set"))),
              "keyword,prefix,word,contains");
    EXPECT_EQ(ids(PaletteMatcher::rank(commands, QStringLiteral("sgy"))),
              "subsequence");
}

TEST(PaletteMatcher, BlankQueryReturnsEveryCommandInInputOrder)
{
    QList<PaletteCommand> commands;
    for (int i = 0; i < 40; ++i)
        commands.append(command(QString::number(i), i % 3 ? QStringLiteral("Go to %1").arg(i) : QString()));
    const std::string inOrder = ids(commands);
    EXPECT_EQ(ids(PaletteMatcher::rank(commands, QString())), inOrder);
    EXPECT_EQ(ids(PaletteMatcher::rank(commands, QStringLiteral("   "))), inOrder);
    // Every one of forty commands scores 2 for "to": nothing is cut off, and the order
    // among equals stays the input order however the sort moves them.
    QList<PaletteCommand> matching = commands;
    matching.removeIf([](const PaletteCommand &c) { return c.title.isEmpty(); });
    EXPECT_EQ(ids(PaletteMatcher::rank(commands, QStringLiteral("to"))), ids(matching));
}
