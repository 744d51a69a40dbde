// Every control of every page, settings section and sheet has a name in words for assistive
// technology: the program is walked as a screen reader reads it, over a home with accounts,
// extensions and a project's memory so that the pages show their lists and cards.
#include "App/AppDelegate.h"
#include "App/KelvoAIApp.h"
#include "App/MainWindow.h"
#include "App/SettingsWindow.h"
#include "DesignSystem/Components/LoadingState.h"
#include "KelvoCore/KelvoStore.h"
#include "Pages/Accounts/ProfileEditor.h"
#include "Pages/Settings/SettingsView.h"
#include "Shell/Model/ShellModel.h"

#include "Extensions/ExtensionFixtureHome.h"
#include "Common/TestHome.h"
#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

namespace {

// As the program starts them: voice previews through the FFmpeg media backend, and the graph
// page's web view without Chromium's sandbox (it cannot start in the test container) and
// without a GPU (there is none offscreen).
const bool environmentPrepared = [] {
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
    return true;
}();

// The graph page's web view draws nothing offscreen, so its loading state stays; the
// controls around it are there all the same.
enum class Loading { awaited, notAwaited };

void fillMemory()
{
    KelvoStore store {KelvoStore::defaultPath()};
    const QString shop = store.setupProject(QStringLiteral("Shop"), std::nullopt, QStringLiteral("The web shop")).project.id;
    store.remember(std::nullopt, shop, NodeKind::Decision, QStringLiteral("Use SQLite"), QStringLiteral("One file."),
                   Reliability::Verified, std::nullopt, QStringLiteral("claude-code"));
    store.remember(std::nullopt, shop, NodeKind::Task, QStringLiteral("Add the payment step"), {},
                   Reliability::Inferred, TaskStatus::InProgress, QStringLiteral("claude-code"));
    store.logSession(shop, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("Built the cart"),
                     {QStringLiteral("cart.cpp")}, {}, std::nullopt);
}

// The controls without words under the widget, once what it reads in the background has
// arrived (no loading state left in view).
QStringList namelessControls(QWidget *shown, const QString &where, Loading loading = Loading::awaited)
{
    const bool loaded = loading == Loading::notAwaited || QTest::qWaitFor([shown] {
        const QList<LoadingState *> states = shown->findChildren<LoadingState *>();
        return std::none_of(states.cbegin(), states.cend(),
                            [shown](const LoadingState *state) { return state->isVisibleTo(shown); });
    }, 10000);
    EXPECT_TRUE(loaded) << where.toStdString() << " is still loading";
    EXPECT_TRUE(WidgetTesting::settle(shown)) << where.toStdString();
    QStringList found;
    for (const QString &control : WidgetTesting::controlsWithoutWords(shown))
        found.append(where + QStringLiteral(": ") + control);
    return found;
}

} // namespace

TEST(AccessibleNames, EveryControlOfEveryPageSectionAndSheetIsNamedInWords)
{
    KelvoTest::TestHome home;
    KelvoTest::ExtensionFixtureHome files {home};
    files.store().save(files.profiles());
    fillMemory();

    AppDelegate delegate;
    KelvoAIApp app {delegate};
    delegate.willFinishLaunching(nullptr);
    app.openMainWindow();
    MainWindow *window = app.mainWindow();
    window->resize(MainWindow::defaultSize);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QStringList found;
    for (const AppDestination destination : allCases<AppDestination>()) {
        delegate.shell()->go(destination);
        found += namelessControls(window, toRaw(destination),
                                  destination == AppDestination::knowledgeGraph ? Loading::notAwaited
                                                                                 : Loading::awaited);
    }
    delegate.shell()->setPaletteOpen(true);
    found += namelessControls(window, QStringLiteral("palette"));
    delegate.shell()->setPaletteOpen(false);

    // The account editor, a sheet of the accounts page.
    delegate.shell()->go(AppDestination::aiAccounts);
    delegate.shell()->setEditor(EditorTarget::edit(files.profiles().constFirst()));
    ProfileEditor *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = window->findChild<ProfileEditor *>();
        return editor && editor->isVisible();
    }, 5000));
    found += namelessControls(editor, QStringLiteral("account editor"));
    delegate.shell()->setEditor(std::nullopt);

    app.openSettings();
    SettingsWindow *settings = app.settingsWindow();
    for (const SettingsSection section : allCases<SettingsSection>()) {
        settings->view()->select(section);
        found += namelessControls(settings, QStringLiteral("settings ") + toRaw(section));
    }
    EXPECT_THAT(found, testing::IsEmpty()) << found.join(u'\n').toStdString();
}
