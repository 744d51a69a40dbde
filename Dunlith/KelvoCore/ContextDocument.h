#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// The context document's parts in order, with the user-perceived characters they add up to;
// the text of each part is kept only when asked for, so that an estimate writes nothing out.
class ContextDocument
{
public:
    enum class Text { kept, dropped };

    explicit ContextDocument(Text text) : m_text(text) {}

    bool keepsText() const { return m_text == Text::kept; }

    // A part joined to the previous ones by a blank line.
    void addPart(const QString &part);
    // Items joined by line breaks below a "## heading" line; nothing without items. The
    // items count `itemGraphemes` together; with the text dropped they may be empty.
    void addSection(QLatin1StringView heading, const QStringList &items, qsizetype itemGraphemes);

    QString markdown() const { return m_parts.join(QStringLiteral("\n\n")); }
    // A quarter of the document's user-perceived characters, rounded up.
    qint64 estimatedTokens() const { return (m_graphemes + 3) / 4; }

private:
    void addPart(const QString &part, qsizetype graphemes);

    Text m_text;
    QStringList m_parts;
    qsizetype m_partCount = 0;
    qsizetype m_graphemes = 0;
    bool m_endsWithReturn = false;
};
