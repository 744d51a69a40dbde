/*
 * Checks the general settings section: the language choice and its restart row, the login switch,
 * the window-count row and the switches that store a preference. Each test starts with a TestHome,
 * opens the preferences and builds the section from them and a set of seams, through which the
 * window list, the relaunch and the languages can be replaced. State that should already exist is
 * stored before the section is built. The tests then use the section's own controls and compare
 * what it shows with what a newly opened Preferences or the autostart entry holds.
 */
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
    // Zero windows is an answer, while nullopt means that windows can't be counted at all; the
    // section's status text depends on that difference. Each call is counted, so a test can tell
    // that the section has asked again.
    std::optional<int> windowCount(pid_t) override
    {
        ++asked;
        return answers ? std::optional<int>(0) : std::nullopt;
    }
    // Public and changeable, so that a test can make the window list stop answering while a
    // section is using it.
    bool answers;
    int asked = 0;
};

// Counts the quit requests and ignores the other actions, so a test can check both that a quit was
// asked for and when.
class QuitRecorder : public AppActions
{
public:
    void openMainWindow() override {}
    void openSettings() override {}
    void runAutoBackup() override {}
    void requestQuit() override { ++quits; }
    int quits = 0;
};

// The relaunch does nothing here, so no test starts another process by accident. English is shown
// on an en-GB desktop, so the run already matches the system's language and fresh preferences
// offer no restart. The default window list is made anew at each call, so tests don't share its
// counter.
GeneralSettings::Seams seams(std::shared_ptr<WindowList> windows = std::make_shared<FakeWindows>(true))
{
    return {LoginItem::application(), std::move(windows), [] {}, QStringLiteral("en"), {QStringLiteral("en-GB")}};
}

// Worked out at each call, because the entry lies in the config folder of the home that the
// running test has set up.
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
    // The section itself is never shown, so isVisible() would be false for all its children.
    // isVisibleTo() tells whether the row would appear if the section did.
    EXPECT_FALSE(section.restartRow()->isVisibleTo(&section));
    for (KelvoToggle *toggle : {section.loginSwitch(), section.quitOnCloseSwitch(), section.shareSessionsSwitch(),
                                section.stopOnQuitSwitch()})
        EXPECT_FALSE(toggle->isChecked()) << toggle->text().toStdString();
    EXPECT_FALSE(section.windowsStatus()->isVisibleTo(&section)) << "the window-count row shows with its switch only";
}

TEST(GeneralSettings, ALanguageIsStoredAtOnce)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get()}, seams());
    section.languagePicker()->setSelection("fr");
    // Read through a newly opened Preferences, so the value must have reached the store without
    // the section being closed or saved.
    EXPECT_EQ(Preferences::open()->value("AppleLanguages").toStringList(), QStringList {"fr"});
    section.languagePicker()->setSelection("system");
    // Following the system is the absence of the key, not a value of its own.
    EXPECT_FALSE(Preferences::open()->contains("AppleLanguages"));
}

// The restart is offered while the next start would show another language than this run
// shows, whenever the choice was made: coming back to the section after choosing keeps it
// offered, and choosing the running language again withdraws it.
TEST(GeneralSettings, RestartIsOfferedWhileTheNextStartWouldShowAnotherLanguage)
{
    // What counts is the language shown now against the one the next start would show, not whether
    // the choice was changed. In the last case French is running and "en" is stored, so a restart
    // is offered at opening; choosing "system" leads to fr-FR, which is French again, and the
    // offer goes. In the third case "en" and the system's en-GB are the same language, so nothing
    // is offered.
    const struct {
        const char *name;
        const char *shown;              // the language of this run
        const char *desktop;            // the desktop's first language
        const char *storedAtOpening;    // the choice stored before the section opens
        const char *chosen;             // then chosen in the section, if any
        bool offeredAtOpening;
        bool offeredAfterChoice;
    } cases[] = {
        {"English run, French chosen", "en", "en-GB", "system", "fr", false, true},
        {"English run, back to the system's English", "en", "en-GB", "fr", "system", true, false},
        {"English run, English chosen where the system is English", "en", "en-GB", "system", "en", false, false},
        {"French chosen, section shown again", "en", "en-GB", "fr", nullptr, true, true},
        {"French chosen, shown again, English chosen back", "en", "en-GB", "fr", "en", true, false},
        {"French run on a French desktop, English chosen", "fr", "fr-FR", "system", "en", false, true},
        {"French run, the system's French chosen back", "fr", "fr-FR", "en", "system", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestHome t;
        const std::unique_ptr<QSettings> preferences = Preferences::open();
        // Applied before the section exists, so the section meets it as a choice made on an
        // earlier visit.
        if (const auto stored = AppLanguage::fromRaw(QString::fromUtf8(c.storedAtOpening)))
            stored->apply(*preferences);
        GeneralSettings::Seams running = seams();
        running.shownLanguage = QString::fromUtf8(c.shown);
        running.systemLanguages = {QString::fromUtf8(c.desktop)};
        GeneralSettings section({.preferences = preferences.get()}, running);
        // The picker shows the stored choice, not the running language: in the second case it
        // shows "fr" while the run is in English.
        EXPECT_EQ(section.languagePicker()->selection(), QString::fromUtf8(c.storedAtOpening));
        EXPECT_EQ(section.restartRow()->isVisibleTo(&section), c.offeredAtOpening);
        // Without a choice the check below repeats the one above, so the offer must simply still
        // stand.
        if (c.chosen)
            section.languagePicker()->setSelection(QString::fromUtf8(c.chosen));
        EXPECT_EQ(section.restartRow()->isVisibleTo(&section), c.offeredAfterChoice);
    }
}

TEST(GeneralSettings, RestartNowStartsTheRelaunchThenQuitsThroughTheQuitSequence)
{
    TestHome t;
    QuitRecorder actions;
    int relaunches = 0;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    // The relaunch callback checks the quit counter while it runs, which proves the order: the new
    // start is arranged before the quit is requested. The two totals at the end couldn't show
    // that.
    GeneralSettings section({.preferences = preferences.get(), .actions = &actions},
                            {LoginItem::application(), std::make_shared<FakeWindows>(true),
                             [&] { EXPECT_EQ(actions.quits, 0); ++relaunches; }});
    section.languagePicker()->setSelection("en");
    auto *restart = section.findChild<QAbstractButton *>("restartNow");
    // findChild() returns null when no button has this name, so the test stops here instead of
    // clicking through a null pointer.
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

    // The third click leaves the entry written again, so the second section is built with it in
    // place.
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
    // The click flips the switch before the write fails, so the section has to set it back. That
    // reset is a change of the switch too, but must not pass for a successful one and hide the
    // error.
    EXPECT_FALSE(section.loginSwitch()->isChecked()) << "back on the real state";
    EXPECT_TRUE(section.loginError()->isVisibleTo(&section)) << "the reset did not clear the error";
    EXPECT_FALSE(section.loginError()->text().isEmpty());
    EXPECT_EQ(section.loginError()->color(), KelvoColor::error());

    // With the file gone the autostart folder can be created, so the same click now succeeds.
    ASSERT_TRUE(QFile::remove(folder));
    section.loginSwitch()->click();
    EXPECT_TRUE(section.loginSwitch()->isChecked());
    EXPECT_FALSE(section.loginError()->isVisibleTo(&section));
}

TEST(GeneralSettings, TheWindowCountRowSaysWhetherTheDesktopCountsWindows)
{
    TestHome t;
    // Stored before the section is built, so its switch starts on and the status row is there from
    // the beginning.
    Preferences::open()->setValue("quitAccountWhenWindowCloses", true);
    auto windows = std::make_shared<FakeWindows>(true);
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    GeneralSettings section({.preferences = preferences.get()}, seams(windows));
    EXPECT_TRUE(section.windowsStatus()->isVisibleTo(&section));
    EXPECT_EQ(section.windowsStatus()->text(), "Windows are counted through the window manager");
    EXPECT_EQ(section.windowsStatus()->color(), KelvoColor::success());

    // The poll notices a window manager that goes away.
    windows->answers = false;
    // Taken after the answer was switched off, so any question counted from here on got no answer.
    // The wait allows three poll intervals for one.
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
    // Removed before the window list is created, so the real class never sees a display. It must
    // then report that it can't count, which leads to the same text as the fake that doesn't
    // answer.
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
    // The preferences are fresh, so each switch starts off and one click must store true under its
    // own key.
    for (const auto &[toggle, key] : switches) {
        toggle->click();
        EXPECT_TRUE(Preferences::open()->value(key).toBool()) << key;
    }
}
