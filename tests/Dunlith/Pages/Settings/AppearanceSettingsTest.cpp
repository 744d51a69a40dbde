/*
 * Checks that the appearance section stores and applies a pick at once but applies nothing by
 * merely being shown, and that its sidebar switch and the shell model stay in step. Stored values
 * are read back through newly opened preferences, so they must have got beyond the section's own
 * settings object. AppAppearance is one instance shared by the process, so the first test sets it
 * to Light before it starts and again when it ends.
 */
#include "Pages/Settings/AppearanceSettings.h"

#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "DesignSystem/Tokens/AppAppearance.h"
#include "Platform/Preferences.h"
#include "Shell/Model/ShellModel.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

TEST(AppearanceSettings, APickAppliesAtOnceAndShowingAppliesNothing)
{
    TestHome t;
    // The applied setting and the stored one differ on purpose: if building the section applied
    // the stored "dark", the setting would no longer be Light.
    AppAppearance::instance()->setSetting(AppearanceSetting::Light);
    Preferences::open()->setValue("appearance", "dark");
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    AppearanceSettings section(
        {.preferences = preferences.get(), .appearance = AppAppearance::instance(), .shell = &shell});
    EXPECT_EQ(section.appearancePicker()->selection(), "dark");
    EXPECT_EQ(AppAppearance::instance()->setting(), AppearanceSetting::Light) << "showing reapplied the stored value";

    section.appearancePicker()->buttons().at(0)->click();
    EXPECT_EQ(Preferences::open()->value("appearance").toString(), "system");
    EXPECT_EQ(AppAppearance::instance()->setting(), AppearanceSetting::System);

    section.appearancePicker()->buttons().at(2)->click();
    EXPECT_EQ(Preferences::open()->value("appearance").toString(), "dark");
    EXPECT_EQ(AppAppearance::current(), Appearance::Dark);
    AppAppearance::instance()->setSetting(AppearanceSetting::Light);
}

TEST(AppearanceSettings, TheSidebarSwitchFollowsTheShellBothWays)
{
    TestHome t;
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    AppearanceSettings section({.preferences = preferences.get(), .shell = &shell});
    EXPECT_FALSE(section.sidebarSwitch()->isChecked());

    section.sidebarSwitch()->click();
    EXPECT_TRUE(shell.isSidebarCollapsed());
    EXPECT_TRUE(Preferences::open()->value("sidebarCollapsed").toBool());

    // Now the change starts in the shell, and the switch has to follow without a click.
    shell.setSidebarCollapsed(false);
    EXPECT_FALSE(section.sidebarSwitch()->isChecked());
}
