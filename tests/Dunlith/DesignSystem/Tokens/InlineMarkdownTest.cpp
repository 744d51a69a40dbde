/*
 * Pins how KelvoFormat::markdown turns inline Markdown into an AttributedText: a list of runs,
 * each with its text, style flags and link destination. The small helpers build the expected runs,
 * and the tests compare them with the parsed ones run by run. Besides ordinary syntax the tests
 * cover text that has to come back as typed, long hostile-looking repetitions, deep nesting and a
 * parse told to stop through a flag.
 */
#include "DesignSystem/Tokens/KelvoFormat.h"

#include "Common/QtPrinters.h"
#include "DesignSystem/Tokens/InlineMarkdown.h"

#include <gtest/gtest.h>

namespace {
TextRun plain(const QString &text)
{
    TextRun run;
    run.text = text;
    return run;
}
TextRun strong(const QString &text)
{
    TextRun run = plain(text);
    run.strong = true;
    return run;
}
TextRun emphasis(const QString &text)
{
    TextRun run = plain(text);
    run.emphasis = true;
    return run;
}
TextRun code(const QString &text)
{
    TextRun run = plain(text);
    run.code = true;
    return run;
}
TextRun struck(const QString &text)
{
    TextRun run = plain(text);
    run.strikethrough = true;
    return run;
}
// Takes a finished run, so a link can be laid over a style: link(strong("docs"), url) keeps the
// strong flag.
TextRun link(TextRun run, const QString &destination)
{
    run.link = destination;
    return run;
}

// Spells the runs out for failure messages, one pair of brackets per run: a bold "docs" that links
// to u gives "[docs S ->u]".
std::string describe(const AttributedText &text)
{
    std::string out;
    for (const TextRun &run : text.runs) {
        out += "[" + run.text.toStdString() + (run.strong ? " S" : "") + (run.emphasis ? " E" : "")
               + (run.code ? " C" : "") + (run.strikethrough ? " X" : "")
               + (run.link.isEmpty() ? "" : " ->" + run.link.toStdString()) + "]";
    }
    return out;
}
} // namespace

TEST(Markdown, InlineSyntaxBecomesStyledRuns)
{
    // Delimiters pair from the inside, as in CommonMark. In "**foo*" the one closing asterisk
    // takes the nearer opener and the other stays text. In "*foo**bar*" the middle pair could open
    // or close, and 1 + 2 is a multiple of three, so it matches neither neighbour. Asterisks work
    // inside a word, underscores don't. Neighbouring text of one style is expected as a single
    // run.
    const std::pair<QString, QList<TextRun>> cases[] = {
        {"**bold** text", {strong("bold"), plain(" text")}},
        {"__bold__", {strong("bold")}},
        {"an *em* and _em_", {plain("an "), emphasis("em"), plain(" and "), emphasis("em")}},
        {"***both***", {[] { TextRun r = strong("both"); r.emphasis = true; return r; }()}},
        {"**foo*", {plain("*"), emphasis("foo")}},
        {"*foo**", {emphasis("foo"), plain("*")}},
        {"*foo**bar*", {emphasis("foo**bar")}},
        {"use `a *b*` here", {plain("use "), code("a *b*"), plain(" here")}},
        {"`` a`b ``", {code("a`b")}},
        {"~~gone~~ ~too~", {struck("gone"), plain(" "), struck("too")}},
        {"see [the **docs**](https://example.org/a_(b) \"title\")",
         {plain("see "), link(plain("the "), "https://example.org/a_(b)"),
          link(strong("docs"), "https://example.org/a_(b)")}},
        {"<https://example.org>", {link(plain("https://example.org"), "https://example.org")}},
        {"\\*not em\\*", {plain("*not em*")}},
        {"snake_case_name", {plain("snake_case_name")}},
        {"2*3*4", {plain("2"), emphasis("3"), plain("4")}},
        {"**unclosed and [not a link] and `tick", {plain("**unclosed and [not a link] and `tick")}},
        {"[outer [inner](a)](b)", {plain("[outer "), link(plain("inner"), "a"), plain("](b)")}},
        {"[a](<b c>) [d](<e\nf>)", {link(plain("a"), "b c"), plain(" [d](<e\nf>)")}},
        {"[a](x \"t) [b](y)", {plain("[a](x \"t) "), link(plain("b"), "y")}},
        {"[a](x (t)) [b](p\\)q) [c](m(n)o)",
         {link(plain("a"), "x"), plain(" "), link(plain("b"), "p\\)q"), plain(" "), link(plain("c"), "m(n)o")}},
        {"[a](x\n\n  \"t\"  )", {link(plain("a"), "x")}},
        {"`a``b` ``c`", {code("a``b"), plain(" ``c`")}},
        {"<a <https://x.org> <https://y z>", {plain("<a "), link(plain("https://x.org"), "https://x.org"), plain(" <https://y z>")}},
        {"*a _b **c** b_ a*",
         {emphasis("a b "), [] { TextRun r = strong("c"); r.emphasis = true; return r; }(), emphasis(" b a")}},
    };
    for (const auto &[input, runs] : cases) {
        const AttributedText expected{runs};
        const AttributedText actual = KelvoFormat::markdown(input);
        EXPECT_EQ(actual, expected) << input.toStdString() << "\n  got " << describe(actual)
                                    << "\n  want " << describe(expected);
    }
}

TEST(Markdown, BlockSyntaxAndWhitespaceStayAsTyped)
{
    const QString input = QStringLiteral("# Heading\n\n- item  one\n> quote\n    indented\n1. **step**\n");
    const AttributedText result = KelvoFormat::markdown(input);
    EXPECT_EQ(result.plainText(), QString(input).replace("**step**", "step"));
    // The third run is the newline after the bold word; the comparison of the plain text above
    // already covers it.
    ASSERT_EQ(result.runs.size(), 3);
    EXPECT_EQ(result.runs[0], plain("# Heading\n\n- item  one\n> quote\n    indented\n1. "));
    EXPECT_EQ(result.runs[1], strong("step"));
}

TEST(Markdown, TextTheParserRejectsComesBackUnchanged)
{
    QString input = QStringLiteral("**bold** ");
    input.append(QChar(0xD800)); // a lone surrogate is not well-formed text
    const AttributedText result = KelvoFormat::markdown(input);
    // The rejection holds for the whole input: even the well-formed "**bold**" before the
    // surrogate keeps its asterisks.
    ASSERT_EQ(result.runs.size(), 1);
    EXPECT_EQ(result.runs[0], plain(input));
    // Empty input gives no runs at all, not one run with empty text.
    EXPECT_TRUE(KelvoFormat::markdown(QString()).runs.isEmpty());
}

TEST(Markdown, HtmlEscapesTextAndKeepsWhitespace)
{
    const QString html = KelvoFormat::markdown(QStringLiteral("a <b> & **c**\n  d")).toHtml();
    // The pre-wrap style is what makes the newline and the two spaces after it show, since HTML
    // would otherwise collapse them to one space.
    EXPECT_EQ(html, "<span style=\"white-space: pre-wrap\">a &lt;b&gt; &amp; <b>c</b>\n  d</span>");
}

// Openers that never close, repeated: each one looking through the rest of the text again would
// take minutes on a body of a megabyte. They stay text, every character of it.
TEST(Markdown, RepeatedOpenersThatNeverCloseStayText)
{
    const QString patterns[] = {
        "<", "[](<", "[](x (", "[](x", "[](x \"", "[](<x\n>)", "<a:", "[[]](x",
    };
    for (const QString &pattern : patterns) {
        // The count is scaled by the pattern's length, so each input has about 200,000 characters:
        // "[](x (" is repeated 33,333 times, which makes 199,998.
        const QString input = pattern.repeated(200'000 / int(pattern.size()));
        const AttributedText result = KelvoFormat::markdown(input);
        EXPECT_EQ(result.plainText(), input) << pattern.toStdString();
        // Openers that failed have to be merged back into the text around them, not left as a run
        // each.
        EXPECT_EQ(result.runs.size(), 1) << pattern.toStdString() << " gave " << result.runs.size() << " runs";
    }
}

TEST(Markdown, DeepNestingIsStyledThroughout)
{
    // Each repetition opens two emphases, so the x lies 100,000 levels deep. Code that called
    // itself once per level could run out of stack here.
    const int depth = 50'000;
    const QString input = QStringLiteral("*a _a ").repeated(depth) + u'x' + QStringLiteral(" a_ a*").repeated(depth);
    const AttributedText result = KelvoFormat::markdown(input);
    // Emphasis within emphasis sets the same flag again, so nothing distinguishes the levels and
    // one run is left.
    ASSERT_EQ(result.runs.size(), 1);
    EXPECT_EQ(result.runs[0], emphasis(QString(input).remove(u'*').remove(u'_')));
}

TEST(Markdown, AParseStopsWhenAsked)
{
    const QString input = QStringLiteral("[](<").repeated(250'000);
    // The flag is set before the parse begins, so the million characters must be given up without
    // a result.
    const std::atomic_bool stop = true;
    EXPECT_FALSE(InlineMarkdown::parse(input, &stop).has_value());
    // What asks for Markdown gets the text as it is.
    const AttributedText result = KelvoFormat::markdown(input, &stop);
    ASSERT_EQ(result.runs.size(), 1);
    EXPECT_EQ(result.runs[0], plain(input));
}
