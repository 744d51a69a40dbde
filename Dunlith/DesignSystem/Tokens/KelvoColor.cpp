/*
 * Defines the palette and turns a token into a QColor. Each accessor made by the macro returns one
 * shared constant, and color() passes the appearance of the moment to resolve(), which unpacks the
 * chosen value. Since nothing resolved is kept, a colour follows the appearance only if it is
 * asked for again.
 */
#include "DesignSystem/Tokens/KelvoColor.h"

#include "DesignSystem/Tokens/AppAppearance.h"

// Function-local statics: built once on first use, from any thread, then read without locks.
#define KELVO_COLOR_TOKEN(name, make) \
    const KelvoColor &KelvoColor::name() \
    { \
        static const KelvoColor token = make; \
        return token; \
    }

// The dark value comes first, the light one second; swapping them still compiles.
KELVO_COLOR_TOKEN(background, adaptive(0x111113, 0xF7F7F8))
KELVO_COLOR_TOKEN(sidebar, adaptive(0x171719, 0xEFEFF1))
KELVO_COLOR_TOKEN(surface, adaptive(0x1D1D20, 0xFFFFFF))
KELVO_COLOR_TOKEN(elevated, adaptive(0x252528, 0xFFFFFF))
KELVO_COLOR_TOKEN(hover, adaptive(0x2B2B30, 0xE9E9EC))
KELVO_COLOR_TOKEN(borderPrimary, adaptive(0x303034, 0xD9D9DE))
KELVO_COLOR_TOKEN(borderSecondary, adaptive(0x26262A, 0xE6E6EA))
KELVO_COLOR_TOKEN(accent, adaptive(0xA78BFA, 0x7C5CF0))
KELVO_COLOR_TOKEN(accentStrong, fixed(0x8B5CF6))
KELVO_COLOR_TOKEN(accentSubtle, adaptive(0x302544, 0xEDE7FE))
KELVO_COLOR_TOKEN(textPrimary, adaptive(0xF5F5F7, 0x17171A))
KELVO_COLOR_TOKEN(textSecondary, adaptive(0x929298, 0x5E5E66))
KELVO_COLOR_TOKEN(textTertiary, adaptive(0x68686F, 0x8E8E96))
KELVO_COLOR_TOKEN(success, fixed(0x35C99A))
KELVO_COLOR_TOKEN(warning, fixed(0xF2B75B))
KELVO_COLOR_TOKEN(error, fixed(0xF16B79))
KELVO_COLOR_TOKEN(info, fixed(0x7DA8F7))

#undef KELVO_COLOR_TOKEN

QColor KelvoColor::color(qreal opacity) const
{
    // A fixed token holds the same value twice, so the appearance is not looked up and Light
    // serves as well as Dark.
    return resolve(isAdaptive() ? AppAppearance::current() : Appearance::Light, opacity);
}

QColor KelvoColor::resolve(Appearance appearance, qreal opacity) const
{
    // One byte per channel, red highest: 0xA78BFA gives 167, 139, 250.
    const quint32 value = appearance == Appearance::Dark ? m_dark : m_light;
    QColor result = QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    // fromRgb() gives an opaque colour, so the opacity alone sets the alpha; it is expected
    // between 0 and 1.
    result.setAlphaF(float(opacity));
    return result;
}
