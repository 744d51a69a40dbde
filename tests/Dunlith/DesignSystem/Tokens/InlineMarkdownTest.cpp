#include "DesignSystem/Tokens/KelvoFormat.h"

#include "Common/QtPrinters.h"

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
TextRun link(TextRun run, const QString &destination)
{
    run.link = destination;
    return run;
}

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
    ASSERT_EQ(result.runs.size(), 3);
    EXPECT_EQ(result.runs[0], plain("# Heading\n\n- item  one\n> quote\n    indented\n1. "));
    EXPECT_EQ(result.runs[1], strong("step"));
}

TEST(Markdown, TextTheParserRejectsComesBackUnchanged)
{
    QString input = QStringLiteral("**bold** ");
    input.append(QChar(0xD800)); // a lone surrogate is not well-formed text
    const AttributedText result = KelvoFormat::markdown(input);
    ASSERT_EQ(result.runs.size(), 1);
    EXPECT_EQ(result.runs[0], plain(input));
    EXPECT_TRUE(KelvoFormat::markdown(QString()).runs.isEmpty());
}

TEST(Markdown, HtmlEscapesTextAndKeepsWhitespace)
{
    const QString html = KelvoFormat::markdown(QStringLiteral("a <b> & **c**\n  d")).toHtml();
    EXPECT_EQ(html, "<span style=\"white-space: pre-wrap\">a &lt;b&gt; &amp; <b>c</b>\n  d</span>");
}
