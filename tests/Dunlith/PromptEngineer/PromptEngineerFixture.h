#pragma once

#include "Accounts/ClaudeAccountsModel.h"
#include "Platform/Preferences.h"
#include "Accounts/ManagerTestSupport.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "PromptEngineer/PromptEngineerModel.h"
#include "Prompts/PromptEngineSettings.h"
#include "Shell/Model/ShellModel.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The shared objects of the application on a temporary memory: two projects (the second
// with a folder in the home), a few memories, saved prompts; accounts are added by tests.
class PromptEngineerFixture : public ::testing::Test
{
protected:
    PromptEngineerFixture()
    {
        {
            KelvoStore store(databasePath, [this] { return QDateTime::fromSecsSinceEpoch(clock, Qt::UTC); });
            older = store.setupProject("Older", std::nullopt, "").project.id;
            store.remember(std::nullopt, older, NodeKind::Note, "Only one", "", Reliability::Verified, std::nullopt,
                           "kelvo-ai");
            tick();
            shop = store.setupProject("Shop", home.home() + "/Code/shop", "Online shop").project.id;
            for (const char *title : {"Cart", "Checkout", "Receipts"}) {
                tick();
                store.remember(std::nullopt, shop, NodeKind::Feature, title, "cart checkout", Reliability::Verified,
                               std::nullopt, "kelvo-ai");
            }
            const KelvoNode archived = store.remember(std::nullopt, shop, NodeKind::Note, "Old", "", Reliability::Verified,
                                                      std::nullopt, "kelvo-ai");
            store.setArchived(archived.id, true);
        }
        hub = std::make_unique<KelvoHub>(databasePath);
        environment.kelvo = hub.get();
        environment.shell = &shell;
        environment.preferences = preferences.get();
        environment.manager = manager.get();
        environment.claudeAccounts = claude.get();
        environment.promptSettings = &settings;
    }

    // The memory server checks that loading starts run on the thread pool and continue on
    // the hub: let them end before the hub and the manager go away.
    ~PromptEngineerFixture() override
    {
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 30000));
            QCoreApplication::processEvents();
        }
    }

    void tick() { clock += 10; }

    PromptEngineerModel::Seams seams()
    {
        PromptEngineerModel::Seams seams;
        seams.copyText = [this](const QString &text) { clipboard = text; };
        seams.openUrl = [this](const QUrl &url) { opened << url; };
        seams.claudeDesktopInstalled = [] { return false; };
        seams.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
        return seams;
    }

    std::unique_ptr<PromptEngineerModel> makeModel() { return std::make_unique<PromptEngineerModel>(environment, seams()); }

    // Loads the model and waits until what it reads of the memory has arrived.
    static void loadAndWait(PromptEngineerModel &model)
    {
        QSignalSpy loaded(&model, &PromptEngineerModel::loaded);
        model.load();
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait());
    }

    // Generates and waits until the result shows: the local draft is made off the window's
    // thread.
    static void generateAndWait(PromptEngineerModel &model)
    {
        model.generate();
        EXPECT_TRUE(QTest::qWaitFor([&model] { return !model.working(); }, 60000));
    }

    // Makes the change and waits until the saved prompts read after it have arrived.
    static void savedReadAfter(PromptEngineerModel &model, const std::function<void()> &change)
    {
        QSignalSpy saved(&model, &PromptEngineerModel::savedChanged);
        change();
        EXPECT_TRUE(saved.count() > 0 || saved.wait());
    }

    // Saves `count` prompts of `mode` for a project, a second apart.
    void savePrompts(const std::optional<QString> &project, int count, const QString &mode)
    {
        KelvoStore store(databasePath, [this] { return QDateTime::fromSecsSinceEpoch(clock, Qt::UTC); });
        for (int i = 0; i < count; ++i) {
            tick();
            store.savePrompt({.projectId = project, .request = mode + QString::number(i), .mode = mode,
                                      .target = "claudeCode", .prompt = "p", .result = "{}", .engine = "Local"});
        }
    }

    KelvoTest::TestHome home;
    qint64 clock = QDateTime::currentSecsSinceEpoch() - 3 * 24 * 3600;
    QString databasePath = home.path() + "/kelvo.sqlite";
    QString older;
    QString shop;
    std::unique_ptr<KelvoHub> hub;
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    std::unique_ptr<ProfileManager> manager = startManager(home.path() + "/Dunlith");
    // Every account reads as signed out, without running `claude`.
    ClaudeAccountsModel::Services claudeServices {
        .readStatus = [](const std::optional<QString> &) { return QtFuture::makeReadyFuture(ClaudeCodeStatus {}); },
        .fetchUsage = {},
        .now = {},
        .openScript = {},
    };
    std::unique_ptr<ClaudeAccountsModel> claude = std::make_unique<ClaudeAccountsModel>(claudeServices);
    PromptEngineSettings settings {*preferences};
    AppEnvironment environment;
    QString clipboard;
    QList<QUrl> opened;
};
