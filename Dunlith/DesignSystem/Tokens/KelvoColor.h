#pragma once

#include "DesignSystem/Tokens/Appearance.h"

#include <QColor>
#include <QtGlobal>

// A colour token. Adaptive tokens hold a dark and a light value and pick one each time they
// are resolved, so a view that keeps a token (rather than a QColor) recolours with the
// appearance without being rebuilt. Fixed tokens hold one value. All are opaque sRGB.
//
// Paint code resolves at paint time:  painter.setPen(KelvoColor::textPrimary().color());
// with an opacity:                    KelvoColor::accentStrong().color(0.85)
class KelvoColor
{
public:
    // Adaptive tokens.
    static const KelvoColor &background();
    static const KelvoColor &sidebar();
    static const KelvoColor &surface();
    static const KelvoColor &elevated();
    static const KelvoColor &hover();
    static const KelvoColor &borderPrimary();
    static const KelvoColor &borderSecondary();
    static const KelvoColor &accent();
    static const KelvoColor &accentSubtle();
    static const KelvoColor &textPrimary();
    static const KelvoColor &textSecondary();
    static const KelvoColor &textTertiary();
    // Fixed tokens.
    static const KelvoColor &accentStrong();
    static const KelvoColor &success();
    static const KelvoColor &warning();
    static const KelvoColor &error();
    static const KelvoColor &info();

    // The value for the application's current appearance (AppAppearance::current()).
    QColor color(qreal opacity = 1.0) const;
    // The value for a given appearance.
    QColor resolve(Appearance appearance, qreal opacity = 1.0) const;

    bool isAdaptive() const { return m_dark != m_light; }
    // 0xRRGGBB
    quint32 darkValue() const { return m_dark; }
    quint32 lightValue() const { return m_light; }

    friend bool operator==(const KelvoColor &, const KelvoColor &) = default;

private:
    constexpr KelvoColor(quint32 dark, quint32 light) : m_dark(dark), m_light(light) {}
    static KelvoColor adaptive(quint32 dark, quint32 light) { return {dark, light}; }
    static KelvoColor fixed(quint32 value) { return {value, value}; }

    quint32 m_dark;
    quint32 m_light;
};
