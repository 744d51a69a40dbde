// The store operations of kelvo-mcp: short memory ids and logged sessions.
#include "StoreFixture.h"

namespace {

// Adds two helpers to the shared fixture. The tests set its clockSeconds before a call and then
// expect the store to stamp at(clockSeconds).
class StoreServer : public StoreFixture
{
protected:
    // A memory with exactly this id.
    KelvoNode memoryWithId(const QString &id, const QString &title)
    {
        return store.remember(id, std::nullopt, NodeKind::Note, title, {}, Reliability::Verified, std::nullopt,
                              QStringLiteral("test"));
    }

    // Folds both outcomes into one string, so a single table can hold references that resolve and
    // references that fail. The titles used must therefore never look like an error text.
    QString resolvedTitleOrError(const QString &reference)
    {
        try {
            return store.resolveNode(reference).title;
        } catch (const KelvoStoreError &error) {
            return error.description();
        }
    }
};

} // namespace

TEST_F(StoreServer, ResolveNodeFindsOneMemoryByTheStartOfItsId)
{
    // These two ids share "abcd" and part at the fifth character: "abcd1234" names one memory,
    // while "id:ABCD" fits both and is refused as ambiguous.
    memoryWithId("abcd1234-0000-4000-8000-000000000001", "first");
    memoryWithId("abcd5678-0000-4000-8000-000000000002", "second");
    // As a LIKE pattern, "a_cd%" would also match the two "abcd" ids and the "a%cd" one. Getting
    // exactly this title back shows that the character is compared literally.
    memoryWithId("a_cd0000-0000-4000-8000-000000000003", "underscore");
    memoryWithId("a%cd0000-0000-4000-8000-000000000004", "percent");
    const KelvoNode archived = memoryWithId("ffff0000-0000-4000-8000-000000000005", "archived");
    store.setArchived(archived.id, true);

    // Each row pairs a reference with the expected title or the whole error text. The "id:" prefix
    // and outer blanks don't count towards the four characters, so "id:abc  " is too short, and
    // upper case is accepted. Error texts quote the reference with its prefix and case.
    const QList<QPair<QString, QString>> rows {
        {"abcd1234", "first"},
        {"id:abcd1234", "first"},
        {" \tABCD12\t", "first"},
        {"id:abcd5678-0000-4000-8000-000000000002", "second"},
        {"ffff", "archived"},
        // "_" and "%" are characters of the id, not wildcards.
        {"a_cd", "underscore"},
        {"a%cd", "percent"},
        {"ab_d", "Memory ab_d not found."},
        {"a%00", "Memory a%00 not found."},
        {"id:ABCD", "Id id:ABCD matches several memories; use more characters."},
        {"abc", "Use at least 4 characters of the id."},
        {"id:abc  ", "Use at least 4 characters of the id."},
        {"id:", "Use at least 4 characters of the id."},
        // Only spaces and tabs are trimmed.
        {"abcd1234\n", "Memory abcd1234\n not found."},
        {"0000ffff", "Memory 0000ffff not found."},
    };
    for (const auto &[reference, expected] : rows)
        EXPECT_EQ(resolvedTitleOrError(reference), expected) << reference.toStdString();
}

TEST_F(StoreServer, LogSessionWritesTheSessionTouchesTheProjectAndLogsIt)
{
    const QString shop = project("Shop");
    // Set after the project exists, so that the at(5000) expected on the project further down
    // comes from logSession touching it.
    clockSeconds = 5000;
    const KelvoSession session = store.logSession(shop, "claude-code", std::nullopt, "Added checkout.",
                                                  {"src/a.ts", "src/b.ts"}, {"Stripe"}, std::nullopt);
    // 36 characters is a UUID with its four hyphens and no braces.
    EXPECT_EQ(session.id.size(), 36);
    EXPECT_EQ(session.id, session.id.toLower());
    // The id can't be known beforehand, so it is taken from the result and the other fields are
    // compared in one go. Without a given start, both ends are the clock's time.
    EXPECT_EQ(session, (KelvoSession {.id = session.id, .projectId = shop, .client = "claude-code",
                                      .account = std::nullopt, .startedAt = at(5000), .endedAt = at(5000),
                                      .summary = "Added checkout.", .filesChanged = {"src/a.ts", "src/b.ts"},
                                      .decisions = {"Stripe"}}));
    EXPECT_EQ(store.requireProject(shop).lastActivityAt, at(5000));
    EXPECT_EQ(store.requireProject(shop).updatedAt, at(5000));
    const KelvoActivity logged = store.activity(shop, 1).first();
    EXPECT_EQ(logged.sessionId, session.id);
    EXPECT_EQ(logged.kind, "session");
    EXPECT_EQ(logged.message, "Added checkout.");

    // A given start replaces only startedAt; the end still comes from the clock, so this session
    // runs from 4000 to 5000.
    const KelvoSession empty = store.logSession(shop, "desktop", QString("work"), "Tidied.", {}, {}, at(4000));
    EXPECT_EQ(empty.startedAt, at(4000));
    EXPECT_EQ(empty.endedAt, at(5000));
    EXPECT_EQ(empty.account, "work");
    RawDatabase raw(path);
    // In SQL, joining anything with NULL gives NULL, so "[][]" shows that both empty lists were
    // stored as the JSON text "[]".
    EXPECT_EQ(raw.column("SELECT files_changed || decisions FROM sessions WHERE id = '" + empty.id + "'"),
              QStringList({"[][]"}));
}

TEST_F(StoreServer, LogSessionReturnsTheSessionItWroteNotTheNewest)
{
    const QString shop = project("Shop");
    clockSeconds = 2000;
    // Starts at 9000 although the clock says 2000, so it sorts as newer than the session logged
    // next. Returning whichever row is latest would give "Planned." instead of "Done.".
    const KelvoSession later = store.logSession(shop, "desktop", std::nullopt, "Planned.", {}, {}, at(9000));
    const KelvoSession now = store.logSession(shop, "claude-code", std::nullopt, "Done.", {}, {}, std::nullopt);
    EXPECT_NE(now.id, later.id);
    EXPECT_EQ(now.summary, "Done.");
    EXPECT_EQ(now.client, "claude-code");
}

TEST_F(StoreServer, FailingLogSessionLeavesNothingBehind)
{
    const QString shop = project("Shop");
    const std::optional<QDateTime> touched = store.requireProject(shop).lastActivityAt;
    clockSeconds = 5000;
    // RAISE(ABORT) undoes only the failing insert. A session row or project time already written
    // disappears only if logSession keeps its writes in one transaction and rolls that back.
    RawDatabase(path).exec("CREATE TRIGGER no_activity BEFORE INSERT ON activity "
                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    try {
        store.logSession(shop, "claude-code", std::nullopt, "Added checkout.", {}, {}, std::nullopt);
        FAIL() << "logSession succeeded";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.description(), "Memory database error: disk is full");
    }
    EXPECT_TRUE(store.sessions(shop, -1).isEmpty());
    EXPECT_EQ(store.requireProject(shop).lastActivityAt, touched);

    // An unknown project is refused by the database, not recorded.
    RawDatabase(path).exec("DROP TRIGGER no_activity");
    // The trigger has to be gone by now, or its own error could satisfy this check without the
    // project id being tested.
    EXPECT_THROW(store.logSession("no-such-project", "claude-code", std::nullopt, "x", {}, {}, std::nullopt),
                 KelvoStoreError);
    // Asks across all projects, since a stray row would belong to a project that doesn't exist.
    EXPECT_TRUE(store.sessions(std::nullopt, -1).isEmpty());
}
