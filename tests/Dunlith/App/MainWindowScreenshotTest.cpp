/*
 * Drives the real main window, built from the delegate and the app object, through its appearances
 * and its command palette. Both tests launch the delegate before they open the window, and both
 * save pictures for a person to look at. What they check themselves is narrower: that light and
 * dark differ, that Ctrl+K opens a focused palette, and that Escape closes it.
 */
#include "DesignSystem/Tokens/AppAppearance.h"
#include "Shell/Views/AppShell.h"
#include "Shell/Views/CommandPalette.h"
#include "App/AppDelegate.h"
#include "App/KelvoAIApp.h"
#include "App/MainWindow.h"
#include "Shell/Model/ShellModel.h"
#include "Widgets/WidgetTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QImage>
#include <QTest>

// Writes the main window as drawn in each appearance to
// build/.../tests/Dunlith/App/screenshots/main-<appearance>.png, for a person to look at.
TEST(MainWindow, ScreenshotsInLightAndDark)
{
    // The app object is built on the delegate, so the delegate is declared first and destroyed
    // last.
    AppDelegate delegate;
    KelvoAIApp app {delegate};
    delegate.willFinishLaunching(nullptr);
    app.openMainWindow();
    MainWindow *window = app.mainWindow();
    window->resize(MainWindow::defaultSize);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const struct
    {
        AppearanceSetting setting;
        const char *name;
    } appearances[] = {{AppearanceSetting::Light, "light"}, {AppearanceSetting::Dark, "dark"}};
    QList<QImage> images;
    for (const auto &appearance : appearances) {
        AppAppearance::instance()->setSetting(appearance.setting);
        // The window settles after each switch of appearance, so the grab does not catch the
        // previous one.
        ASSERT_TRUE(WidgetTesting::settle(window));
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(folder + u'/' + WidgetTesting::screenshotName(QStringLiteral("main")) + u'-'
                               + QLatin1String(appearance.name) + QStringLiteral(".png")));
        images.append(image);
    }
    // Both pictures exist here, since a failed ASSERT in the loop would have left the test. Equal
    // pictures would mean that the switch did not reach the drawing.
    EXPECT_NE(images.at(0), images.at(1)) << "the appearances draw alike";
}

TEST(MainWindow, CtrlKOpensThePaletteOverTheShell)
{
    AppDelegate delegate;
    KelvoAIApp app {delegate};
    delegate.willFinishLaunching(nullptr);
    app.openMainWindow();
    MainWindow *window = app.mainWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto *shell = qobject_cast<AppShell *>(window->centralWidget());
    ASSERT_TRUE(shell);
    // There is no palette until it is first opened, so the check after the key press cannot pass
    // on an old one.
    EXPECT_FALSE(shell->palette());

    QTest::keySequence(window, QKeySequence(QStringLiteral("Ctrl+K")));
    ASSERT_TRUE(shell->palette());
    EXPECT_TRUE(shell->palette()->isVisible());
    // The focus lets the user type a search at once, without a click.
    EXPECT_TRUE(shell->palette()->searchField()->hasFocus());

    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // At the default size, then at the smallest, where the list is shorter.
    for (const auto &[size, prefix] : {std::pair {MainWindow::defaultSize, "/main-palette-"},
                                       std::pair {MainWindow::minimumSize, "/main-palette-760x500-"}}) {
        // The palette stays open while the window changes size, so its layout has to follow the
        // window.
        window->resize(size);
        for (const auto &[setting, name] : {std::pair {AppearanceSetting::Light, "light"}, std::pair {AppearanceSetting::Dark, "dark"}}) {
            AppAppearance::instance()->setSetting(setting);
            ASSERT_TRUE(WidgetTesting::settle(window));
            EXPECT_TRUE(window->grab().save(folder + QLatin1String(prefix) + QLatin1String(name) + QStringLiteral(".png")));
        }
    }
    // The appearance is shared by the whole process and outlives this window, so it goes back to
    // light.
    AppAppearance::instance()->setSetting(AppearanceSetting::Light);

    // Escape goes to the search field, which has the focus in real use. The result is read from
    // the shell's model, not from the palette widget.
    QTest::keyClick(shell->palette()->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(delegate.shell()->isPaletteOpen());
}
