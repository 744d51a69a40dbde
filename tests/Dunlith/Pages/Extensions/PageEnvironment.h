#pragma once

#include "Accounts/ManagerTestSupport.h"
#include "Platform/Preferences.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Extensions/ExtensionBrowser.h"
#include "Extensions/ExtensionFixtureHome.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Extensions/ExtensionFileActions.h"
#include "Pages/Extensions/ExtensionsPage.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/ShellModel.h"
#include "Widgets/WidgetTesting.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The shared objects of a page over the fixture home: its two accounts (or the ones given)
// in a real profile manager, a memory hub on a fresh database whose memory server is a
// plain executable file, the navigation model, and recorders for showing and opening files.
struct PageEnvironment
{
    KelvoTest::TestHome home;
    KelvoTest::ExtensionFixtureHome files {home};
    std::unique_ptr<ProfileManager> manager;
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    std::unique_ptr<KelvoHub> hub;
    AppEnvironment environment;
    QStringList revealed;
    QStringList opened;

    explicit PageEnvironment(std::optional<QList<Profile>> profiles = std::nullopt)
    {
        const ProfileStore store(AppPaths::dunlithDataFolder());
        store.save(profiles.value_or(files.profiles()));
        manager = startManager(store.root());
        const QString server = home.writeFile(QStringLiteral("bin/kelvo-mcp"), "#!/bin/sh\n");
        makeExecutable(server);
        hub = std::make_unique<KelvoHub>(home.path() + QStringLiteral("/kelvo.sqlite"),
                                         [server] { return std::optional<QString>(server); });
        environment.manager = manager.get();
        environment.shell = &shell;
        environment.preferences = preferences.get();
        environment.kelvo = hub.get();
    }

    ExtensionFileActions recorders()
    {
        return {[this](const QString &path) { revealed.append(path); },
                [this](const QString &path) { opened.append(path); }};
    }

    // A page of the mode, shown and with its first scan applied; in the window when one is
    // given, as in the application, where the page's minimum does not widen it.
    std::unique_ptr<ExtensionsPage> page(ExtensionsPage::Mode mode, QWidget *window = nullptr)
    {
        auto page = std::make_unique<ExtensionsPage>(mode, environment, window, recorders());
        page->resize(1200, 800);
        page->show();
        if (window)
            window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->browser()->isLoading(); }, 20000));
        return page;
    }

    // Reads the configuration again and waits until the page shows it.
    static void reloadAndWait(ExtensionsPage &page)
    {
        QSignalSpy applied(page.browser(), &ExtensionBrowser::scanApplied);
        page.reload();
        EXPECT_TRUE(applied.wait(20000));
    }
};
