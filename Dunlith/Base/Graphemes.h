#pragma once

#include <QString>

// User-perceived characters (extended grapheme clusters): an emoji sequence or a letter
// with its combining marks counts once.
qsizetype graphemeCount(const QString &text);
// The first `count` user-perceived characters of `text`.
QString graphemePrefix(const QString &text, qsizetype count);
