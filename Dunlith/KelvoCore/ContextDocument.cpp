#include "KelvoCore/ContextDocument.h"

#include "Base/Graphemes.h"

void ContextDocument::addPart(const QString &part)
{
    addPart(part, graphemeCount(part));
    m_endsWithReturn = part.endsWith(QLatin1Char('\r'));
}

void ContextDocument::addSection(QLatin1StringView heading, const QStringList &items, qsizetype itemGraphemes)
{
    if (items.isEmpty())
        return;
    // A line break never joins the characters around it into one, so the counts of the
    // lines add up; no item ends with a carriage return (bodies are trimmed).
    const qsizetype graphemes = 3 + heading.size() + 1 + itemGraphemes + items.size() - 1;
    if (m_text == Text::dropped) {
        addPart({}, graphemes);
        return;
    }
    addPart(QStringLiteral("## ") + heading + QLatin1Char('\n') + items.join(QLatin1Char('\n')), graphemes);
}

void ContextDocument::addPart(const QString &part, qsizetype graphemes)
{
    // A carriage return before the blank line's first line feed makes one character with it.
    if (m_partCount > 0)
        m_graphemes += m_endsWithReturn ? 1 : 2;
    m_graphemes += graphemes;
    m_endsWithReturn = false;
    ++m_partCount;
    if (m_text == Text::kept)
        m_parts.append(part);
}
