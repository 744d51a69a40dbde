#pragma once

#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoSession.h"
#include "Usage/CodeSession.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One entry of the activity timeline: a Claude Code session (with the memory session
// attached to it, if any), or a memory session that no Claude Code session took.
struct TimelineItem
{
    // "code-<account>|<session id>" or "kelvo-<memory session id>".
    QString id;
    std::optional<CodeSession> code;
    std::optional<KelvoSession> kelvo;
    std::optional<KelvoProject> project;
    // A Claude Code session's last response; a memory session's end, else its start.
    QDateTime date;
    QString provider;
    QString account;
    // The session's working folder, or the project's root; empty when there is neither.
    QString folder;

    // A memory session is part of the item.
    bool synced() const { return kelvo.has_value(); }
    // The memory session's summary, else "Session in <last folder component>".
    QString title() const;
    // The Claude Code session's files, then the memory session's, each path once.
    QStringList files() const;

    friend bool operator==(const TimelineItem &, const TimelineItem &) = default;
};
