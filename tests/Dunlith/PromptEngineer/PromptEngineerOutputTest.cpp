// The output column's operations: copying, saving, opening, deleting, sending.
#include "PromptEngineerFixture.h"

#include "FakeClaudeTool/FakeClaudeTool.h"
#include "KelvoCore/KelvoActivity.h"
#include "MemoryHub/StoreReader.h"
#include "MemoryWrites/AwaitWrites.h"

#include <QFile>

namespace {

class OutputTest : public PromptEngineerFixture
{
protected:
    std::unique_ptr<PromptEngineerModel> generated()
    {
        auto model = makeModel();
        loadAndWait(*model);
        model->setText("Speed up the cart checkout");
        generateAndWait(*model);
        return model;
    }

    QList<KelvoActivity> activity(const QString &kind)
    {
        QList<KelvoActivity> rows;
        for (const KelvoActivity &row : hub->store()->activity(std::nullopt, -1)) {
            if (row.kind == kind)
                rows << row;
        }
        return rows;
    }
};

} // namespace

TEST_F(OutputTest, CopyPutsThePromptAsItStandsAndCountsItsTokens)
{
    const auto model = generated();
    PromptResult edited = *model->result();
    edited.prompt = "Edited prompt";
    edited.tokens.optimized = 12345;
    model->setResult(edited);
    model->copy();
    EXPECT_EQ(clipboard, "Edited prompt");
    EXPECT_EQ(model->toast(), (PromptNotice {"Prompt copied", "~12,345 tokens (estimate).", KelvoTone::success}));
}

TEST_F(OutputTest, EachSaveAddsARowAndAnActivity)
{
    const auto model = generated();
    model->save();
    KelvoTest::awaitWrites(*hub);
    model->save();
    KelvoTest::awaitWrites(*hub);
    ASSERT_EQ(model->saved().size(), 2);
    EXPECT_EQ(model->saved().first().mode, "development");
    EXPECT_EQ(model->saved().first().target, "claudeCode");
    EXPECT_EQ(PromptResult::decode(model->saved().first().result.toUtf8()), model->result());
    EXPECT_EQ(model->toast()->title, "Prompt saved");
    const auto rows = activity("prompt_saved");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first().message, "Prompt saved: Speed up the cart checkout");
    EXPECT_EQ(rows.first().projectId, shop);
}

TEST_F(OutputTest, APromptThatCannotBeStoredIsRefusedWithANotice)
{
    const auto model = generated();
    // JSON numbers are doubles: this figure would read back as another one.
    PromptResult broken = *model->result();
    broken.tokens.fullMemory = (qint64(1) << 53) + 1;
    model->setResult(broken);
    model->save();
    KelvoTest::awaitWrites(*hub);
    EXPECT_EQ(model->toast()->title, "Could not save the prompt");
    EXPECT_EQ(model->toast()->tone, KelvoTone::error);
    EXPECT_TRUE(model->saved().isEmpty());
    EXPECT_TRUE(activity("prompt_saved").isEmpty());
}

TEST_F(OutputTest, OpeningRestoresTheRequestAndAnUndecodableEntryOpensNothing)
{
    auto model = generated();
    model->save();
    KelvoTest::awaitWrites(*hub);
    const SavedPrompt entry = model->saved().first();
    const PromptResult shown = *model->result();

    savePrompts(older, 1, "motion");
    model->setProjectID(older);
    model->setText("Something else");
    model->setMode(PromptMode::quickTask);
    model->setEditing(true);
    SavedPrompt undecodable = entry;
    undecodable.result = "{}";
    model->open(undecodable);
    EXPECT_EQ(model->text(), "Something else");

    model->open(entry);
    EXPECT_EQ(model->text(), "Speed up the cart checkout");
    EXPECT_EQ(model->mode(), PromptMode::development);
    EXPECT_EQ(model->projectID(), shop);
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(model->result(), shown);
    EXPECT_EQ(model->saved().size(), 1) << "the list follows the project";
}

TEST_F(OutputTest, DeletingKeepsTheResultOnShow)
{
    const auto model = generated();
    model->save();
    KelvoTest::awaitWrites(*hub);
    const PromptResult shown = *model->result();
    model->remove(model->saved().first());
    EXPECT_TRUE(model->saved().isEmpty());
    // The list read once the prompt is deleted, and none read before, shows from then on: a
    // read asked for after that one comes back after it.
    KelvoTest::awaitWrites(*hub);
    bool readBack = false;
    whenFinished(hub.get(), hub->reader()->read([](const KelvoStore &) { return 0; }),
                 [&](const QFuture<int> &) { readBack = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return readBack; }));
    EXPECT_TRUE(model->saved().isEmpty());
    EXPECT_TRUE(hub->store()->savedPrompts(std::nullopt, -1).isEmpty());
    EXPECT_EQ(model->result(), shown);
}

TEST_F(OutputTest, SendTargets)
{
    const auto model = generated();
    QStringList ids;
    for (const PromptSendTarget &target : model->sendTargets())
        ids << target.id;
    EXPECT_EQ(ids, QStringList {"chatgpt"}) << "no accounts, no Claude Desktop";

    const Profile desktop = addAccount(*manager, "Home");
    const Profile code = addAccount(*manager, "Work", AIProvider::claudeCode);
    PromptEngineerModel::Seams installed = seams();
    installed.claudeDesktopInstalled = [] { return true; };
    int started = 0;
    installed.startClaudeDesktop = [&started] { ++started; };
    PromptEngineerModel withDesktop(environment, installed);
    loadAndWait(withDesktop);
    withDesktop.setText("x y z");
    generateAndWait(withDesktop);
    const QList<PromptSendTarget> targets = withDesktop.sendTargets();
    ASSERT_EQ(targets.size(), 4);
    EXPECT_EQ(targets[0].id, desktop.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(targets[0].title, "Home \u00b7 Claude Desktop");
    EXPECT_EQ(targets[1].title, "Work \u00b7 Claude Code");
    EXPECT_EQ(targets[1].systemImage, "terminal");
    EXPECT_EQ(targets[2].id, "claude-main");
    targets[2].run();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(withDesktop.toast()->message, "Paste it in Claude with Ctrl+V.");
    targets[3].run();
    EXPECT_EQ(opened, QList<QUrl> {QUrl("https://chatgpt.com/")});
    EXPECT_EQ(withDesktop.toast()->message, "Paste it in ChatGPT with Ctrl+V.");
    EXPECT_EQ(clipboard, withDesktop.result()->prompt);
    Q_UNUSED(code);
}

TEST_F(OutputTest, SendingToAClaudeCodeAccountOpensATerminalInTheProjectFolder)
{
    installFakeClaudeTool(home);
    makeExecutable(home.home() + "/.local/bin/claude");
    const QString record = home.path() + "/terminal.txt";
    const QString terminal = home.writeFile("terminal", ("#!/bin/sh\ncat \"$2\" > '" + record + "'\n").toUtf8());
    makeExecutable(terminal);
    qputenv("KELVO_TERMINAL", terminal.toUtf8());
    const Profile code = addAccount(*manager, "Work", AIProvider::claudeCode);

    const auto model = generated();
    model->send(code);
    KelvoTest::awaitWrites(*hub);
    EXPECT_EQ(model->toast(), (PromptNotice {"Starting Claude Code", "A terminal opens Work in shop with the prompt.",
                                             KelvoTone::success}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(record).size() > 0; }, 20000));
    QFile script(record);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().contains((home.home() + "/Code/shop").toUtf8()));
    EXPECT_EQ(activity("prompt_sent").value(0).message, "Prompt sent to Work");

    model->setProjectID(std::nullopt);
    model->send(code);
    KelvoTest::awaitWrites(*hub);
    EXPECT_EQ(model->toast()->message, "A terminal opens Work in your home folder with the prompt.");

    // Too long for one argument: refused before any terminal, the prompt on the clipboard.
    PromptResult large = *model->result();
    large.prompt = QString(200 * 1024, 'p');
    model->setResult(large);
    QFile::remove(record);
    model->send(code);
    KelvoTest::awaitWrites(*hub);
    EXPECT_EQ(model->toast()->tone, KelvoTone::error);
    EXPECT_EQ(clipboard, large.prompt);
    EXPECT_EQ(activity("prompt_sent").size(), 2);
    qunsetenv("KELVO_TERMINAL");
}
