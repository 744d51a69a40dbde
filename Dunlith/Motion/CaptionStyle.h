/*
 * Ties each caption style to a fixed raw text, kept apart from its two titles; a new style needs a
 * row and a larger array size.
 */
#pragma once

#include "Base/EnumText.h"

#include <QString>

// How on-screen captions follow the voice.
enum class CaptionStyle { none, simple, wordByWord };

template <>
struct EnumTexts<CaptionStyle>
{
    static constexpr std::array<std::pair<CaptionStyle, const char *>, 3> table {{
        {CaptionStyle::none, "none"},
        {CaptionStyle::simple, "simple"},
        {CaptionStyle::wordByWord, "wordByWord"},
    }};
};

QString title(CaptionStyle style);
QString englishTitle(CaptionStyle style);
