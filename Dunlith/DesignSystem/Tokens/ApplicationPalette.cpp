/*
 * Builds a QPalette from the colour tokens and installs it on the whole application, once at
 * construction and again at each appearance change. forAppearance() starts from a fresh palette
 * and keeps no state, so nothing carries over from the look before.
 */
#include "DesignSystem/Tokens/ApplicationPalette.h"

#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QGuiApplication>

ApplicationPalette::ApplicationPalette(AppAppearance *appearance, QObject *parent)
    : QObject(parent)
{
    // Set here because the signal reports only later changes.
    QGuiApplication::setPalette(forAppearance(appearance->appearance()));
    // With this as context, the connection ends with this object; the palette last set stays on
    // the application.
    connect(appearance, &AppAppearance::appearanceChanged, this,
            [](Appearance next) { QGuiApplication::setPalette(forAppearance(next)); });
}

QPalette ApplicationPalette::forAppearance(Appearance appearance)
{
    // Resolves for the appearance passed in, which need not be the current one.
    const auto token = [appearance](const KelvoColor &color, qreal opacity = 1.0) {
        return color.resolve(appearance, opacity);
    };
    QPalette palette;
    palette.setColor(QPalette::Window, token(KelvoColor::background()));
    palette.setColor(QPalette::WindowText, token(KelvoColor::textPrimary()));
    palette.setColor(QPalette::Base, token(KelvoColor::surface()));
    palette.setColor(QPalette::AlternateBase, token(KelvoColor::hover()));
    palette.setColor(QPalette::ToolTipBase, token(KelvoColor::elevated()));
    palette.setColor(QPalette::ToolTipText, token(KelvoColor::textPrimary()));
    palette.setColor(QPalette::PlaceholderText, token(KelvoColor::textTertiary()));
    palette.setColor(QPalette::Text, token(KelvoColor::textPrimary()));
    palette.setColor(QPalette::Button, token(KelvoColor::elevated()));
    palette.setColor(QPalette::ButtonText, token(KelvoColor::textPrimary()));
    palette.setColor(QPalette::BrightText, token(KelvoColor::error()));
    // Light to Shadow are the shades styles draw bevels and frames with.
    palette.setColor(QPalette::Light, token(KelvoColor::hover()));
    palette.setColor(QPalette::Midlight, token(KelvoColor::borderSecondary()));
    palette.setColor(QPalette::Mid, token(KelvoColor::borderPrimary()));
    palette.setColor(QPalette::Dark, token(KelvoColor::borderPrimary()));
    palette.setColor(QPalette::Shadow, token(KelvoColor::background()));
    palette.setColor(QPalette::Highlight, token(KelvoColor::accentStrong()));
    // The one role without a token: selected text is white in both appearances.
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Link, token(KelvoColor::accent()));
    palette.setColor(QPalette::LinkVisited, token(KelvoColor::accent()));
    // The calls above set their role for every colour group, Disabled included, so this must come
    // after them or be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, token(KelvoColor::textTertiary()));
    }
    return palette;
}
