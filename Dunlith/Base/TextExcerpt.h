#pragma once

#include <QString>

// How much of a long text a card, a row or a panel shows in its place: a memory has no size
// limit, and laying out a megabyte of text holds the window for seconds. The whole text is
// the editor's.
constexpr qsizetype shownTextLength = 3000;
// Enough for two lines in the widest window, for a row that shows a text in two lines.
constexpr qsizetype twoLinesLength = 1000;

// The beginning of a text too long to show whole: at most `limit` characters, ended at the
// last line break in their second half, or else at the last space there, or else at the
// limit (never inside a surrogate pair), then "…". A text within the limit is returned as it
// is.
QString textExcerpt(const QString &text, qsizetype limit = shownTextLength);
