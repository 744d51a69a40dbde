#pragma once

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "KelvoCore/KelvoStore.h"
#include "KnowledgeGraph/GraphPayload.h"

#include <gtest/gtest.h>

// A memory store in a temporary home with a clock that moves one second per write, and
// short ways to fill it and to read a graph back as lines.
class GraphStore : public ::testing::Test
{
protected:
    KelvoTest::TestHome home;
    double seconds = 1000;
    KelvoStore store {home.path() + QStringLiteral("/kelvo.sqlite"), [this] {
                          return QDateTime::fromSecsSinceEpoch(qint64(seconds += 1), Qt::UTC);
                      }};

    QString project(const QString &name)
    {
        return store.setupProject(name, std::nullopt, {}).project.id;
    }
    QString memory(const std::optional<QString> &projectId, const QString &title, NodeKind kind = NodeKind::Note,
                   const QString &source = QString(KelvoStore::writerIdentity),
                   Reliability reliability = Reliability::Verified)
    {
        return store.remember(std::nullopt, projectId, kind, title, {}, reliability, std::nullopt, source).id;
    }
    QString session(const QString &projectId, const QString &client, const QString &summary,
                    const QStringList &files = {})
    {
        return store.logSession(projectId, client, std::nullopt, summary, files, {}, std::nullopt).id;
    }
};

// "type id label" per node, in order.
inline QStringList nodeLines(const GraphPayload &payload)
{
    QStringList lines;
    for (const GraphNode &node : payload.nodes)
        lines.append(toRaw(node.type) + QLatin1Char(' ') + node.label);
    return lines;
}

// "source -kind-> target" per link, in order.
inline QStringList linkLines(const GraphPayload &payload)
{
    QStringList lines;
    for (const GraphLink &link : payload.links)
        lines.append(link.source + QStringLiteral(" -") + link.kind + QStringLiteral("-> ") + link.target);
    return lines;
}
