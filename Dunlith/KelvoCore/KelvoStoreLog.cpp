// Sessions, activity, saved prompts and statistics.
#include "KelvoCore/KelvoStoreSql.h"

#include "KelvoCore/ContextEstimate.h"

#include <limits>

namespace {

// Figures a client wrote by hand can be as large as 64 bits allow; the sum stops there.
qint64 addSaturating(qint64 sum, qint64 figure)
{
    // The check subtracts instead of adding first, since sum + figure could overflow before it was
    // compared. With sum at the maximum less 5, a figure of 5 reaches the maximum exactly and a
    // figure of 6 is cut to it. The subtraction needs a sum that is not negative, which holds for
    // one that starts at 0 and takes in estimates of 0 or more.
    return figure > std::numeric_limits<qint64>::max() - sum ? std::numeric_limits<qint64>::max() : sum + figure;
}

// context_tokens_sum(message): the saturating sum of the token estimates of a group's
// messages. SQLite hands over each message as UTF-16 in its own buffer, so no row is
// copied into a string of ours.
void sumContextTokensStep(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // SQLite allocates this memory zeroed on a group's first row and returns the same memory for
    // the later ones, so the sum starts at 0 without being set.
    auto *sum = static_cast<qint64 *>(sqlite3_aggregate_context(context, sizeof(qint64)));
    if (!sum) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(arguments[0]));
    // A NULL message has no text and leaves the sum as it is.
    if (!text)
        return;
    // The size comes in bytes, the view counts UTF-16 units: 10 bytes make 5 units. The text is
    // asked for first because that call may convert the value, and the byte count must be that of
    // the converted text. The view is good only during this step.
    const QStringView message(text, sqlite3_value_bytes16(arguments[0]) / qsizetype(sizeof(char16_t)));
    *sum = addSaturating(*sum, contextTokenEstimate(message).value_or(0));
}

void sumContextTokensFinal(sqlite3_context *context)
{
    // No context was made when the group had no rows.
    const auto *sum = static_cast<const qint64 *>(sqlite3_aggregate_context(context, 0));
    // Without rows the answer is the integer 0, not NULL, so servedContexts() can read the column
    // as a number in either case.
    sqlite3_result_int64(context, sum ? *sum : 0);
}

} // namespace

// Has to succeed on a connection before servedContexts() is prepared there, otherwise SQLite
// doesn't know the function. False means that the registration failed.
bool registerContextTokensSum(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "context_tokens_sum", 1,
                                      SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, nullptr,
                                      sumContextTokensStep, sumContextTokensFinal, nullptr)
        == SQLITE_OK;
}

QList<KelvoSession> KelvoStore::sessions(const std::optional<QString> &projectId, int limit) const
{
    QByteArray sql = "SELECT * FROM sessions ";
    QList<SqlValue> values;
    if (projectId) {
        sql += "WHERE project_id = ?";
        values.append(*projectId);
    }
    // The limit is a number put into the text, so it needs no bound value. SQLite takes a negative
    // one as no limit.
    sql += " ORDER BY started_at DESC LIMIT " + QByteArray::number(limit);
    return query(sql, values, readSession);
}

QList<KelvoActivity> KelvoStore::activity(const std::optional<QString> &projectId, int limit) const
{
    QByteArray sql = "SELECT id, project_id, session_id, kind, message, created_at FROM activity ";
    QList<SqlValue> values;
    if (projectId) {
        sql += "WHERE project_id = ?";
        values.append(*projectId);
    }
    // Rows of the same time are ordered by id, so that the order, and what the limit cuts off,
    // stays the same between calls.
    sql += " ORDER BY created_at DESC, id DESC LIMIT " + QByteArray::number(limit);
    return query(sql, values, readActivity);
}

QList<KelvoActivity> KelvoStore::activityOfKind(const QString &kind, const std::optional<QDateTime> &since) const
{
    QByteArray sql = "SELECT id, project_id, session_id, kind, message, created_at FROM activity "
                     "WHERE kind = ?";
    QList<SqlValue> values {kind};
    // The bound is inclusive: an entry made exactly at `since` is returned. Without it the whole
    // history of the kind comes back, as there is no limit here.
    if (since) {
        sql += " AND created_at >= ?";
        values.append(toSeconds(*since));
    }
    sql += " ORDER BY created_at DESC, id DESC";
    return query(sql, values, readActivity);
}

KelvoStore::ServedContexts KelvoStore::servedContexts(const std::optional<QDateTime> &since) const
{
    QByteArray sql = "SELECT COUNT(*), context_tokens_sum(message) FROM activity WHERE kind = 'context_served'";
    QList<SqlValue> values;
    if (since) {
        sql += " AND created_at >= ?";
        values.append(toSeconds(*since));
    }
    SqlStatement statement = prepare(sql, values);
    // An aggregate without GROUP BY gives one row even when nothing matches, so anything else is a
    // database failure and not an empty result.
    if (statement.step() != SQLITE_ROW)
        fail();
    return {statement.integer(0), statement.integer(1)};
}

void KelvoStore::logActivity(const std::optional<QString> &projectId,
                             const std::optional<QString> &sessionId, const QString &kind,
                             const QString &message)
{
    // remember(), setTaskStatus() and setupProject() call this inside their transactions, so the
    // entry is committed or dropped together with the change it tells of.
    write("INSERT INTO activity (project_id, session_id, kind, message, created_at) "
          "VALUES (?, ?, ?, ?, ?)",
          {projectId, sessionId, kind, message, nowSeconds()});
}

QList<SavedPrompt> KelvoStore::savedPrompts(const std::optional<QString> &projectId, int limit,
                                            const std::optional<ModeFilter> &modes) const
{
    // WHERE 1 is true for every row; it lets each filter below start with AND, whichever of them
    // are present.
    QByteArray sql = "SELECT id, project_id, request, mode, target, prompt, result, engine, "
                     "created_at FROM prompts WHERE 1";
    QList<SqlValue> values;
    if (projectId) {
        sql += " AND project_id = ?";
        values.append(*projectId);
    }
    if (modes) {
        sql += modes->match == ModeFilter::Match::only ? " AND mode = ?" : " AND mode <> ?";
        values.append(modes->mode);
    }
    sql += " ORDER BY created_at DESC LIMIT ?";
    values.append(limit);
    return query(sql, values, readSavedPrompt);
}

SavedPrompt KelvoStore::savePrompt(const PromptContent &content)
{
    // The clock is read once: the same moment goes into the row and into the returned prompt,
    // which is built here and not read back.
    const double created = nowSeconds();
    const SavedPrompt prompt {
        .id = newRecordId(),
        .projectId = content.projectId,
        .request = content.request,
        .mode = content.mode,
        .target = content.target,
        .prompt = content.prompt,
        .result = content.result,
        .engine = content.engine,
        .createdAt = fromSeconds(created),
    };
    write("INSERT INTO prompts (id, project_id, request, mode, target, prompt, result, engine, "
          "created_at) VALUES (?,?,?,?,?,?,?,?,?)",
          {prompt.id, prompt.projectId, prompt.request, prompt.mode, prompt.target, prompt.prompt,
           prompt.result, prompt.engine, created});
    return prompt;
}

void KelvoStore::deletePrompt(const QString &id)
{
    write("DELETE FROM prompts WHERE id = ?", {id});
}

KelvoStore::Counts KelvoStore::counts() const
{
    Counts counts;
    counts.projects = scalarInt("SELECT COUNT(*) FROM projects");
    // Archived memories are left out, while archived projects are still in the count above.
    counts.nodes = scalarInt("SELECT COUNT(*) FROM nodes WHERE archived = 0");
    counts.sessions = scalarInt("SELECT COUNT(*) FROM sessions");
    return counts;
}

qint64 KelvoStore::edgeCount() const
{
    return scalarInt("SELECT COUNT(*) FROM edges");
}

qint64 KelvoStore::dataVersion() const
{
    // SQLite changes this number when another connection commits, not for this connection's own
    // writes. Only values read through the same connection can be compared.
    return scalarInt("PRAGMA data_version");
}

QHash<QString, KelvoStore::ProjectStats> KelvoStore::projectStats() const
{
    using Entry = std::pair<QString, ProjectStats>;
    QHash<QString, ProjectStats> stats;
    // A comparison yields 1 or 0, so SUM counts the rows where it holds: five memories, two of
    // them tasks and one of those done, give 5, 2 and 1.
    const QList<Entry> memories = query(
        "SELECT project_id, COUNT(*), SUM(kind = 'task'), SUM(kind = 'task' AND task_status = 'done')\n"
        "FROM nodes WHERE archived = 0 AND project_id IS NOT NULL GROUP BY project_id",
        {}, +[](const SqlStatement &row) {
            return Entry {row.text(0), ProjectStats {row.integer(1), row.integer(2), row.integer(3), {}}};
        });
    for (const auto &[projectId, entry] : memories)
        stats.insert(projectId, entry);

    // One pass over the sessions: with MAX(), SQLite takes the bare column (the client) from
    // the row that holds the maximum. A subquery per session made it quadratic.
    using Client = std::pair<QString, QString>;
    const QList<Client> clients = query(
        "SELECT project_id, client, MAX(started_at) FROM sessions GROUP BY project_id", {},
        +[](const SqlStatement &row) { return Client {row.text(0), row.text(1)}; });
    // The index operator adds an entry when there is none, so a project with sessions but no
    // unarchived memories appears too, with only its client filled in. A project with neither is
    // missing from the result.
    for (const auto &[projectId, client] : clients)
        stats[projectId].lastClient = client;
    return stats;
}
