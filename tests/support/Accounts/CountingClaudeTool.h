#pragma once

#include "Common/TestHome.h"

#include <QFile>
#include <QStringList>

// A `claude` stand-in that notes every run in ~/claude-runs (its arguments and folder)
// and takes a moment over each. An account is signed in while its folder holds the file
// "signed-in". FAIL_STATUS and FAIL_LOGOUT make those commands fail with "network down".
inline void installCountingTool(const KelvoTest::TestHome &home)
{
    const QString path = home.writeFile("home/.local/bin/claude", R"sh(#!/bin/sh
echo "$* $(basename "$(dirname "$CLAUDE_CONFIG_DIR")")" >> "$HOME/claude-runs"
sleep 0.2
case "$1 $2" in
  "auth status")
    if [ -n "$FAIL_STATUS" ]; then printf 'network down' >&2; exit 1; fi
    if [ -f "$CLAUDE_CONFIG_DIR/signed-in" ]; then printf '{"loggedIn": true, "email": "a@example.com"}'
    else printf '{"loggedIn": false}'; fi ;;
  "auth logout")
    if [ -n "$FAIL_LOGOUT" ]; then printf 'network down' >&2; exit 1; fi
    rm -f "$CLAUDE_CONFIG_DIR/signed-in" ;;
esac
)sh");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// The runs noted so far, one line each.
inline QStringList runs(const KelvoTest::TestHome &home)
{
    QFile file(home.home() + "/claude-runs");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
