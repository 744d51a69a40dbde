/*
 * Gives store tests a real database file in a temporary home, with time under the test's control.
 * Tests write through the store, while a second raw connection can read the same file to check the
 * tables behind it.
 */
#pragma once

#include "KelvoCore/KelvoStore.h"
#include "Common/QtPrinters.h"
#include "RawDatabase/RawDatabase.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

// Takes seconds and keeps fractions down to the millisecond: at(1.5) is 1500 ms.
inline QDateTime at(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

// A store on a fresh file in a temporary home, with a clock the test sets.
class StoreFixture : public ::testing::Test
{
protected:
    // The order of these members matters: path is built from home and store from path, and on
    // destruction the store goes before the home that holds its file.
    KelvoTest::TestHome home;
    double clockSeconds = 1000;
    QString path = home.path() + "/kelvo.sqlite";
    // The clock reads clockSeconds at each call, so a new value counts from the next time the
    // store asks.
    KelvoStore store {path, [this] { return at(clockSeconds); }};

    KelvoNode remember(const std::optional<QString> &projectId, const QString &title,
                       const QString &body = {}, NodeKind kind = NodeKind::Note,
                       Reliability reliability = Reliability::Verified)
    {
        return store.remember(std::nullopt, projectId, kind, title, body, reliability, std::nullopt,
                              QStringLiteral("kelvo-ai"));
    }

    QString project(const QString &name, const std::optional<QString> &rootPath = std::nullopt)
    {
        return store.setupProject(name, rootPath, {}).project.id;
    }

    // The search table holds exactly one row per memory, equal to the memory's text.
    void expectSearchRowsMatchMemories()
    {
        RawDatabase raw(path);
        EXPECT_EQ(raw.column("SELECT node_id || '|' || title || '|' || body FROM nodes_fts ORDER BY 1"),
                  raw.column("SELECT id || '|' || title || '|' || body FROM nodes ORDER BY 1"));
    }

    QStringList activityLines(const std::optional<QString> &projectId = std::nullopt)
    {
        QStringList lines;
        const QList<KelvoActivity> rows = store.activity(projectId, -1);
        // Walks the rows backwards, so the lines come in the reverse of the store's order.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            lines.append(it->kind + QStringLiteral(" | ") + it->message);
        return lines;
    }
};

inline QStringList titlesOf(const QList<KelvoNode> &nodes)
{
    QStringList titles;
    for (const KelvoNode &n : nodes)
        titles.append(n.title);
    return titles;
}
