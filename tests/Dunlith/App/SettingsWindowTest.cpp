#include "App/AppDelegate.h"
#include "App/KelvoAIApp.h"
#include "App/MainWindow.h"
#include "App/SettingsWindow.h"
#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsView.h"
#include "Platform/Preferences.h"
#include "Shell/Model/ShellModel.h"

#include <QAccessible>
#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

TEST(SettingsWindow, OpensOnTheSectionStoredSinceItLastShowed)
{
    AppDelegate delegate;
    KelvoAIApp app {delegate};
    app.openSettings();
    SettingsWindow *window = app.settingsWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->size(), SettingsWindow::fixedSize);
    window->view()->select(SettingsSection::memory);

    // What the palette does: store the section, then open the window.
    Preferences::open()->setValue("settingsSection", "shortcuts");
    app.openSettings();
    EXPECT_EQ(window->view()->section(), SettingsSection::shortcuts);
    EXPECT_EQ(window->view()->detailTitle(), "Keyboard Shortcuts");
}

// Not where the window manager puts a new window: over the main window, inside its screen.
TEST(SettingsWindow, OpensCentredOverTheMainWindowAndOnItsScreen)
{
    AppDelegate delegate;
    KelvoAIApp app {delegate};
    app.openMainWindow();
    MainWindow *main = app.mainWindow();
    const QRect available = main->screen()->availableGeometry();
    main->resize(MainWindow::minimumSize);
    main->move(available.topLeft() + QPoint(10, 20));
    app.openSettings();
    SettingsWindow *settings = app.settingsWindow();
    // Before its first showing the window's frame is not known yet: centred give or take it.
    EXPECT_LE((settings->frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 16);
    settings->close();

    main->move(available.right() - 100, available.bottom() - 100);
    app.openSettings();
    EXPECT_TRUE(available.contains(settings->frameGeometry()));

    // Already open: it stays where the user put it.
    settings->move(available.topLeft());
    app.openSettings();
    EXPECT_EQ(settings->pos(), available.topLeft());
}

TEST(SettingsWindow, APageButtonOpensTheClosedMainWindowOnItsPage)
{
    AppDelegate delegate;
    KelvoAIApp app {delegate};
    app.openSettings();
    ASSERT_FALSE(app.mainWindow()->isVisible());
    OpenPageButton button("Open Memory", AppDestination::memory, delegate.shell(), &app, app.settingsWindow());
    button.click();
    EXPECT_TRUE(app.mainWindow()->isVisible());
    EXPECT_EQ(delegate.shell()->destination(), AppDestination::memory);
}

TEST(SettingsWindow, DarkReachesWhatQtDrawsItself)
{
    AppDelegate delegate;
    KelvoAIApp app {delegate};
    EXPECT_EQ(QApplication::style()->name(), "fusion");
    AppAppearance::instance()->setSetting(AppearanceSetting::Dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), KelvoColor::background().resolve(Appearance::Dark));
    app.openSettings();
    QApplication::processEvents();
    EXPECT_EQ(app.settingsWindow()->palette().color(QPalette::Window), KelvoColor::background().resolve(Appearance::Dark));
    AppAppearance::instance()->setSetting(AppearanceSetting::Light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), KelvoColor::background().resolve(Appearance::Light));
}

TEST(SettingsWindow, EscapeAndCtrlWCloseIt)
{
    AppDelegate delegate;
    KelvoAIApp app {delegate};
    // With the main window open, closing the settings window does not end the program.
    app.openMainWindow();
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        app.openSettings();
        SettingsWindow *window = app.settingsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // A window for a screen reader, as the main one is.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->text(QAccessible::Name), QStringLiteral("Settings"));
        // Wherever the focus is in the window.
        window->view()->select(SettingsSection::general);
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window->isVisible());
    }
}
