#pragma once

#include "Common/TestHome.h"
#include "Common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

// A `claude` stand-in at ~/.local/bin/claude. Its behaviour is picked by FAKE_MODE:
//   env    prints CLAUDE_CONFIG_DIR ("unset" when absent), its folder on standard error
//   flood  1 MB on standard error, then "done" on standard output, exit 3
//   hang   starts a child that sleeps, writes its id to $FAKE_PIDFILE, waits for it
//   args   prints each argument in brackets, CLAUDE_CONFIG_DIR on standard error
//   (none) prints $FAKE_OUT and $FAKE_ERR, exits with $FAKE_STATUS
// With FAKE_RECORD naming a folder, every run first keeps there its arguments ("args", each
// followed by a zero byte), its standard input ("stdin"), its working folder ("pwd") and its
// environment ("env", one VARIABLE=value a line); see recordedArguments().
inline QByteArray fakeClaudeToolScript()
{
    return R"(#!/bin/sh
if [ -n "$FAKE_RECORD" ]; then
  for a in "$@"; do printf '%s\0' "$a"; done > "$FAKE_RECORD/args"
  cat > "$FAKE_RECORD/stdin"
  pwd > "$FAKE_RECORD/pwd"
  env > "$FAKE_RECORD/env"
fi
case "$FAKE_MODE" in
  env) printf '%s' "${CLAUDE_CONFIG_DIR-unset}"; pwd >&2 ;;
  flood) head -c 1048576 /dev/zero | tr '\0' e >&2; printf done; exit 3 ;;
  hang) sleep 60 & echo $! > "$FAKE_PIDFILE"; wait ;;
  args) for a in "$@"; do printf '[%s]' "$a"; done; printf '%s' "${CLAUDE_CONFIG_DIR-unset}" >&2 ;;
  *) printf '%s' "$FAKE_OUT"; printf '%s' "$FAKE_ERR" >&2; exit "${FAKE_STATUS:-0}" ;;
esac
)";
}

inline QString installFakeClaudeTool(const KelvoTest::TestHome &home)
{
    return home.writeFile(QStringLiteral("home/.local/bin/claude"), fakeClaudeToolScript());
}

// The stand-in in the home folder of the running test program (its ~/.local/bin), executable.
inline QString installFakeClaudeToolAtHome()
{
    const QString path = QDir::homePath() + QStringLiteral("/.local/bin/claude");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(fakeClaudeToolScript()) < 0)
        return {};
    file.close();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

// The arguments of the last run recorded in `folder` (see FAKE_RECORD).
inline QStringList recordedArguments(const QString &folder)
{
    QFile file(folder + QStringLiteral("/args"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    const QList<QByteArray> parts = file.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        arguments.append(QString::fromUtf8(parts[i]));
    return arguments;
}

inline QByteArray recordedInput(const QString &folder)
{
    QFile file(folder + QStringLiteral("/stdin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void makeExecutable(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// Puts the pinned real `claude` of tools/ where the code looks for it in the test's home.
inline void linkRealClaudeTool(const KelvoTest::TestHome &home)
{
    ASSERT_TRUE(QFileInfo(KelvoTest::claudeTool()).isExecutable()) << "run scripts/setup";
    ASSERT_TRUE(QDir().mkpath(home.home() + QStringLiteral("/.local/bin")));
    ASSERT_TRUE(QFile::link(KelvoTest::claudeTool(), home.home() + QStringLiteral("/.local/bin/claude")));
}

// The fake `claude` above, installed in the home; its variables are cleared at the end.
struct FakeClaude
{
    explicit FakeClaude(const KelvoTest::TestHome &home) { makeExecutable(installFakeClaudeTool(home)); }
    ~FakeClaude()
    {
        for (const char *name : {"FAKE_MODE", "FAKE_OUT", "FAKE_ERR", "FAKE_STATUS"})
            qunsetenv(name);
    }
    void answer(int status, const QByteArray &out, const QByteArray &err = {}) const
    {
        qputenv("FAKE_STATUS", QByteArray::number(status));
        qputenv("FAKE_OUT", out);
        qputenv("FAKE_ERR", err);
    }
};
