#include "Pages/Settings/GeneralSettings.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "Platform/Preferences.h"
#include "PlatformX11/X11WindowList.h"
#include "Shell/Model/AppActions.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// A window list that answers, or not, as the test says.
class FakeWindows : public WindowList
{
public:
    explicit FakeWindows(bool answers) : answers(answers) {}
    std::optional<pid_t> frontmostPid() override { return std::nullopt; }
    std::optional<int> windowCount(pid_t) override
    {
        ++asked;
        return answers ? std::optional<int>(0) : std::nullopt;
    }
    bool answers;
    int asked = 0;
};

class QuitRecorder : public AppActions
{
public:
    void openMainWindow() override {}
    void openSettings() override {}
    void runAutoBackup() override {}
    void requestQuit() override { ++quits; }
    int quits = 0;
};

GeneralSettings::Seams seams(std::shared_ptr<WindowList> windows = std::make_shared<FakeWindows>(true))
{
    return {LoginItem::application(), std::move(windows), [] {}};
}

QString autostartEntry()
{
    return LoginItem::application().entryPath();
}

} // namespace

TEST(GeneralSettings, FreshPreferencesShowEverySwitchOffAndNoRestartRow)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get()}, seams());
    EXPECT_EQ(section.languagePicker()->selection(), "system");
    EXPECT_FALSE(section.restartRow()->isVisibleTo(&section));
    for (KelvoToggle *toggle : {section.loginSwitch(), section.quitOnCloseSwitch(), section.shareSessionsSwitch(),
                                section.stopOnQuitSwitch()})
        EXPECT_FALSE(toggle->isChecked()) << toggle->text().toStdString();
    EXPECT_FALSE(section.windowsStatus()->isVisibleTo(&section)) << "the window-count row shows with its switch only";
}

TEST(GeneralSettings, ALanguageIsStoredAtOnceAndOffersARestartUntilTheSectionIsShownAgain)
{
    TestHome t;
    {
        const std::unique_ptr<QSettings> preferences = Preferences::open();
        GeneralSettings section({.preferences = preferences.get()}, seams());
        section.languagePicker()->setSelection("fr");
        EXPECT_EQ(Preferences::open()->value("AppleLanguages").toStringList(), QStringList {"fr"});
        EXPECT_TRUE(section.restartRow()->isVisibleTo(&section));

        section.languagePicker()->setSelection("system");
        EXPECT_FALSE(Preferences::open()->contains("AppleLanguages"));
        EXPECT_FALSE(section.restartRow()->isVisibleTo(&section));

        section.languagePicker()->setSelection("fr");
    }
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings again({.preferences = preferences.get()}, seams());
    EXPECT_EQ(again.languagePicker()->selection(), "fr");
    EXPECT_FALSE(again.restartRow()->isVisibleTo(&again)) << "the choice is the language at showing";
}

TEST(GeneralSettings, RestartNowStartsTheRelaunchThenQuitsThroughTheQuitSequence)
{
    TestHome t;
    QuitRecorder actions;
    int relaunches = 0;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get(), .actions = &actions},
                            {LoginItem::application(), std::make_shared<FakeWindows>(true),
                             [&] { EXPECT_EQ(actions.quits, 0); ++relaunches; }});
    section.languagePicker()->setSelection("en");
    auto *restart = section.findChild<QAbstractButton *>("restartNow");
    ASSERT_TRUE(restart);
    restart->click();
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(actions.quits, 1);
}

TEST(GeneralSettings, TheLoginSwitchWritesAndRemovesTheAutostartEntry)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get()}, seams());
    section.loginSwitch()->click();
    EXPECT_TRUE(QFileInfo::exists(autostartEntry()));
    EXPECT_FALSE(section.loginError()->isVisibleTo(&section));

    section.loginSwitch()->click();
    EXPECT_FALSE(QFileInfo::exists(autostartEntry()));

    section.loginSwitch()->click();
    GeneralSettings again({.preferences = preferences.get()}, seams());
    EXPECT_TRUE(again.loginSwitch()->isChecked()) << "the switch shows the entry's state";
}

TEST(GeneralSettings, AFailedLoginChangeKeepsItsErrorAndTheRealStateUntilAChangeSucceeds)
{
    TestHome t;
    // A file where the autostart folder should be: the entry cannot be written.
    const QString folder = t.writeFile(QDir(t.path()).relativeFilePath(t.configHome() + "/autostart"), "not a folder");
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get()}, seams());

    section.loginSwitch()->click();
    EXPECT_FALSE(section.loginSwitch()->isChecked()) << "back on the real state";
    EXPECT_TRUE(section.loginError()->isVisibleTo(&section)) << "the reset did not clear the error";
    EXPECT_FALSE(section.loginError()->text().isEmpty());
    EXPECT_EQ(section.loginError()->color(), KelvoColor::error());

    ASSERT_TRUE(QFile::remove(folder));
    section.loginSwitch()->click();
    EXPECT_TRUE(section.loginSwitch()->isChecked());
    EXPECT_FALSE(section.loginError()->isVisibleTo(&section));
}

TEST(GeneralSettings, TheWindowCountRowSaysWhetherTheDesktopCountsWindows)
{
    TestHome t;
    Preferences::open()->setValue("quitAccountWhenWindowCloses", true);
    auto windows = std::make_shared<FakeWindows>(true);
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get()}, seams(windows));
    EXPECT_TRUE(section.windowsStatus()->isVisibleTo(&section));
    EXPECT_EQ(section.windowsStatus()->text(), "Windows are counted through the window manager");
    EXPECT_EQ(section.windowsStatus()->color(), KelvoColor::success());

    // The poll notices a window manager that goes away.
    windows->answers = false;
    const int asked = windows->asked;
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows->asked > asked; }, 3 * GeneralSettings::pollIntervalMs));
    EXPECT_EQ(section.windowsStatus()->text(),
              "This desktop doesn't let Kelvo AI count windows, so this switch does nothing here.");

    section.quitOnCloseSwitch()->click();
    EXPECT_FALSE(Preferences::open()->value("quitAccountWhenWindowCloses").toBool());
    EXPECT_FALSE(section.windowsStatus()->isVisibleTo(&section));
}

TEST(GeneralSettings, WithoutADisplayTheRealWindowListDoesNotAnswer)
{
    TestHome t;
    qunsetenv("DISPLAY");
    Preferences::open()->setValue("quitAccountWhenWindowCloses", true);
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get()}, seams(std::make_shared<X11WindowList>()));
    EXPECT_EQ(section.windowsStatus()->text(),
              "This desktop doesn't let Kelvo AI count windows, so this switch does nothing here.");
}

TEST(GeneralSettings, TheThreeSwitchesStoreTheirPreferences)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get()}, seams());
    const std::pair<KelvoToggle *, const char *> switches[] = {
        {section.quitOnCloseSwitch(), "quitAccountWhenWindowCloses"},
        {section.shareSessionsSwitch(), "shareCodeSessions"},
        {section.stopOnQuitSwitch(), "stopInstancesOnQuit"},
    };
    for (const auto &[toggle, key] : switches) {
        toggle->click();
        EXPECT_TRUE(Preferences::open()->value(key).toBool()) << key;
    }
}
