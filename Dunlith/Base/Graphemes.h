#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// User-perceived characters (extended grapheme clusters): an emoji sequence or a letter
// with its combining marks counts once.
qsizetype graphemeCount(QStringView text);
// The first `count` user-perceived characters of `text`.
QString graphemePrefix(const QString &text, qsizetype count);

// Below U+0300 nothing joins a character to its neighbour except a line feed after a
// carriage return, so the count of such a text needs no boundary search: every character
// but those line feeds. Nothing for a text with a character from U+0300 on.
std::optional<qsizetype> plainGraphemeCount(QStringView text);
