#pragma once

#include "DesignSystem/Tokens/AttributedText.h"

#include <QString>

#include <atomic>
#include <optional>

// Markdown's inline syntax only (emphasis, strong emphasis, code spans, strikethrough,
// inline links and autolinks), with whitespace kept exactly as typed: block syntax such as
// headings, lists and quotes stays literal text. Emphasis follows CommonMark's delimiter
// rules; strikethrough is GitHub's ~text~ or ~~text~~.
class InlineMarkdown
{
public:
    InlineMarkdown() = delete;

    // None when the input cannot be parsed (text that is not well-formed UTF-16), or when
    // `stop` was set before the parse was over. The time taken grows with the text's length
    // only, whatever the text.
    static std::optional<AttributedText> parse(const QString &text, const std::atomic_bool *stop = nullptr);
};
