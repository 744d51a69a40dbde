#pragma once

#include <QString>
#include <QStringView>

// The text without the characters at its ends that `isBlank` accepts.
template <typename IsBlank>
QString trimmedWhere(QStringView text, IsBlank isBlank)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

// The text without the spaces and tabs at its ends. Line breaks and other white space are
// kept: a name or a task made of line breaks is not blank by this rule.
QString trimmedOfSpacesAndTabs(QStringView text);
