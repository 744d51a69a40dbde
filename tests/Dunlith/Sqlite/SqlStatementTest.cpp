/*
 * Exercises the SQLite wrapper on an in-memory database: binding and reading values, failed
 * compiles, ownership of statements and their reuse through a cache. A statement from the cache
 * goes back to it when its holder ends, whereas one prepared directly is finalized. The tests
 * watch this through SQLite's own list of open statements, which includes those the cache keeps,
 * so the scopes in the tests decide the expected counts.
 */
#include "Sqlite/SqlConnection.h"
#include "Sqlite/SqlStatement.h"
#include "Sqlite/SqlStatementCache.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// A database of its own in memory.
class SqlStatementTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests use db without checking
    // it.
    void SetUp() override { ASSERT_TRUE(db.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)); }

    // Statements of the connection that are not finalized yet.
    int openStatements() const
    {
        int count = 0;
        // Passing null asks SQLite for the connection's first statement; each later call gives the
        // one after s, until null ends the walk.
        for (sqlite3_stmt *s = sqlite3_next_stmt(db.get(), nullptr); s; s = sqlite3_next_stmt(db.get(), s))
            ++count;
        return count;
    }

    // Outlives the statements and caches, which are locals of the test bodies: SQLite wants them
    // finalized before the connection closes.
    SqlConnection db;
};

} // namespace

TEST_F(SqlStatementTest, BindsEachValueToItsParameterInOrder)
{
    // The odd 123 milliseconds show whether the fraction survives the way through toSeconds() and
    // back.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC);
    // The position in the list gives the parameter number. 1 << 40 does not fit in 32 bits, typeof
    // shows that 2.5 is bound as a real, and both nullopt and an empty optional bind NULL.
    const std::optional<SqlStatement> row =
        db.firstRow("SELECT ?1, ?2, typeof(?3), ?4, ?5, ?6, ?7",
                    {QStringLiteral("Café ✓ 'quoted'"), qint64(1) << 40, 2.5, true, std::nullopt,
                     std::optional<QString>(), toSeconds(when)});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), QStringLiteral("Café ✓ 'quoted'"));
    EXPECT_EQ(row->integer(1), qint64(1) << 40);
    EXPECT_EQ(row->text(2), "real");
    EXPECT_EQ(row->integer(3), 1);
    EXPECT_TRUE(row->isNull(4));
    EXPECT_EQ(row->optionalText(5), std::nullopt);
    EXPECT_EQ(row->date(6), when) << "dates keep their milliseconds";
}

TEST_F(SqlStatementTest, SqlThatDoesNotCompileGivesNothingAndTheConnectionSaysWhy)
{
    EXPECT_FALSE(SqlStatement::prepare(db.get(), "SELEC 1").has_value());
    EXPECT_TRUE(db.message().contains("syntax error")) << db.message().toStdString();
    EXPECT_FALSE(db.firstRow("SELECT * FROM missing").has_value());
    EXPECT_TRUE(db.message().contains("no such table")) << db.message().toStdString();
    // A query without rows gives the same empty result as one that failed to compile.
    EXPECT_FALSE(db.firstRow("SELECT 1 WHERE 0").has_value()) << "no row";
    EXPECT_EQ(openStatements(), 0);
}

TEST_F(SqlStatementTest, EveryStatementIsFinalizedWhenItGoesAway)
{
    {
        std::optional<SqlStatement> statement = SqlStatement::prepare(db.get(), "SELECT 1 UNION SELECT 2");
        ASSERT_TRUE(statement);
        ASSERT_EQ(statement->step(), SQLITE_ROW);
        // The move hands over ownership. Both objects end with this block, and the one statement
        // must be finalized once.
        const SqlStatement moved = std::move(*statement);
        EXPECT_EQ(openStatements(), 1);
    }
    EXPECT_EQ(openStatements(), 0);
}

TEST_F(SqlStatementTest, ACachedStatementIsCompiledOnceAndBoundAnewEachTime)
{
    SqlStatementCache cache;
    // The statement goes back to the cache when row ends, which is why the second call can reuse
    // it; the text is read before that.
    const auto first = [&](const QString &value) {
        std::optional<SqlStatement> row = cache.prepare(db.get(), "SELECT ?1 || '!'", {value});
        EXPECT_TRUE(row && row->step() == SQLITE_ROW);
        return row ? row->text(0) : QString();
    };
    EXPECT_EQ(first("one"), "one!");
    EXPECT_EQ(first("two"), "two!");
    EXPECT_EQ(openStatements(), 1) << "kept, not compiled again";
    {
        // Left in the middle of its rows: reset before the next use.
        std::optional<SqlStatement> half = cache.prepare(db.get(), "SELECT 1 UNION SELECT 2");
        ASSERT_TRUE(half);
        ASSERT_EQ(half->step(), SQLITE_ROW);
    }
    // Without the reset, step() would go on to the second row and give 2 instead of 1.
    std::optional<SqlStatement> again = cache.prepare(db.get(), "SELECT 1 UNION SELECT 2");
    ASSERT_TRUE(again && again->step() == SQLITE_ROW);
    EXPECT_EQ(again->integer(0), 1);
}

TEST_F(SqlStatementTest, TheSameSqlInUseTwiceGetsTwoStatements)
{
    SqlStatementCache cache;
    std::optional<SqlStatement> outer = cache.prepare(db.get(), "SELECT ?1", {qint64(1)});
    // outer still holds the kept statement. Sharing it would rebind outer's parameter, so the
    // cache has to compile another.
    std::optional<SqlStatement> inner = cache.prepare(db.get(), "SELECT ?1", {qint64(2)});
    ASSERT_TRUE(outer && inner);
    ASSERT_EQ(outer->step(), SQLITE_ROW);
    ASSERT_EQ(inner->step(), SQLITE_ROW);
    EXPECT_EQ(outer->integer(0), 1);
    EXPECT_EQ(inner->integer(0), 2);
    // Both go back, but the cache keeps only one statement for the same SQL.
    outer.reset();
    inner.reset();
    EXPECT_EQ(openStatements(), 1) << "one kept, the other finalized";
    cache.clear();
    EXPECT_EQ(openStatements(), 0);
}

TEST_F(SqlStatementTest, ACacheKeepsAtMostItsCapacity)
{
    {
        SqlStatementCache cache;
        // Each number makes a different SQL text, so capacity + 5 statements are compiled and five
        // of them must have been finalized by the time of the count.
        for (qsizetype i = 0; i < SqlStatementCache::capacity + 5; ++i)
            EXPECT_TRUE(cache.prepare(db.get(), QByteArray("SELECT ") + QByteArray::number(i)));
        EXPECT_EQ(openStatements(), SqlStatementCache::capacity);
        EXPECT_FALSE(cache.prepare(db.get(), "SELEC 1")) << "what does not compile gives nothing";
    }
    EXPECT_EQ(openStatements(), 0) << "finalized with the cache";
}
