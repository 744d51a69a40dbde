/*
 * Builds one SQL script of pseudo-random memories and runs it on a database file, and hashes long
 * texts for comparison. All chance comes from a single Draw seeded at the start of each write, so
 * the number and the order of draws are part of the fixture. An added draw or a changed list
 * length alters the memories that follow, and with them the digests that tests expect.
 */
#include "GeneratedMemories.h"

#include "RawDatabase/RawDatabase.h"

#include <QCryptographicHash>

#include <array>
#include <random>

namespace {

constexpr std::array words {
    u"cart", u"checkout", u"login", u"cache", u"query", u"layout", u"token", u"session", u"build", u"retry",
    u"schema", u"index", u"caf\u00e9", u"cafe\u0301", u"\u65e5\u672c\u8a9e", u"\U0001F469\u200D\U0001F4BB",
    u"\U0001F1EB\U0001F1F7", u"na\u00efve", u"line\nbreak", u"windows\r\nline"};

constexpr std::array kinds {"architecture", "decision", "module", "feature", "task", "issue", "note", "file", "widget"};
constexpr std::array grades {"verified", "needs_review", "inferred", "outdated", "sure"};
constexpr std::array<const char *, 4> statuses {nullptr, "open", "in_progress", "done"};
constexpr std::array steps {0.0, 0.0004, 0.5, 1.0};

// Draws from a fixed seed without the standard distributions, whose results differ between
// standard libraries.
class Draw
{
public:
    explicit Draw(unsigned seed) : m_random(seed) {}
    // Gives 0 to count - 1; count must be above zero, as it is the divisor. The standard fixes the
    // output of std::mt19937, so the remainder is the same everywhere.
    int below(int count) { return int(m_random() % unsigned(count)); }
    template <typename T, size_t size>
    T pick(const std::array<T, size> &list)
    {
        return list[size_t(below(int(size)))];
    }
    // Takes one draw for each word; a count of 0 draws nothing and gives an empty text.
    QString sentence(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QString::fromUtf16(pick(words)));
        return list.join(QLatin1Char(' '));
    }

private:
    std::mt19937 m_random;
};

// Makes an SQL text literal by doubling the single quotes. The text is copied first because
// replace() changes the string it is called on.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

void GeneratedMemories::write(const QString &databasePath) const
{
    Draw draw(seed);
    double updated = 1'700'000'000;
    QStringList sql {QStringLiteral("BEGIN")};
    for (int i = 0; i < count; ++i) {
        // One draw after the other, in this order: the fixture is the same whatever order a
        // compiler evaluates arguments in.
        updated += draw.pick(steps);
        const QString padding = draw.below(10) == 0 ? QStringLiteral("\n  ") : QString();
        const QString title = draw.sentence(1 + draw.below(6)).trimmed();
        const QString body = padding + draw.sentence(draw.below(61)) + padding;
        const char *kind = draw.pick(kinds);
        const char *grade = draw.pick(grades);
        const char *status = draw.pick(statuses);
        const int place = draw.below(100);
        // Six digits with leading zeros, so that sorting the ids as text follows the order of
        // creation.
        const QString id = QStringLiteral("%1-memory").arg(i, 6, 10, QLatin1Char('0'));
        // The list of projects must not be empty, since first() is evaluated even when it is not
        // needed. With two projects, place 0 gives NULL, place 1 the second project, and 2 to 99
        // fall back to the first.
        const QString owner = place == 0 ? QStringLiteral("NULL") : quoted(projects.value(place, projects.first()));
        // Four decimals are just enough to keep the 0.0004 step. The later arg() calls search the
        // text already filled in, so no word may contain a percent sign followed by a digit.
        sql << QStringLiteral("INSERT INTO nodes (id, project_id, kind, title, body, reliability, task_status, "
                              "source, created_at, updated_at, archived) "
                              "VALUES (%1, %2, '%3', %4, %5, '%6', %7, 'kelvo-ai', %8, %8, %9)")
                   .arg(quoted(id), owner, QLatin1String(kind), quoted(title), quoted(body), QLatin1String(grade),
                        status ? quoted(QLatin1String(status)) : QStringLiteral("NULL"))
                   .arg(updated, 0, 'f', 4)
                   .arg(place == 99 ? 1 : 0)
            << QStringLiteral("INSERT INTO nodes_fts (node_id, title, body) VALUES (%1, %2, %3)")
                   .arg(quoted(id), quoted(title), quoted(body));
    }
    sql << QStringLiteral("COMMIT");
    RawDatabase(databasePath).exec(sql.join(QStringLiteral(";\n")));
}

QString digest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}
