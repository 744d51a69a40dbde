#pragma once

#include <QString>

// A ~/.claude.json as a heavy Claude Code user's grows: thousands of projects, each with its
// prompt history (text with escapes, accents and emoji, now and then a long pasted block)
// and per-project settings, laid out as Claude Code writes it (two spaces of indentation),
// and a handful of user-scope MCP servers after the projects.
struct LargeClaudeJsonSize
{
    int projects = 5000;
    int promptsPerProject = 29;
    int servers = 12;
};

// Writes the file and returns its size in bytes.
qint64 writeLargeClaudeJson(const QString &path, const LargeClaudeJsonSize &size);
