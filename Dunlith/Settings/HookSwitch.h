#pragma once

#include "Extensions/CodeScope.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// Whether the hooks of one Claude Code scope run, and how many its settings file defines.
// Scopes are told apart by their configuration folder: two accounts may share a name.
struct HookSwitch
{
    CodeScope scope;
    bool runs = true;
    int count = 0;
    // Why the scope's settings file cannot be read; its hooks then count as none.
    std::optional<QString> unreadable;

    // One per scope, in the scopes' order, read from their settings files.
    static QList<HookSwitch> read(const QList<CodeScope> &scopes);
    // Lets the scope's hooks run or stops them all. Throws KelvoError with the reason; a
    // settings file that is not a JSON object is left as it is.
    static void set(const CodeScope &scope, bool runHooks);

    // What a background run found: the switches as the files now stand and, after a switch,
    // its failure (empty when it succeeded).
    struct Reading
    {
        QList<HookSwitch> switches;
        std::optional<QString> switchFailure;
    };
    // read() on the thread pool.
    static QFuture<Reading> check(const QList<CodeScope> &scopes);
    // set() and then read() on the thread pool; the future never fails.
    static QFuture<Reading> setAndCheck(const CodeScope &scope, bool runHooks, const QList<CodeScope> &scopes);
};
