// The context of a project of 10,000 memories, compared with the documents the builder gave
// before it was made faster: a change of any byte, count or estimate shows here.
#include "KelvoCore/KelvoContext.h"
#include "GeneratedMemories.h"
#include "StoreFixture.h"

class LargeProjectContextTest : public StoreFixture
{
protected:
    KelvoProject project = store.setupProject("Large", QString("/src/large"), "A project of many memories.").project;

    // Memories of every kind, grade and task state, a few of another project or archived,
    // and three sessions.
    void SetUp() override
    {
        const QString other = store.setupProject("Other", std::nullopt, {}).project.id;
        GeneratedMemories {.projects = {project.id, other}}.write(path);
        for (const char *summary : {"Set up the project", "Wired the checkout", "Fixed the cart"}) {
            clockSeconds += 3600;
            store.logSession(project.id, "claude-code", std::nullopt, summary, {}, {}, std::nullopt);
        }
    }
};

TEST_F(LargeProjectContextTest, DocumentsStayByteForByte)
{
    const struct
    {
        qint64 budget;
        std::optional<QString> focus;
        const char *digest;
        qint64 included;
        qint64 omitted;
        qint64 tokens;
    } cases[] {
        {4000, std::nullopt, "4d8478e97258371c2d2b6cc74396ad20a5cbc85a417d8f242d9525e425ca281c", 65, 7498, 4025},
        {32000, std::nullopt, "b1cc70c7748414321f227d4553a978fe4752a90f336e1383459ccd0722f1a108", 528, 7035, 31964},
        {4000, QString("windows line na\u00efve"), "60ba1a8184291066391e3155db9d87b5638c6e13bd3285c8821dfaad9adf3913", 64, 7499, 4021},
    };
    const QList<KelvoNode> nodes = store.nodes(project.id);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.digest);
        const KelvoContext::Result result = KelvoContext::build(store, project, c.focus, c.budget);
        EXPECT_EQ(digest(result.markdown), c.digest);
        EXPECT_EQ(result.includedNodes, c.included);
        EXPECT_EQ(result.omittedNodes, c.omitted);
        EXPECT_EQ(result.estimatedTokens, c.tokens);
        if (!c.focus) {
            EXPECT_EQ(KelvoContext::estimatedTokens(store, project, nodes, c.budget), c.tokens);
        }
    }
}
