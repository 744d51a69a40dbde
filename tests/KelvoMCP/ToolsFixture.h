/*
 * Gives tests of the server's tools a temporary database that two sides use at once: the test
 * through its own store, the server through its own process. Rows are prepared with project() and
 * remember(), tools are called through the server, and the effect is read back from the store or
 * compared as a raw snapshot.
 */
#pragma once

#include "KelvoCore/KelvoStore.h"
#include "Common/QtPrinters.h"
#include "RawDatabase/RawDatabase.h"
#include "ServerSession.h"
#include "Common/TestHome.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

inline QDateTime at(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

// A database with a kelvo-mcp on it. The test's own store (with a clock it sets) prepares
// rows and reads back what the server wrote.
class Tools : public testing::Test
{
protected:
    // The order of these members matters. The path needs the home, and the store's clock reads
    // clockSeconds. Destruction runs backwards, so the server ends before the store closes and the
    // home goes last.
    KelvoTest::TestHome home;
    QString path = home.path() + "/kelvo.sqlite";
    double clockSeconds = 1000;
    KelvoStore store {path, [this] { return at(clockSeconds); }};
    ServerSession server {path};

    QString project(const QString &name, const std::optional<QString> &rootPath = std::nullopt)
    {
        return store.setupProject(name, rootPath, {}).project.id;
    }

    KelvoNode remember(const std::optional<QString> &projectId, NodeKind kind, const QString &title,
                       const QString &body = {}, Reliability reliability = Reliability::Verified,
                       const std::optional<TaskStatus> &status = std::nullopt)
    {
        return store.remember(std::nullopt, projectId, kind, title, body, reliability, status, "kelvo-ai");
    }

    // Calls the tool, expecting a failure with this text that writes nothing.
    void expectRefused(const QString &tool, const QJsonObject &arguments, const QString &text)
    {
        RawDatabase raw(path);
        const QString before = snapshot(raw);
        const ToolAnswer answer = server.call(tool, arguments);
        EXPECT_TRUE(answer.isError) << answer.text.toStdString();
        EXPECT_EQ(answer.text, text) << tool.toStdString();
        EXPECT_EQ(snapshot(raw), before) << "the refused call wrote";
    }

    // Condenses the tables to one string: row count and highest rowid of each, then the nodes'
    // contents. One more row turns 3/3 into 4/4. quote() writes NULL as text; a plain NULL would
    // make the whole concatenation NULL and hide the row.
    static QString snapshot(RawDatabase &raw)
    {
        QStringList parts;
        for (const char *table : {"projects", "nodes", "node_versions", "sessions", "activity", "edges"})
            parts += raw.column(QStringLiteral("SELECT quote(count(*)) || '/' || quote(max(rowid)) FROM ") + table);
        parts += raw.column("SELECT id || body || reliability || quote(task_status) || archived FROM nodes ORDER BY id");
        return parts.join('|');
    }

    QList<KelvoActivity> activityOf(const QString &kind)
    {
        QList<KelvoActivity> rows;
        for (const KelvoActivity &row : store.activity(std::nullopt, -1)) {
            if (row.kind == kind)
                rows.append(row);
        }
        return rows;
    }
};

// Takes the first id of exactly eight lower-case hexadecimal digits, such as 0a1b2c3d, without its
// prefix and backticks; empty when there is none.
inline QString shortIdIn(const QString &text)
{
    const QRegularExpressionMatch match = QRegularExpression("`id:([0-9a-f]{8})`").match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}
