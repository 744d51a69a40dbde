/*
 * Builds the type scale from the desktop's fonts, each token on its first use and then shared by
 * reference. A later change of the desktop's font does not reach a token already built.
 */
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

namespace {
QFont make(int pixelSize, QFont::Weight weight, QFontDatabase::SystemFont family = QFontDatabase::GeneralFont)
{
    QFont font = QFontDatabase::systemFont(family);
    // Replaces the size that the system font brings, so the scale does not depend on the desktop's
    // text size.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    if (family == QFontDatabase::FixedFont) {
        // Should the named family be missing, these steer font matching to another fixed-width
        // one.
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    return font;
}
} // namespace

// The variable arguments let mono name a font family while the other tokens take make()'s default.
#define KELVO_FONT_TOKEN(name, ...) \
    const QFont &KelvoFont::name() \
    { \
        static const QFont token = make(__VA_ARGS__); \
        return token; \
    }

KELVO_FONT_TOKEN(display, 34, QFont::DemiBold)
KELVO_FONT_TOKEN(h1, 26, QFont::DemiBold)
KELVO_FONT_TOKEN(h2, 20, QFont::DemiBold)
KELVO_FONT_TOKEN(h3, 15, QFont::DemiBold)
KELVO_FONT_TOKEN(body, 13, QFont::Normal)
KELVO_FONT_TOKEN(bodySmall, 12, QFont::Normal)
KELVO_FONT_TOKEN(caption, 11, QFont::Normal)
KELVO_FONT_TOKEN(metadata, 11, QFont::Medium)
KELVO_FONT_TOKEN(mono, 12, QFont::Normal, QFontDatabase::FixedFont)

#undef KELVO_FONT_TOKEN

int KelvoFont::lineHeight(const QFont &font)
{
    // Rounding down could clip a line: a height of 15.2 needs 16 pixels.
    return int(std::ceil(QFontMetricsF(font).height()));
}
