#pragma once

#include <QString>

// A Claude Code configuration's "projects" folder and the account label its usage is
// reported under.
struct UsageSource
{
    QString account;
    QString projectsDirectory;

    friend bool operator==(const UsageSource &, const UsageSource &) = default;
};
