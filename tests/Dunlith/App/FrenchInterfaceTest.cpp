/*
 * Checks the French interface at three levels: the compiled translation files, single texts and
 * counts, and whole windows with an error shown. The tests that need French text first store the
 * language in the preferences and then install it on the application; the install call is not told
 * the language, so the order matters. The window test also writes a broken profiles file before it
 * launches the delegate, because the launch is what turns that file into the error it reads.
 * Pictures go to a screenshots folder below the test's build folder.
 */
#include "App/AppDelegate.h"
#include "App/KelvoAIApp.h"
#include "App/MainWindow.h"
#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/AppLanguage.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "Platform/AppPaths.h"
#include "Pages/Projects/ProjectsPage.h"
#include "Pages/PromptEngineer/PromptEngineerPage.h"
#include "Platform/Preferences.h"
#include "Shell/Model/ShellModel.h"
#include "Shell/Views/AppShell.h"
#include "Shell/Views/CommandPalette.h"

#include "Common/TestPaths.h"
#include "Widgets/WidgetTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QString screenshots()
{
    // The folder comes from a build-time macro, so it does not depend on the working directory.
    // mkpath also succeeds when the folder is already there.
    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

void writeProfiles(const QByteArray &json)
{
    // An ASSERT needs a function that returns void, and a failure here leaves only this helper,
    // not the calling test. The file is flushed and closed when it goes out of scope, so the text
    // is on disk before the caller launches the delegate.
    ASSERT_TRUE(QDir().mkpath(AppPaths::dunlithDataFolder()));
    QFile file(AppPaths::dunlithDataFolder() + QStringLiteral("/profiles.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
}

} // namespace

// Each library of the program that has a French file carries it compiled in, where the start
// loads every one.
TEST(FrenchInterface, EveryFrenchFileOfTheProgramIsInIt)
{
    // The committed .ts sources say which libraries ought to be translated, and the .qm names
    // under :/i18n say which ones are. Both names are built from the library's name plus _fr.
    const QString committed = KelvoTest::sourceDir() + QStringLiteral("/resources/translations/");
    const QStringList compiled = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*_fr.qm")}, QDir::Files);
    const QStringList libraries = QStringLiteral(KELVO_PROGRAM_LIBRARIES).split(QLatin1Char(','));
    int translated = 0;
    for (const QString &library : libraries) {
        // A library without a French source is passed over, not failed.
        if (!QFile::exists(committed + library + QStringLiteral("_fr.ts")))
            continue;
        ++translated;
        EXPECT_TRUE(compiled.contains(library + QStringLiteral("_fr.qm")))
            << library.toStdString() << " has a French file but does not compile it in: kelvo_add_translations() missing?";
    }
    // Without this floor the test would pass with nothing checked, for example if the library list
    // were empty or the source folder wrong: every library would be skipped and the count would
    // stay 0.
    EXPECT_GT(translated, 20);
}

// Qt's own texts, such as the standard buttons of the confirmations, follow the interface.
TEST(FrenchInterface, QtsOwnTextsAreFrenchToo)
{
    AppLanguage(AppLanguage::French).apply(*Preferences::open());
    InterfaceLanguage::install(*QCoreApplication::instance());
    // translate() gives back its source text when no translation is found, so a missing Qt
    // catalogue shows up here as "Cancel" instead of an empty string.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Close"), "Fermer");
}

// French writes 0 and 1 in the singular, and groups the digits of larger counts; a word
// that follows a second count agrees with that count.
TEST(FrenchInterface, CountsAgreeWithTheirNumber)
{
    AppLanguage(AppLanguage::French).apply(*Preferences::open());
    InterfaceLanguage::install(*QCoreApplication::instance());
    // U+202F is the narrow no-break space, written as an escape because it looks like an ordinary
    // space in an editor. With it 12040 reads 12, the space, then 040.
    const QString groups = QStringLiteral("\u202f");
    // The shown texts are computed while this array is initialised, so the French translations
    // must be installed above it. In the last case 4 and 2 are both plural; the pairs of 0 and of
    // 1 keep both words singular.
    const struct
    {
        QString shown;
        QString french;
    } cases[] = {
        {PromptEngineerPage::memoryCountText(0, std::nullopt), QStringLiteral("0 mémoire disponible")},
        {PromptEngineerPage::memoryCountText(1, std::nullopt), QStringLiteral("1 mémoire disponible")},
        {PromptEngineerPage::memoryCountText(12040, QStringLiteral("~/shop")),
         QStringLiteral("12") + groups + QStringLiteral("040 mémoires disponibles \u00b7 ~/shop")},
        {ProjectsPage::countsText(0, 0), QStringLiteral("0 projet \u00b7 0 actif")},
        {ProjectsPage::countsText(1, 1), QStringLiteral("1 projet \u00b7 1 actif")},
        {ProjectsPage::countsText(4, 2), QStringLiteral("4 projets \u00b7 2 actifs")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, c.french);
}

// The main window, the palette and an accounts error as a French user sees them, written to
// build/.../tests/Dunlith/App/screenshots/main-fr-*.png.
TEST(FrenchInterface, MainWindowPaletteAndAnAccountsError)
{
    // The id is not a UUID, which makes the account unreadable. The file has to exist before
    // willFinishLaunching, after which the error is expected.
    writeProfiles(R"([{"id": "not-an-id", "name": "Work", "createdAt": "2026-12-16T10:00:00Z"}])");
    AppLanguage(AppLanguage::French).apply(*Preferences::open());
    InterfaceLanguage::install(*QCoreApplication::instance());

    AppDelegate delegate;
    KelvoAIApp app {delegate};
    delegate.willFinishLaunching(nullptr);
    ASSERT_TRUE(delegate.manager()->globalError());
    // The message nests three causes: the file cannot be read, one of its accounts is invalid, and
    // its id is no UUID, with the offending value at the end.
    EXPECT_EQ(*delegate.manager()->globalError(),
              QString::fromUtf8("Impossible de lire profiles.json : Un compte de profiles.json n’est pas valide : "
                                "« id » n’est pas un UUID : not-an-id"));

    app.openMainWindow();
    MainWindow *window = app.mainWindow();
    window->resize(MainWindow::defaultSize);
    // Qt triggers a window's shortcuts only while that window is active, and Ctrl+K is sent
    // further down.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    delegate.shell()->go(AppDestination::aiAccounts);
    ASSERT_TRUE(WidgetTesting::settle(window));
    EXPECT_TRUE(window->grab().save(screenshots() + QStringLiteral("/main-fr-accounts-error.png")));

    QTest::keySequence(window, QKeySequence(QStringLiteral("Ctrl+K")));
    auto *shell = qobject_cast<AppShell *>(window->centralWidget());
    // The cast gives null if the central widget is not the shell, so both pointers are checked
    // before the palette is drawn.
    ASSERT_TRUE(shell && shell->palette());
    ASSERT_TRUE(WidgetTesting::settle(window));
    EXPECT_TRUE(window->grab().save(screenshots() + QStringLiteral("/main-fr-palette.png")));

    // The palette stays open through the resize and both appearances. The 760x500 in the file
    // names is fixed text, not derived from minimumSize, so the two must be changed together.
    window->resize(MainWindow::minimumSize);
    for (const auto &[setting, name] : {std::pair {AppearanceSetting::Light, "light"}, std::pair {AppearanceSetting::Dark, "dark"}}) {
        AppAppearance::instance()->setSetting(setting);
        ASSERT_TRUE(WidgetTesting::settle(window));
        EXPECT_TRUE(window->grab().save(screenshots() + QStringLiteral("/main-fr-palette-760x500-") + QLatin1String(name)
                                        + QStringLiteral(".png")));
    }
    // The appearance belongs to a shared instance that outlives this window, so the light setting
    // is put back for whatever runs next in the process.
    AppAppearance::instance()->setSetting(AppearanceSetting::Light);
}
