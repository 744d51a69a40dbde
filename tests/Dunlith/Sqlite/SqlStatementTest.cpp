#include "Sqlite/SqlConnection.h"
#include "Sqlite/SqlStatement.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// A database of its own in memory.
class SqlStatementTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)); }

    // Statements of the connection that are not finalized yet.
    int openStatements() const
    {
        int count = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(db.get(), nullptr); s; s = sqlite3_next_stmt(db.get(), s))
            ++count;
        return count;
    }

    SqlConnection db;
};

} // namespace

TEST_F(SqlStatementTest, BindsEachValueToItsParameterInOrder)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC);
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
    EXPECT_FALSE(db.firstRow("SELECT 1 WHERE 0").has_value()) << "no row";
    EXPECT_EQ(openStatements(), 0);
}

TEST_F(SqlStatementTest, EveryStatementIsFinalizedWhenItGoesAway)
{
    {
        std::optional<SqlStatement> statement = SqlStatement::prepare(db.get(), "SELECT 1 UNION SELECT 2");
        ASSERT_TRUE(statement);
        ASSERT_EQ(statement->step(), SQLITE_ROW);
        const SqlStatement moved = std::move(*statement);
        EXPECT_EQ(openStatements(), 1);
    }
    EXPECT_EQ(openStatements(), 0);
}
