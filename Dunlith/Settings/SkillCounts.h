#pragma once

#include "Extensions/CodeScope.h"

#include <QFuture>
#include <QList>

// How many skills, slash commands and subagents all Claude Code scopes hold together.
struct SkillCounts
{
    int skills = 0;
    int commands = 0;
    int agents = 0;

    // Reads the scopes' folders on the calling thread.
    static SkillCounts read(const QList<CodeScope> &scopes);
    // The same off the main thread.
    static QFuture<SkillCounts> check(const QList<CodeScope> &scopes);

    bool operator==(const SkillCounts &) const = default;
};
