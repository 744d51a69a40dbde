/*
 * Fills a memory database with known rows and turns a whole database into a list of text lines, so
 * that two files can be compared by comparing two lists. Each function opens its own raw
 * connection to the path. The rows refer to one another through ids built from the tag, and each
 * is inserted after the rows it names.
 */
#include "DatabaseContent.h"

#include "RawDatabase/RawDatabase.h"

void fillEveryTable(const QString &path, const QString &tag)
{
    RawDatabase raw(path);
    // The tag goes into the SQL text unescaped, so it must not contain a single quote.
    raw.exec(QStringLiteral(R"sql(
INSERT INTO projects (id, name, slug, root_path, created_at, updated_at, last_activity_at)
  VALUES ('p-%1', 'Project %1', 'project-%1', '/src/%1', 10.5, 11.25, 12);
INSERT INTO nodes (id, project_id, kind, title, body, reliability, task_status, source, created_at, updated_at)
  VALUES ('n-%1', 'p-%1', 'task', 'Ship %1', 'body of %1', 'verified', 'open', 'kelvo-ai', 20, 21);
INSERT INTO node_versions (node_id, title, body, reliability, edited_at, source)
  VALUES ('n-%1', 'Old %1', 'old body', 'inferred', 19, 'claude-code');
INSERT INTO nodes_fts (node_id, title, body) VALUES ('n-%1', 'Ship %1', 'body of %1');
INSERT INTO edges (from_id, to_id, kind, created_at) VALUES ('p-%1', 'n-%1', 'contains', 20);
INSERT INTO sessions (id, project_id, client, started_at, summary, files_changed)
  VALUES ('s-%1', 'p-%1', 'claude-code', 30, 'worked on %1', '["a.swift"]');
INSERT INTO activity (project_id, session_id, kind, message, created_at)
  VALUES ('p-%1', 's-%1', 'session', 'worked on %1', 31);
INSERT INTO prompts (id, project_id, request, mode, target, prompt, engine, created_at)
  VALUES ('q-%1', 'p-%1', 'ask %1', 'code', 'claude', 'prompt %1', 'offline', 40);
INSERT INTO settings (key, value) VALUES ('context_budget', '%2');
)sql")
                 .arg(tag, tag == QLatin1String("a") ? QStringLiteral("8000") : QStringLiteral("2000")));
}

QStringList contentOf(const QString &path)
{
    RawDatabase raw(path);
    QStringList rows {QStringLiteral("version %1").arg(raw.userVersion())};
    for (const QString &table : raw.schemaObjects(QStringLiteral("table"))) {
        // The columns are asked of the database itself, so a column added to the schema is
        // compared without a change here.
        const QStringList columns =
            raw.column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
        // quote() turns NULL into the text NULL; without it one NULL would make the whole joined
        // row NULL. It also keeps the number 20 apart from the text '20'.
        QStringList quoted;
        for (const QString &column : columns)
            quoted.append(QStringLiteral("quote(%1)").arg(column));
        // A table t with columns a and b gives SELECT 't: ' || quote(a) || ', ' || quote(b) FROM t
        // ORDER BY 1. Sorting by the finished text makes the result independent of the order of
        // insertion.
        const QString sql = QStringLiteral("SELECT '%1: ' || %2 FROM %1 ORDER BY 1")
                                .arg(table, quoted.join(QStringLiteral(" || ', ' || ")));
        rows += raw.column(sql);
    }
    rows += raw.column(QStringLiteral("SELECT 'match: ' || node_id FROM nodes_fts WHERE nodes_fts MATCH 'ship'"));
    return rows;
}

