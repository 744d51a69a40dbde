#pragma once

#include "Activity/TimelineItem.h"

#include <QList>

// Builds the activity timeline: pure functions over values.
class ActivityTimeline
{
public:
    ActivityTimeline() = delete;

    // One item per Claude Code session, placed in the project whose root holds its folder,
    // with the first not yet attached memory session of that project that started within
    // 600 s of it (bounds included); then one item per memory session left over. Newest
    // first; equal dates keep that order. Pass each list as its source delivers it: the
    // sessions latest end first, the memory sessions latest start first, the projects
    // latest activity first.
    static QList<TimelineItem> build(const QList<CodeSession> &sessions,
                                     const QList<KelvoSession> &kelvoSessions,
                                     const QList<KelvoProject> &projects);

    // The provider shown for a memory session's client name: "Claude Code" when its
    // lower-cased form holds "code", "Claude Desktop" when it holds "claude" or
    // "desktop", else the name as given.
    static QString provider(const QString &client);
    static QString claudeCode() { return QStringLiteral("Claude Code"); }
};
