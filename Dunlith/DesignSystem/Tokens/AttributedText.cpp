/*
 * Makes styled text from a plain string and flattens runs back to plain text or to HTML, joining
 * them in order.
 */
#include "DesignSystem/Tokens/AttributedText.h"

AttributedText AttributedText::plain(const QString &text)
{
    AttributedText result;
    // Empty input gives no runs, since a run must not be empty.
    if (!text.isEmpty()) {
        TextRun run;
        run.text = text;
        result.runs.append(run);
    }
    return result;
}

QString AttributedText::plainText() const
{
    QString text;
    for (const TextRun &run : runs)
        text += run.text;
    return text;
}

QString AttributedText::toHtml() const
{
    QString html = QStringLiteral("<span style=\"white-space: pre-wrap\">");
    for (const TextRun &run : runs) {
        // Escaped before any tag is added, or the tags themselves would show as text.
        QString piece = run.text.toHtmlEscaped();
        // Each style wraps the piece built so far: code ends up innermost, the link outermost.
        if (run.code)
            piece = QStringLiteral("<code>") + piece + QStringLiteral("</code>");
        if (run.strikethrough)
            piece = QStringLiteral("<s>") + piece + QStringLiteral("</s>");
        if (run.emphasis)
            piece = QStringLiteral("<i>") + piece + QStringLiteral("</i>");
        if (run.strong)
            piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
        if (!run.link.isEmpty())
            piece = QStringLiteral("<a href=\"") + run.link.toHtmlEscaped() + QStringLiteral("\">")
                    + piece + QStringLiteral("</a>");
        html += piece;
    }
    return html + QStringLiteral("</span>");
}
