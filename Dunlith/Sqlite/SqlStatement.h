#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;
class SqlStatementCache;

// A value bound to a statement parameter: NULL, text, 64-bit integer, double or boolean.
// Only these kinds can be built, so an unsupported value is refused by the compiler.
class SqlValue
{
public:
    SqlValue() = default;
    SqlValue(std::nullopt_t) {}
    SqlValue(const QString &value) : m_value(value) {}
    SqlValue(const std::optional<QString> &value)
    {
        if (value)
            m_value = *value;
    }
    SqlValue(int value) : m_value(qint64(value)) {}
    SqlValue(qint64 value) : m_value(value) {}
    SqlValue(double value) : m_value(value) {}
    SqlValue(bool value) : m_value(value) {}
    SqlValue(const char *) = delete;

    using Variant = std::variant<std::monostate, QString, qint64, double, bool>;
    const Variant &value() const { return m_value; }

private:
    Variant m_value;
};

// Dates are stored as seconds since 1970 (UTC), fractions kept.
double toSeconds(const QDateTime &date);
QDateTime fromSeconds(double seconds);

// One prepared statement with its values bound; when it goes away, on every path, it is
// finalized, or reset and handed back to the cache it came from.
class SqlStatement
{
public:
    // Compiles `sql` on the connection and binds `values` to its parameters in order;
    // nothing when it does not compile (the connection's error message says why).
    static std::optional<SqlStatement> prepare(sqlite3 *db, QByteArrayView sql, const QList<SqlValue> &values = {});

    SqlStatement(sqlite3 *db, sqlite3_stmt *statement) : m_db(db), m_statement(statement) {}
    ~SqlStatement();
    SqlStatement(SqlStatement &&other) noexcept
        : m_db(other.m_db)
        , m_statement(std::exchange(other.m_statement, nullptr))
        , m_cache(std::exchange(other.m_cache, nullptr))
        , m_sql(std::move(other.m_sql))
    {
    }
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;
    SqlStatement &operator=(SqlStatement &&) = delete;

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();

    bool isNull(int column) const;
    // Text as UTF-8 with invalid sequences replaced; NULL reads as empty text.
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QDateTime date(int column) const;
    std::optional<QDateTime> optionalDate(int column) const;
    // The text's bytes as stored (UTF-8, not checked), valid until the next step; empty for NULL.
    QByteArrayView utf8(int column) const;

private:
    friend class SqlStatementCache;
    void bind(const QList<SqlValue> &values);

    sqlite3 *m_db;
    sqlite3_stmt *m_statement;
    // Where the statement goes back to, under its SQL; none: finalized.
    SqlStatementCache *m_cache = nullptr;
    QByteArray m_sql {};
};
