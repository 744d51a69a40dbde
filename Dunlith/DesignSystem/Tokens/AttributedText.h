#pragma once

#include <QList>
#include <QString>

// A run of text with the inline styles of the Markdown it came from.
struct TextRun
{
    QString text;
    bool strong = false;
    bool emphasis = false;
    bool code = false;
    bool strikethrough = false;
    QString link; // the destination as written; empty when the run is no link

    bool sameStyle(const TextRun &other) const
    {
        return strong == other.strong && emphasis == other.emphasis && code == other.code
               && strikethrough == other.strikethrough && link == other.link;
    }
    friend bool operator==(const TextRun &, const TextRun &) = default;
};

// Text in styled runs, in reading order; runs never hold empty text.
struct AttributedText
{
    QList<TextRun> runs;

    static AttributedText plain(const QString &text);
    QString plainText() const;
    // Qt rich text for a label or a text document, keeping every space and line break.
    QString toHtml() const;

    friend bool operator==(const AttributedText &, const AttributedText &) = default;
};
