// The context builder: a project's memory as Markdown within a token budget.
#include "KelvoCore/KelvoContext.h"
#include "StoreFixture.h"
#include "Common/TestPaths.h"

#include <QFile>
#include <QRegularExpression>

#include <ctime>

namespace {

// The notice ends in a line feed of its own, which counts: its 115 characters after the 8 of the
// "# Bare" heading make 123, and a quarter of that, rounded up, is the 31 tokens expected for a
// bare project.
const QString notice = "_Kelvo AI memory. Items marked (inferred) or (needs review) are not confirmed: "
                       "check them before relying on them._\n";

// A fixture that can't be opened fails the test here and then reads as empty text. ASSERT_TRUE
// can't be used, because it returns without a value.
QString golden(const QString &name)
{
    QFile file(KelvoTest::fixturePath("context/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

class ContextTest : public StoreFixture
{
protected:
    KelvoProject shop = store.setupProject("Shop", QString("/home/me/shop"), "A small web shop.").project;

    // A memory with a fixed id, last updated at `updated` seconds; of the shop unless
    // another project is given.
    void add(const QString &id, NodeKind kind, const QString &title, Reliability reliability,
             double updated, const QString &body = {}, std::optional<TaskStatus> status = std::nullopt,
             const std::optional<QString> &projectId = std::nullopt)
    {
        // remember takes no time argument, so the clock has to be set before the call: it's what
        // makes one memory newer than another.
        clockSeconds = updated;
        // No project means the shop, so a global memory can't be made through this method;
        // fillShop calls the store itself for that one.
        store.remember(id, projectId ? projectId : shop.id, kind, title, body, reliability, status, "kelvo-ai");
    }

    void session(const QString &id, const QString &startedAt, const QString &client, const QString &summary)
    {
        // The texts are pasted between SQL quotes, so they must hold no single quote. The Z in
        // startedAt makes it UTC: 2026-02-20T10:00:00Z is stored as 1771581600.
        RawDatabase(path).exec(
            QString("INSERT INTO sessions (id, project_id, client, started_at, summary) VALUES ('%1', '%2', '%3', %4, '%5')")
                .arg(id, shop.id, client)
                .arg(QDateTime::fromString(startedAt, Qt::ISODate).toSecsSinceEpoch())
                .arg(summary));
    }

    // Every kind, every grade, tasks in each state, and memories the context never shows.
    void fillShop()
    {
        // The blank lines around the body and the indent of its first line are dropped, then every
        // line is indented by two. The title line's 31 characters and the body's 32 make 63, the
        // 16 tokens of the budget test.
        add("arch0001-0000", NodeKind::Architecture, "Layered app", Reliability::Verified, 100,
            "\n\n  Three layers:\n- UI\n- Core\n\n");
        add("deci0001-0000", NodeKind::Decision, "Use SQLite", Reliability::Verified, 50);
        add("deci0002-0000", NodeKind::Decision, "Prefer WAL", Reliability::Inferred, 300, "Readers never wait.");
        add("deci0003-0000", NodeKind::Decision, "Drop Redis", Reliability::NeedsReview, 10);
        add("modu0001-0000", NodeKind::Module, "Sources", Reliability::Inferred, 60,
            "Top-level folder `Sources/`. Purpose not described yet.");
        // A body of nothing but white space adds no line: 8 characters of title and 20 around it
        // are 28, so 7 tokens.
        add("feat0001-0000", NodeKind::Feature, "Checkout", Reliability::Verified, 70, " \n\t ");
        add("task0001-0000", NodeKind::Task, "Add tests", Reliability::Verified, 80);
        add("task0002-0000", NodeKind::Task, "Fix login", Reliability::Inferred, 90, {}, TaskStatus::InProgress);
        add("task0003-0000", NodeKind::Task, "Release 1.0", Reliability::Verified, 95, {}, TaskStatus::Done);
        add("issu0001-0000", NodeKind::Issue, "Crash on empty cart", Reliability::NeedsReview, 40,
            "Seen twice.\nNot reproduced yet.");
        add("note0001-0000", NodeKind::Note, "Old note", Reliability::Outdated, 500);
        add("note0002-0000", NodeKind::Note, "Rotate the API key monthly", Reliability::Verified, 30);
        add("note0003-0000", NodeKind::Note, "Archived note", Reliability::Verified, 31);
        store.setArchived("note0003-0000", true);
        add("file0001-0000", NodeKind::File, "Sources/App.swift", Reliability::Verified, 20);
        store.remember("glob0001-0000", std::nullopt, NodeKind::Note, "A global note", {}, Reliability::Verified,
                       std::nullopt, "kelvo-ai");
        const QString other = store.setupProject("Other", std::nullopt, {}).project.id;
        add("othe0001-0000", NodeKind::Note, "Another project's note", Reliability::Verified, 20, {}, {}, other);

        session("s1", "2026-02-20T10:00:00Z", "claude-code", "Set up the project");
        session("s2", "2026-03-01T23:30:00Z", "claude-desktop", "Wired the checkout");
        session("s3", "2026-02-27T08:15:00Z", "claude-code", "Fixed the cart");
        session("s4", "2026-02-28T12:00:00Z", "cursor", "Reviewed the login");
    }
};

TEST_F(ContextTest, RendersEverySectionInOrder)
{
    fillShop();
    // Half past one in the morning of March 2 two hours east of UTC: the session shows March 1.
    qputenv("TZ", "KLV-2");
    // The sign in a TZ value runs the other way round: KLV-2 is two hours ahead of UTC. tzset
    // makes the C library take up the new value before local times are worked out.
    tzset();
    const KelvoContext::Result result = KelvoContext::build(store, shop, std::nullopt, 100000);
    EXPECT_EQ(result.markdown, golden("full.md"));
    // fillShop stores 16 memories, of which 11 are candidates. The other five are in neither
    // count: the smaller budgets below give 5 + 6 and 0 + 11.
    EXPECT_EQ(result.includedNodes, 11);
    EXPECT_EQ(result.omittedNodes, 0);
    // The estimate covers the finished document with its section headings, while the budget is
    // spent on the header and the items only.
    EXPECT_EQ(result.estimatedTokens, KelvoContext::estimateTokens(result.markdown));
}

TEST_F(ContextTest, BudgetCutLeavesItemsOutAndSaysHowMany)
{
    fillShop();
    // The header's 41 tokens and the 59 of the five items make exactly 100, so an item that uses
    // up the last token still fits. Section headings aren't charged, or the feature would be left
    // out.
    const KelvoContext::Result result = KelvoContext::build(store, shop, std::nullopt, 100);
    EXPECT_EQ(result.markdown, golden("cut.md"));
    // Header 41 tokens; then architecture 16, decisions 8 + 12 + 16, the feature 7: nothing left.
    EXPECT_EQ(result.includedNodes, 5);
    EXPECT_EQ(result.omittedNodes, 6);
}

TEST_F(ContextTest, ProjectWithoutMemoriesIsTheHeaderAlone)
{
    const KelvoProject bare = store.setupProject("Bare", std::nullopt, {}).project;
    const KelvoContext::Result result = KelvoContext::build(store, bare, std::nullopt, 4000);
    EXPECT_EQ(result.markdown, "# Bare\n\n" + notice);
    EXPECT_EQ(result, (KelvoContext::Result {result.markdown, 31, 0, 0}));
}

TEST_F(ContextTest, ABudgetBelowTheHeaderStillGivesTheHeader)
{
    fillShop();
    const KelvoContext::Result result = KelvoContext::build(store, shop, std::nullopt, 0);
    // The notice's own line feed and the two that join the closing line leave two blank lines
    // between them. The budget holds back neither the header nor this line.
    EXPECT_EQ(result.markdown,
              "# Shop\nPath: `/home/me/shop`\n\nA small web shop.\n\n" + notice
                  + "\n\n_11 more item(s) left out to stay within the context budget. Use kelvo_search to find them._");
    EXPECT_EQ(result.includedNodes, 0);
    EXPECT_EQ(result.omittedNodes, 11);
}

TEST_F(ContextTest, AShorterItemFitsAfterALongerOneIsLeftOut)
{
    const KelvoProject bare = store.setupProject("Bare", std::nullopt, {}).project;
    const QString header = "# Bare\n\n" + notice;
    // Each item is 20 characters around its title: 48 characters are 12 tokens, 32 are 8.
    add("long0001", NodeKind::Note, QString(28, 'L'), Reliability::Verified, 20, {}, {}, bare.id);
    add("shrt0001", NodeKind::Note, QString(12, 'S'), Reliability::Verified, 10, {}, {}, bare.id);
    // The header takes 31 of the 41 tokens. The newer item is tried first and needs 12 where 10
    // are left, so it's passed over; the next needs 8 and goes in. A miss doesn't end the search.
    const KelvoContext::Result result =
        KelvoContext::build(store, bare, std::nullopt, KelvoContext::estimateTokens(header) + 10);
    EXPECT_EQ(result.markdown, header + "\n\n## Notes\n- **SSSSSSSSSSSS** `id:shrt0001`\n\n"
                                        "_1 more item(s) left out to stay within the context budget. "
                                        "Use kelvo_search to find them._");
    EXPECT_EQ(result.includedNodes, 1);
    EXPECT_EQ(result.omittedNodes, 1);
}

TEST_F(ContextTest, TheEstimateWithoutTheDocumentIsTheDocumentsOwn)
{
    fillShop();
    // Characters made of several code points, line breaks of both kinds, a memory too long
    // for the smaller budgets and a session summary ending in a carriage return, which
    // makes one character with the line feed after it.
    add("comb0001-0000", NodeKind::Note, "Cafe\u0301 \U0001F469\u200D\U0001F4BB", Reliability::Verified, 33,
        "e\u0301\r\nsecond line\r\n\u0301 after a break");
    // 24 characters of title line, 3 before the body and the body itself are 4027, or 1007 tokens:
    // too long for a budget of 600, but not for 100000.
    add("long0001-0000", NodeKind::Feature, "Long", Reliability::Verified, 34, QString(4000, 'x'));
    session("s5", "2026-02-28T09:00:00Z", "claude-code", "Ends in a return");
    const QList<KelvoNode> nodes = store.nodes(shop.id);
    // Four lengths of the summary, so that one character more or less changes a figure.
    for (const char *summary : {"Ends in a return\r", "Ends in a return.\r", "Ends in a return..\r",
                                   "Ends in a return...\r"}) {
        // Rounding up hides most slips of one character: 13 and 14 both give 4 tokens, and only
        // the step from 12 to 13 shows. Four lengths in a row meet every remainder once.
        RawDatabase(path).exec(QString("UPDATE sessions SET summary = '%1' WHERE id = 's5'").arg(summary));
        for (const qint64 budget : {0, 100, 600, 100000}) {
            const KelvoContext::Result built = KelvoContext::build(store, shop, std::nullopt, budget);
            EXPECT_EQ(KelvoContext::estimatedTokens(store, shop, nodes, budget), built.estimatedTokens) << budget;
            // At this budget the summary's return stands right before the closing line's line
            // feeds. Without this check a changed fixture could miss that case while the figures
            // still agree.
            if (budget == 600) {
                EXPECT_TRUE(built.markdown.contains("\r\n\n_1 more item")) << "the fixture reaches the joined return";
            }
        }
    }
}

TEST_F(ContextTest, FocusHitsComeFirstThenReliabilityThenRecency)
{
    add("veri0001", NodeKind::Decision, "Verified newest", Reliability::Verified, 90);
    add("infe0001", NodeKind::Decision, "Inferred about payments", Reliability::Inferred, 10);
    add("revi0001", NodeKind::Decision, "Needs review oldest", Reliability::NeedsReview, 5);
    add("infe0002", NodeKind::Decision, "Inferred newer", Reliability::Inferred, 80);
    add("veri0002", NodeKind::Decision, "Verified older", Reliability::Verified, 20);
    const auto titles = [&](const std::optional<QString> &focus) {
        // Item lines start at the margin and body lines are indented, so the filter keeps one line
        // for each memory; the pattern then reduces it to the title between the asterisks.
        QStringList lines = KelvoContext::build(store, shop, focus, 4000).markdown.split('\n');
        lines.removeIf([](const QString &line) { return !line.startsWith("- **"); });
        return lines.replaceInStrings(QRegularExpression(R"(^- \*\*(.*?)\*\*.*)"), "\\1");
    };
    // A hit outranks the grade: the inferred memory from second 10 comes before the verified ones.
    // Among the rest, needs review from second 5 stands before inferred from second 80, so grade
    // counts before time.
    EXPECT_EQ(titles("payments"), (QStringList {"Inferred about payments", "Verified newest", "Verified older",
                                                 "Needs review oldest", "Inferred newer"}));
    EXPECT_EQ(titles(std::nullopt), (QStringList {"Verified newest", "Verified older", "Needs review oldest",
                                                   "Inferred newer", "Inferred about payments"}));
    EXPECT_EQ(KelvoContext::build(store, shop, "nothing matches this", 4000),
              KelvoContext::build(store, shop, std::nullopt, 4000));
    EXPECT_EQ(KelvoContext::build(store, shop, "?!", 4000), KelvoContext::build(store, shop, std::nullopt, 4000));
}

TEST_F(ContextTest, WithoutABudgetTheStoredOneIsUsed)
{
    // Each note is 107 or 108 characters, so 27 tokens. Sixty of them need 1620 beside the
    // header's 41: too much for 1000, but well within 4000.
    for (int i = 0; i < 60; ++i)
        add(QString("note%1").arg(i, 4, 10, QChar('0')), NodeKind::Note, QString("Note %1 ").arg(i) + QString(80, 'x'),
            Reliability::Verified, i);
    store.setContextBudget(1000);
    const KelvoContext::Result stored = KelvoContext::build(store, shop);
    EXPECT_EQ(stored, KelvoContext::build(store, shop, std::nullopt, 1000));
    EXPECT_GT(stored.omittedNodes, 0);
    EXPECT_NE(stored, KelvoContext::build(store, shop, std::nullopt, 4000));
}

TEST(KelvoContext, RendersOneMemory)
{
    const auto node = [](NodeKind kind, Reliability reliability, std::optional<TaskStatus> status, const QString &body) {
        return KelvoNode {.id = "0123456789abcdef", .kind = kind, .title = "Title", .body = body,
                          .reliability = reliability, .taskStatus = status};
    };
    // The marks share one pair of brackets, grade first. Verified and outdated add none, nor does
    // an open or missing status, and a status shows only on a task.
    const struct
    {
        KelvoNode node;
        const char *item;
    } cases[] {
        {node(NodeKind::Note, Reliability::Verified, {}, ""), "- **Title** `id:01234567`"},
        {node(NodeKind::Note, Reliability::Outdated, {}, " \n "), "- **Title** `id:01234567`"},
        {node(NodeKind::Note, Reliability::Inferred, {}, "One"), "- **Title** (inferred) `id:01234567`\n  One"},
        {node(NodeKind::Note, Reliability::NeedsReview, TaskStatus::Done, ""), "- **Title** (needs review) `id:01234567`"},
        {node(NodeKind::Task, Reliability::Verified, TaskStatus::Open, ""), "- **Title** `id:01234567`"},
        {node(NodeKind::Task, Reliability::Verified, {}, ""), "- **Title** `id:01234567`"},
        {node(NodeKind::Task, Reliability::Verified, TaskStatus::Done, ""), "- **Title** (done) `id:01234567`"},
        {node(NodeKind::Task, Reliability::Inferred, TaskStatus::InProgress, ""),
         "- **Title** (inferred, in progress) `id:01234567`"},
        {node(NodeKind::Note, Reliability::Verified, {}, "\n\nfirst\n  second\n\nthird\n\n"),
         "- **Title** `id:01234567`\n  first\n    second\n  \n  third"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KelvoContext::render(c.node), c.item);

    // Ids are cut to eight characters, and a shorter one stays whole. The node leaves its grade
    // unset, which renders as inferred.
    EXPECT_EQ(KelvoContext::render(KelvoNode {.id = "abc", .title = "Short id"}), "- **Short id** (inferred) `id:abc`");
}

TEST(KelvoContext, EstimatesAQuarterOfTheUserPerceivedCharacters)
{
    // Seven code points and 11 UTF-16 units, but one visible character: five families are 5
    // characters and 2 tokens, where counting units would give 55 and 14.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const QString accented = QString::fromUtf8("e\u0301");
    const QString flag = QString::fromUtf8("\U0001F1EB\U0001F1F7");
    // A return and its line feed count once: five pairs are 5 characters, so 2 tokens, where ten
    // separate characters would give 3.
    const struct
    {
        QString text;
        qint64 tokens;
    } cases[] {
        {"", 0},
        {"a", 1},
        {QString(10, 'x'), 3},
        {QString(12, 'x'), 3},
        {QString(13, 'x'), 4},
        {family.repeated(5), 2},
        {accented.repeated(8), 2},
        {flag.repeated(4) + "!", 2},
        {"\r\n\r\n\r\n\r\n\r\n", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KelvoContext::estimateTokens(c.text), c.tokens) << c.text.toStdString();
}
