#pragma once

#include "Base/EnumText.h"

#include <QString>

// The aspect ratio of a rendered video.
enum class MotionFormat { landscape, vertical, square, portrait };

template <>
struct EnumTexts<MotionFormat>
{
    static constexpr std::array<std::pair<MotionFormat, const char *>, 4> table {{
        {MotionFormat::landscape, "landscape"},
        {MotionFormat::vertical, "vertical"},
        {MotionFormat::square, "square"},
        {MotionFormat::portrait, "portrait"},
    }};
};

QString title(MotionFormat format);
QString englishTitle(MotionFormat format);

struct FrameSize
{
    int width = 0;
    int height = 0;
};

// The pixel size a format renders at (30 frames a second).
FrameSize frameSize(MotionFormat format);
// "1080×1920": width, the multiplication sign, height.
QString frameSizeText(MotionFormat format);
