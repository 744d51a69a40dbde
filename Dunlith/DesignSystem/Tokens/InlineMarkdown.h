#pragma once

#include "DesignSystem/Tokens/AttributedText.h"

#include <QString>

#include <optional>

// Markdown's inline syntax only (emphasis, strong emphasis, code spans, strikethrough,
// inline links and autolinks), with whitespace kept exactly as typed: block syntax such as
// headings, lists and quotes stays literal text. Emphasis follows CommonMark's delimiter
// rules; strikethrough is GitHub's ~text~ or ~~text~~.
class InlineMarkdown
{
public:
    InlineMarkdown() = delete;

    // None when the input cannot be parsed (text that is not well-formed UTF-16).
    static std::optional<AttributedText> parse(const QString &text);
};
