/*
 * Builds timeline records from plain strings and second offsets, giving what a test doesn't pass a
 * fixed or default value. The record builders turn offsets into dates through at(), so records of
 * different kinds can be compared on one clock.
 */
#pragma once

#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoSession.h"
#include "Usage/CodeSession.h"

#include <QDateTime>

#include <optional>

// Small records for the timeline tests: times are seconds after a fixed instant.
namespace TimelineFixtures {

inline QDateTime at(double seconds)
{
    // UTC keeps the dates independent of the machine's time zone. The cast drops anything below a
    // millisecond: at(1.5) lies 1500 ms after the instant.
    return QDateTime::fromMSecsSinceEpoch(1'800'000'000'000LL + qint64(seconds * 1000), Qt::UTC);
}

inline CodeSession codeSession(const QString &sessionId, const QString &cwd, double start, double end,
                               const QString &account = QStringLiteral("Work"))
{
    CodeSession session;
    session.sessionId = sessionId;
    session.account = account;
    session.cwd = cwd;
    session.start = at(start);
    session.end = at(end);
    return session;
}

inline KelvoSession memorySession(const QString &id, const QString &projectId, double start,
                                  std::optional<double> end = std::nullopt,
                                  const QString &client = QStringLiteral("claude-code"))
{
    KelvoSession session;
    session.id = id;
    session.projectId = projectId;
    session.client = client;
    session.account = QStringLiteral("Work");
    session.startedAt = at(start);
    // Without an end, endedAt stays as KelvoSession initialises it.
    if (end)
        session.endedAt = at(*end);
    session.summary = QStringLiteral("Summary of ") + id;
    return session;
}

inline KelvoProject project(const QString &id, const std::optional<QString> &root,
                            const QString &name = {})
{
    KelvoProject p;
    p.id = id;
    // An empty name falls back to the id.
    p.name = name.isEmpty() ? id : name;
    p.rootPath = root;
    return p;
}

} // namespace TimelineFixtures
