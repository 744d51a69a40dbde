#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The sqlite3 program on a database file: how long it takes to run a statement, the floor
// beside which a benchmark prints its own figure.
class SqliteShell
{
public:
    explicit SqliteShell(QString path) : m_path(std::move(path)) {}

    // The median wall-clock time, in milliseconds, of `runs` runs of `sql` (one statement
    // with its values written in) in one session of the program, as its timer reports them;
    // nothing when the program cannot be run.
    std::optional<double> medianMillis(const QByteArray &sql, int runs = 9) const;

    // `text` as an SQL string literal.
    static QByteArray quoted(const QString &text);

private:
    QString m_path;
};
