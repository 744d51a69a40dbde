#pragma once

#include <QString>

class KelvoColor;
class KelvoLabel;
class MarkdownText;
class QFont;

// Texts of the extension pages, shown as given (names, paths and already translated texts).
KelvoLabel *plainText(const QString &text, const QFont &font, const KelvoColor &color);
// Wraps at spaces; a long path without one is cut at the edge rather than widening its
// container.
KelvoLabel *wrappedText(const QString &text, const QFont &font, const KelvoColor &color);
// A note written in inline Markdown: a command between back-ticks shows in code style.
// Wraps at spaces like wrappedText.
MarkdownText *markdownNote(const QString &markdown, const QFont &font, const KelvoColor &color);
// A section heading: metadata font, textTertiary, in capitals.
KelvoLabel *sectionHeading(const QString &text);
