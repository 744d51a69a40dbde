/*
 * Drives the whole application through its main window and checks what the user would see: menus,
 * shortcuts, palette, alerts, and the window's size and state. Except for the table of
 * first-launch geometries, the tests build a RunningApp, act on it with keys, clicks, triggered
 * actions or direct calls, and read the result back from the window or from the ShellModel the
 * delegate holds. Menus are looked up by position, an order the first test pins down, so moving a
 * menu breaks later tests too. Some results travel through stored preferences, which a second
 * application or model then reads.
 */
#include "App/AppDelegate.h"
#include "App/KelvoAIApp.h"
#include "App/MainWindow.h"
#include "Platform/Preferences.h"
#include "App/SettingsWindow.h"
#include "App/SoftwareUpdater.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "Shell/Views/AppCommands.h"
#include "Shell/Views/CommandPalette.h"
#include "Shell/Model/ShellModel.h"
#include "Widgets/WidgetTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// The application's windows on a fresh delegate, the main window shown and active.
struct RunningApp
{
    // Declared before app because app is constructed from it; destruction runs the other way
    // round, so the delegate outlives the application object that refers to it.
    AppDelegate delegate;
    KelvoAIApp app {delegate};

    RunningApp()
    {
        delegate.willFinishLaunching(nullptr);
        app.openMainWindow();
        // Shortcuts fire only in the active window, so the key presses of the tests would go
        // nowhere without this and the wait below.
        QApplication::setActiveWindow(app.mainWindow());
        EXPECT_TRUE(QTest::qWaitForWindowActive(app.mainWindow()));
    }

    ShellModel &shell() { return *delegate.shell(); }
    void press(const char *keys) { QTest::keySequence(app.mainWindow(), QKeySequence(QLatin1String(keys))); }
};

struct MenuItem
{
    QString text;
    QString shortcut;
    // Comparing two lists of items relies on this: an item matches only when both its text and its
    // shortcut do.
    bool operator==(const MenuItem &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MenuItem. A failed comparison then prints readable entries such as "Settings…" Ctrl+, instead of
// raw bytes.
void PrintTo(const MenuItem &item, std::ostream *out)
{
    *out << '"' << item.text.toStdString() << "\" " << item.shortcut.toStdString();
}

// Flattens a menu into comparable values in display order. A separator becomes "---", and an
// action without a shortcut gets an empty string. Portable text keeps the expected strings free of
// the platform's and the language's own key names.
QList<MenuItem> items(QMenu *menu)
{
    QList<MenuItem> list;
    for (QAction *action : menu->actions()) {
        list.append({action->isSeparator() ? QStringLiteral("---") : action->text(),
                     action->shortcut().toString(QKeySequence::PortableText)});
    }
    return list;
}

} // namespace

TEST(ShellCommands, MenusHoldTheCommandsInOrder)
{
    RunningApp running;
    const QList<QAction *> menus = running.app.mainWindow()->menuBar()->actions();
    // Fatal, because the lines below index the three menus.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(items(menus.at(0)->menu()), (QList<MenuItem> {
        {"About Kelvo AI", ""}, {"Check for Updates…", ""}, {"---", ""},
        {"Settings…", "Ctrl+,"}, {"---", ""}, {"Quit Kelvo AI", "Ctrl+Q"}}));
    EXPECT_EQ(items(menus.at(1)->menu()), (QList<MenuItem> {{"Toggle Sidebar", "Ctrl+Alt+S"}}));
    EXPECT_EQ(items(menus.at(2)->menu()), (QList<MenuItem> {
        {"Command Palette…", "Ctrl+K"}, {"---", ""},
        {"Dashboard", "Ctrl+1"}, {"Projects", "Ctrl+2"}, {"Knowledge Graph", "Ctrl+3"},
        {"Memory", "Ctrl+4"}, {"Prompt Engineer", "Ctrl+5"}, {"Motion Studio", "Ctrl+6"},
        {"AI Activity", "Ctrl+7"}, {"Analytics", "Ctrl+8"}, {"AI Accounts", "Ctrl+9"},
        {"Extensions", ""}, {"MCP Servers", ""}, {"Skills", ""}}));
    // The search covers the actions anywhere below the window, not just those in the menus, so a
    // toggle such as the sidebar's has to remain a plain command without a check mark.
    for (QAction *action : running.app.mainWindow()->findChildren<QAction *>())
        EXPECT_FALSE(action->isCheckable()) << action->text().toStdString();
}

TEST(ShellCommands, ShortcutsActOnTheNavigationModel)
{
    RunningApp running;
    running.press("Ctrl+K");
    EXPECT_TRUE(running.shell().isPaletteOpen());
    // The same keys close the palette again, so the shortcut has to keep working while the palette
    // is open.
    running.press("Ctrl+K");
    EXPECT_FALSE(running.shell().isPaletteOpen());

    // An account is shown first so that Ctrl+8 has something to leave: going to a page by its
    // shortcut must also end with no profile selected.
    running.shell().showAccount(QUuid::createUuid());
    running.press("Ctrl+8");
    EXPECT_EQ(running.shell().destination(), AppDestination::analytics);
    EXPECT_EQ(running.shell().selectedProfileID(), std::nullopt);
    running.press("Ctrl+9");
    EXPECT_EQ(running.shell().destination(), AppDestination::aiAccounts);

    running.press("Ctrl+Alt+S");
    EXPECT_TRUE(running.shell().isSidebarCollapsed());
    // Read through a newly opened Preferences, so the new state must have been stored by the key
    // press itself and not at exit.
    EXPECT_TRUE(Preferences::open()->value(QStringLiteral("sidebarCollapsed")).toBool());
    EXPECT_TRUE(ShellModel(*Preferences::open()).isSidebarCollapsed()); // what the next start reads

    running.press("Ctrl+,");
    ASSERT_NE(running.app.settingsWindow(), nullptr);
    EXPECT_TRUE(running.app.settingsWindow()->isVisible());
}

TEST(ShellCommands, PageCommandsWorkWhileTheMainWindowIsClosed)
{
    RunningApp running;
    // Closing hides the window but keeps the object and its menu bar, which is why both are still
    // used below. The action is triggered directly, since a hidden window receives no shortcuts.
    running.app.mainWindow()->close();
    ASSERT_FALSE(running.app.mainWindow()->isVisible());
    for (QAction *action : running.app.mainWindow()->menuBar()->actions().at(2)->menu()->actions()) {
        if (action->text() == QLatin1String("Skills"))
            action->trigger();
    }
    EXPECT_EQ(running.shell().destination(), AppDestination::skills);
    running.app.openMainWindow();
    EXPECT_TRUE(running.app.mainWindow()->isVisible());
}

TEST(MainWindow, OpensAtTheRememberedSizeAndNeverBelowTheMinimum)
{
    {
        // The block ends this application before the second one is built, so the size can reach
        // the second only through what was stored.
        RunningApp first;
        MainWindow *window = first.app.mainWindow();
        EXPECT_EQ(window->objectName(), QStringLiteral("main"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Kelvo AI"));
        window->resize(300, 200);
        // The request for 300 by 200 is raised in both directions to the minimum of 760 by 500.
        // The later 1000 by 700 lies above it and is the size to be remembered.
        EXPECT_EQ(window->size(), QSize(760, 500));
        window->resize(1000, 700);
        window->close();
    }
    RunningApp second;
    EXPECT_EQ(second.app.mainWindow()->size(), QSize(1000, 700));
}

// What a second start asks of the running one.
TEST(MainWindow, OpeningItAgainBringsBackAMinimisedWindowAsItWas)
{
    // Once with a plain window and once with a maximised one, as the two have to come back
    // differently.
    for (const Qt::WindowStates before : {Qt::WindowStates(Qt::WindowNoState), Qt::WindowStates(Qt::WindowMaximized)}) {
        RunningApp running;
        MainWindow *window = running.app.mainWindow();
        window->setWindowState(before);
        // Minimising adds its flag to the state and keeps the maximised one, so the state to
        // return to is still recorded in the window.
        window->showMinimized();
        ASSERT_TRUE(window->isMinimized());
        running.app.openMainWindow();
        EXPECT_FALSE(window->isMinimized()) << int(before);
        // Masking leaves just the maximised flag: 0 is expected for the plain window and 2 for the
        // maximised one, whatever other flags, such as the active one, are set.
        EXPECT_EQ(window->windowState() & Qt::WindowMaximized, before) << int(before);
    }
}

TEST(MainWindow, BothWindowsSeeTheSameSharedObjects)
{
    RunningApp running;
    running.app.openSettings();
    const AppEnvironment &main = running.app.mainWindow()->environment();
    const AppEnvironment &settings = running.app.settingsWindow()->environment();
    // Identity is what counts here: a change made in one window shows in the other because both
    // hold the same object, not equal copies.
    EXPECT_EQ(main.shell, running.delegate.shell());
    EXPECT_EQ(main.manager, settings.manager);
    EXPECT_EQ(main.shell, settings.shell);
    EXPECT_EQ(main.kelvo, settings.kelvo);
    EXPECT_EQ(main.dashboards, settings.dashboards);
    EXPECT_EQ(main.usage, settings.usage);
    EXPECT_EQ(main.claudeAccounts, settings.claudeAccounts);
    EXPECT_EQ(main.actions, &running.app);
    EXPECT_EQ(settings.actions, &running.app);
    EXPECT_NE(main.pages, nullptr);
}

// Writes what the main window shows to the build folder, for a person to look at, and
// checks that something was drawn.
TEST(MainWindow, Screenshot)
{
    RunningApp running;
    running.shell().go(AppDestination::projects);
    const QImage image = running.app.mainWindow()->grab().toImage();
    const QString path = QStringLiteral(KELVO_TEST_BINARY_DIR "/") + WidgetTesting::screenshotName(QStringLiteral("main-window"))
        + QStringLiteral(".png");
    ASSERT_TRUE(image.save(path));
    // The grabbed image is in device pixels while the window's size is in logical ones: at a ratio
    // of 2, a window of 1000 by 700 gives an image of 2000 by 1400.
    EXPECT_EQ(image.size(), running.app.mainWindow()->size() * image.devicePixelRatio());
    QSet<QRgb> colours;
    // Every fourth pixel in both directions is enough to tell a drawn page from a blank one, at a
    // sixteenth of the reads.
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 2);
}

TEST(MainWindow, FirstLaunchGeometryKeepsTheFrameOnTheScreen)
{
    // Left, top, right, bottom: the frame adds 2 to the width and 25 to the height.
    const QMargins frame(1, 20, 1, 5);
    // The expected rectangle excludes the frame. On the large screen the framed window is 1282 by
    // 825, which leaves 638 across, so the frame starts at 319 and the content at 320; 255 remain
    // down, half of it rounded to 127, plus 20 for the title bar gives 147. On 1024 by 700 the
    // content shrinks to 1022 by 675. The minimum wins over the screen: 700 by 480 still yields
    // 760 by 500.
    const struct
    {
        const char *screen;
        QRect available;
        QMargins frame;
        QRect expected;
    } cases[] {
        {"large screen: the default size, centred", {0, 0, 1920, 1080}, frame, {320, 147, 1280, 800}},
        {"1024x700: as much as the screen holds", {0, 0, 1024, 700}, frame, {1, 20, 1022, 675}},
        {"1280x800 under a top panel", {0, 24, 1280, 776}, frame, {1, 44, 1278, 751}},
        {"not framed yet", {0, 0, 1024, 700}, {}, {0, 0, 1024, 700}},
        {"smaller than the minimum: the minimum at the top left", {0, 0, 700, 480}, frame, {1, 20, 760, 500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(MainWindow::firstLaunchGeometry(c.available, c.frame), c.expected);
    }
}

TEST(MainWindow, AFirstLaunchOnASmallScreenOpensWithinIt)
{
    // The offscreen test screen is smaller than the default size, and frames its windows.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Without this the default size would fit and the comparison below would not test any
    // shrinking.
    ASSERT_LT(available.width(), MainWindow::defaultSize.width());
    RunningApp running;
    const QRect frame = running.app.mainWindow()->frameGeometry();
    EXPECT_EQ(frame, available) << "as much of the screen as there is, frame included";
}

TEST(ShellCommands, AMenuCommandItsShortcutAndItsPaletteEntryTriggerOneAction)
{
    RunningApp running;
    QAction *analytics = running.app.environment().commands->goTo(AppDestination::analytics);
    // The count runs through the whole test, so 1, 2 and 3 below show that each route triggered
    // this very action exactly once.
    QSignalSpy triggered(analytics, &QAction::triggered);

    // The menu item is the action itself.
    QMenu *go = running.app.mainWindow()->menuBar()->actions().at(2)->menu();
    ASSERT_TRUE(go->actions().contains(analytics));
    go->popup(running.app.mainWindow()->geometry().topLeft());
    // The popup must be on screen before the click, which is aimed at the action's place in the
    // laid-out menu.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(go));
    QTest::mouseClick(go, Qt::LeftButton, {}, go->actionGeometry(analytics).center());
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(running.shell().destination(), AppDestination::analytics);

    // Leaves the page before the next route is tried; otherwise the destination would already be
    // analytics and prove nothing.
    running.shell().go(AppDestination::dashboard);
    running.press("Ctrl+8");
    EXPECT_EQ(triggered.count(), 2);
    EXPECT_EQ(running.shell().destination(), AppDestination::analytics);

    running.shell().go(AppDestination::dashboard);
    running.shell().setPaletteOpen(true);
    auto *palette = running.app.mainWindow()->findChild<CommandPalette *>();
    ASSERT_TRUE(palette);
    QTest::keyClicks(palette->searchField(), QStringLiteral("Go to Analytics"));
    QTest::keyClick(palette->searchField(), Qt::Key_Return);
    EXPECT_EQ(triggered.count(), 3);
    EXPECT_EQ(running.shell().destination(), AppDestination::analytics);
}

TEST(MainWindow, UpdateOutcomesAndAboutSpeakInTheProgramsAlerts)
{
    RunningApp running;
    using Kind = SoftwareUpdater::Outcome::Kind;
    struct Case
    {
        SoftwareUpdater::Outcome outcome;
        QStringList buttons;
    };
    const Case cases[] = {
        {{Kind::available, QStringLiteral("Kelvo AI 2.0 is available."), QUrl(QStringLiteral("https://kelvo.example/get"))},
         {QStringLiteral("Close"), QStringLiteral("Open Download Page")}},
        // Only a web page is offered for download.
        {{Kind::available, QStringLiteral("Kelvo AI 2.0 is available."), QUrl(QStringLiteral("file:///tmp/get"))},
         {QStringLiteral("Close")}},
        {{Kind::failed, QStringLiteral("The update feed couldn't be read."), {}}, {QStringLiteral("Close")}},
    };
    // Returns a value, so a fatal assertion cannot be used inside; a missing alert comes back as
    // null and the callers assert on it. Exactly one alert is expected, which also catches one
    // left over from the previous case.
    const auto openAlert = [&running]() -> KelvoAlert * {
        const QList<KelvoAlert *> open = running.app.mainWindow()->findChildren<KelvoAlert *>();
        EXPECT_EQ(open.size(), 1);
        return open.isEmpty() ? nullptr : open.constFirst();
    };
    const auto close = [](KelvoAlert *alert) {
        QTest::keyClick(alert, Qt::Key_Escape);
        // Deferred deletions normally wait for the event loop, which does not run here. Delivering
        // them now removes the dismissed alert from the window's children before openAlert
        // searches again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (const Case &c : cases) {
        // The test emits the signal itself, so an outcome reaches the alert without any update
        // feed being read.
        emit running.delegate.updater()->checked(c.outcome, true);
        KelvoAlert *alert = openAlert();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("Software Update"));
        EXPECT_EQ(alert->messageLabel()->text(), c.outcome.text);
        QStringList buttons;
        for (const KelvoButton *button : alert->buttons())
            buttons.append(button->text());
        // The order counts as well: Close comes before the download button.
        EXPECT_EQ(buttons, c.buttons) << c.outcome.page.toString().toStdString();
        close(alert);
    }

    QAction *about = nullptr;
    for (QAction *action : running.app.mainWindow()->menuBar()->actions().constFirst()->menu()->actions()) {
        if (action->text() == QLatin1String("About Kelvo AI"))
            about = action;
    }
    ASSERT_TRUE(about);
    about->trigger();
    KelvoAlert *alert = openAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("About Kelvo AI"));
    EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("Kelvo AI ") + QCoreApplication::applicationVersion());
    close(alert);
    EXPECT_TRUE(running.app.mainWindow()->findChildren<KelvoAlert *>().isEmpty());
}
