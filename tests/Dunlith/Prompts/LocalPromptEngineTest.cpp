// The local engine on a small memory.
#include "Prompts/LocalPromptEngine.h"
#include "KelvoCore/KelvoContext.h"
#include "../KelvoCore/StoreFixture.h"

#include <QStringList>

namespace {

PromptRequest request(const QString &text, PromptMode mode = PromptMode::development,
                      const std::optional<QString> &projectId = std::nullopt)
{
    return {.text = text, .mode = mode, .target = PromptTarget::claudeCode, .projectId = projectId,
            .mcpAvailable = false};
}

QStringList titles(const PromptResult &result)
{
    QStringList list;
    for (const PromptContextItem &item : result.contextUsed)
        list << item.title;
    return list;
}

// The lines of the prompt section under `heading`, up to the next empty line.
QStringList section(const PromptResult &result, const QString &heading)
{
    const QStringList lines = result.prompt.split('\n');
    const qsizetype start = lines.indexOf(heading);
    if (start < 0)
        return {};
    QStringList body;
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        body << lines[i];
    return body;
}

class LocalEngineTest : public StoreFixture
{
protected:
    KelvoNode add(NodeKind kind, const QString &title, const QString &body = {},
                  Reliability reliability = Reliability::Verified,
                  const std::optional<TaskStatus> &status = std::nullopt)
    {
        clockSeconds += 10;
        return store.remember(std::nullopt, shop, kind, title, body, reliability, status, "kelvo-ai");
    }

    PromptResult generate(const QString &text, PromptMode mode = PromptMode::development)
    {
        return LocalPromptEngine::generate(request(text, mode, shop), &store);
    }

    QString shop = store.setupProject("Shop", QString("/code/shop"), "Online shop").project.id;
};

} // namespace

TEST(LocalPromptEngine, Keywords)
{
    const struct
    {
        QString text;
        QStringList words;
    } cases[] = {
        {"Fix the login crash when the user's token expires", {"login", "crash", "user", "token", "expires"}},
        {"Login login LOGIN", {"login"}},
        {"a-b c_d", {}},
        {"iOS 17 UI", {"ios"}},
        {"Éditer la FAÇADE", {"éditer", "façade"}},
        {"ЗАПУСК café🙂bar", {"запуск", "café", "bar"}},
        // A letter with a combining mark is one character: "e\u0301t\u0301e" has three.
        {"e\u0301t\u0301e", {"e\u0301t\u0301e"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocalPromptEngine::keywords(c.text), c.words) << c.text.toStdString();
}

TEST(LocalPromptEngine, WithoutProjectOrStoreOnlyTheRequestIsUsed)
{
    const PromptResult result = LocalPromptEngine::generate(request("  Rename the checkout button  "), nullptr);
    EXPECT_TRUE(result.contextUsed.isEmpty());
    EXPECT_TRUE(result.files.isEmpty());
    EXPECT_EQ(result.constraints,
              QStringList {"Keep the existing conventions; make the smallest change that fully solves the request."});
    EXPECT_EQ(result.tokens.contextAdded, 22);
    EXPECT_EQ(result.tokens.fullMemory, 0);
    EXPECT_EQ(result.tokens.itemsLeftOut, 0);
    EXPECT_EQ(result.questions.value(0), "Which project is this for? Without one, no project memory is used.");
    EXPECT_EQ(result.objective, "Rename the checkout button");
    EXPECT_EQ(result.engine, "Local");
    EXPECT_EQ(result.steps, steps(PromptMode::development));
}

TEST(LocalPromptEngine, AQuickTaskPromptByteForByte)
{
    const PromptResult result =
        LocalPromptEngine::generate(request("Rename checkout button\n", PromptMode::quickTask), nullptr);
    EXPECT_EQ(result.prompt,
              "## Goal\nRename checkout button\n\n"
              "## Constraints\n- Keep the existing conventions; make the smallest change that fully solves the request.\n\n"
              "## How to work\n1. Make the change in the smallest number of files.\n"
              "2. Keep the existing conventions and helpers.\n\n"
              "## Done when\n- The project builds.\n- Existing tests still pass.\n\n"
              "## Unclear points\nIf these are not answered above, ask before starting:\n"
              "- Which project is this for? Without one, no project memory is used.");
    EXPECT_EQ(result.tokens.optimized, (result.prompt.size() + 3) / 4);
    EXPECT_EQ(result.tokens.request, 6);
}

TEST(LocalPromptEngine, QuestionsFollowTheRequest)
{
    const auto questions = [](const QString &text, PromptMode mode) {
        return LocalPromptEngine::generate(request(text, mode), nullptr).questions.mid(1);
    };
    const QString vague = "What exactly should change, and what does \u201cdone\u201d look like?";
    const QString measure = "What should improve (speed, memory, size\u2026) and how will you measure it?";
    const QString reproduce = "How do you reproduce the bug, and what error or wrong result do you see?";
    EXPECT_EQ(questions("Checkout button", PromptMode::development), QStringList {vague});
    EXPECT_EQ(questions("Checkout button label", PromptMode::development), QStringList {});
    EXPECT_EQ(questions("Checkout button label", PromptMode::bugFix), QStringList {reproduce});
    EXPECT_EQ(questions("Checkout button blog", PromptMode::bugFix), QStringList {}) << "blog holds log";
    EXPECT_EQ(questions("Checkout button label", PromptMode::optimization), QStringList {measure});
    EXPECT_EQ(questions("Checkout button items", PromptMode::optimization), QStringList {}) << "items holds ms";
    const PromptResult empty = LocalPromptEngine::generate(request(""), nullptr);
    EXPECT_EQ(empty.objective, "");
    EXPECT_TRUE(empty.prompt.startsWith("## Goal\n\n\n## Constraints"));
    EXPECT_EQ(empty.questions.value(1), vague);
}

TEST_F(LocalEngineTest, RelevantMemoriesRankByHitsThenGradeThenRecency)
{
    const KelvoNode older = add(NodeKind::Feature, "Checkout flow", "payment", Reliability::Inferred);
    const KelvoNode verified = add(NodeKind::Feature, "Checkout page", "payment", Reliability::Verified);
    const KelvoNode newer = add(NodeKind::Feature, "Checkout receipt", "payment", Reliability::Inferred);
    const KelvoNode both = add(NodeKind::Module, "Cart module", "checkout payment cart", Reliability::Inferred);
    add(NodeKind::Note, "Unrelated note", "shipping");
    const PromptResult result = generate("checkout payment cart");
    EXPECT_EQ(titles(result), (QStringList {both.title, verified.title, newer.title, older.title}));
    EXPECT_EQ(result.contextUsed[1], (PromptContextItem {"Checkout page", title(NodeKind::Feature),
                                                         Reliability::Verified}));
    EXPECT_TRUE(result.prompt.contains("_Items marked (inferred) or (needs review) are not confirmed"));
}

TEST_F(LocalEngineTest, WhatIsLeftOutAndWhereEachKindGoes)
{
    add(NodeKind::Feature, "Invoice outdated", "invoice", Reliability::Outdated);
    add(NodeKind::Task, "Invoice done", "invoice", Reliability::Verified, TaskStatus::Done);
    add(NodeKind::File, "src/invoice.cpp", "invoice");
    const KelvoNode archived = add(NodeKind::Feature, "Invoice archived", "invoice");
    store.setArchived(archived.id, true);
    add(NodeKind::Decision, "Invoice format", "\n\nPDF only", Reliability::NeedsReview);
    add(NodeKind::Issue, "Invoice totals drift", "rounding", Reliability::Inferred);
    const KelvoNode task = add(NodeKind::Task, "Invoice email", "invoice", Reliability::Verified, TaskStatus::Open);
    const KelvoNode ship = add(NodeKind::Task, "Ship label", "labels", Reliability::Verified, TaskStatus::InProgress);
    add(NodeKind::Architecture, "Layered core", "UI over services", Reliability::Verified);

    const PromptResult result = generate("invoice export email");
    EXPECT_EQ(titles(result), (QStringList {"Invoice email", "Invoice totals drift", "Invoice format", "Ship label"}))
        << "relevant first (most recent first at equal hits), then the open tasks not listed yet";
    EXPECT_EQ(result.tokens.itemsLeftOut, 2);
    EXPECT_EQ(section(result, "## Relevant memory"), KelvoContext::render(task).split('\n'))
        << "decisions and issues are constraints, not memory lines; a relevant task is listed once";
    EXPECT_EQ(section(result, "## Work in progress"), KelvoContext::render(ship).split('\n'));
    EXPECT_EQ(result.constraints,
              (QStringList {"Invoice format: PDF only (needs review)", "Layered core: UI over services",
                            "Known issue: Invoice totals drift (inferred)",
                            "Keep the existing conventions; make the smallest change that fully solves the request."}));
    EXPECT_EQ(result.files, QStringList {"src/invoice.cpp"});
    EXPECT_GT(result.tokens.fullMemory, 0);
    EXPECT_TRUE(result.prompt.contains("## Project\n**Shop** \u2014 `/code/shop`\nOnline shop\n\n"));
}

TEST_F(LocalEngineTest, FilesComeFromTouchedPathsThenFileMemoriesOnce)
{
    add(NodeKind::File, "include/export_api.h", "export header");
    add(NodeKind::File, "src/Export.cpp", "export code");
    // Touched last by a session: the path comes first, and its file memory is not repeated.
    clockSeconds += 100;
    store.logSession(shop, "claude-code", std::nullopt, "work", {"src/Export.cpp", "docs/readme.md"}, {},
                     std::nullopt);
    const PromptResult result = generate("export report");
    EXPECT_EQ(result.files, (QStringList {"src/Export.cpp", "include/export_api.h"}))
        << "a path matches its keyword in any letter case";
    EXPECT_EQ(section(result, "## Files likely involved"),
              (QStringList {"- `src/Export.cpp`", "- `include/export_api.h`"}));
    EXPECT_TRUE(result.contextUsed.isEmpty()) << "file memories are never context";
}

TEST_F(LocalEngineTest, NotesAndToolLineOnlyWhenDue)
{
    add(NodeKind::Feature, "Search box", "search", Reliability::Verified);
    PromptRequest withTools = request("search results page", PromptMode::development, shop);
    withTools.mcpAvailable = true;
    const QString toolLine = "Use the kelvo-ai MCP tools: `kelvo_get_context` for more project memory, and "
                             "`kelvo_remember` to record decisions you make.";

    const PromptResult verified = LocalPromptEngine::generate(withTools, &store);
    EXPECT_TRUE(verified.prompt.endsWith("\n\n" + toolLine));
    EXPECT_FALSE(verified.prompt.contains("_Items marked")) << "every relevant memory is verified";

    withTools.projectId = "no-such-project";
    const PromptResult unknown = LocalPromptEngine::generate(withTools, &store);
    EXPECT_FALSE(unknown.prompt.contains(toolLine)) << "no project, no memory tools";
    EXPECT_EQ(unknown.questions.value(0), "Which project is this for? Without one, no project memory is used.");

    const PromptResult without = generate("search results page");
    EXPECT_FALSE(without.prompt.contains(toolLine));
    EXPECT_TRUE(without.questions.contains(
        "Which files or modules are involved? Kelvo AI has nothing on record that matches this request."));
}
