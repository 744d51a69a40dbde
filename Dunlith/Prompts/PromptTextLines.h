#pragma once

#include <QString>
#include <QStringList>

// Lines of a text as the prompt engine reads them.
class PromptTextLines
{
public:
    PromptTextLines() = delete;

    // Split at every kind of line break (line feed, carriage return, the two together as
    // one, vertical tab, form feed, next line, line and paragraph separators); empty
    // lines dropped, the others kept untrimmed.
    static QStringList nonEmptyLines(const QString &text);
};
