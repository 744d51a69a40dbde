/*
 * Checks that an ApplicationPalette built on an AppAppearance puts the chosen look into the
 * QGuiApplication palette, while the SystemColorScheme underneath keeps reporting what the desktop
 * prefers.
 */
#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/ApplicationPalette.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/SystemColorScheme.h"

#include "Common/QtPrinters.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

TEST(ApplicationPalette, FollowsTheChosenAppearanceWithoutBeingTakenForTheDesktops)
{
    // The palette belongs to the whole process, so it is kept here and put back at the end for the
    // tests that run after this one.
    const QPalette desktop = QGuiApplication::palette();
    AppAppearance appearance(new SystemColorScheme(QStringLiteral("org.kelvo.test.NoPortal")));
    // The checks for light further down mean something only if the desktop counts as light from
    // the start.
    ASSERT_EQ(appearance.system()->appearance(), Appearance::Light);
    {
        ApplicationPalette palette(&appearance);
        appearance.setSetting(AppearanceSetting::Dark);
        EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), KelvoColor::background().resolve(Appearance::Dark));
        EXPECT_EQ(QGuiApplication::palette().color(QPalette::Text), KelvoColor::textPrimary().resolve(Appearance::Dark));
        // The dark palette is ours: the desktop still prefers light, so Automatic goes light.
        EXPECT_EQ(appearance.system()->appearance(), Appearance::Light);

        appearance.setSetting(AppearanceSetting::System);
        EXPECT_EQ(appearance.appearance(), Appearance::Light);
        EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), KelvoColor::background().resolve(Appearance::Light));
    }
    QGuiApplication::setPalette(desktop);
}
