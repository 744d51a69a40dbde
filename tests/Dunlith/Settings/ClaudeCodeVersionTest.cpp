/*
 * Reads the version from a fake command-line tool, covering an absent tool, a failing one and odd
 * output.
 */
#include "Settings/ClaudeCodeVersion.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "FakeClaudeTool/FakeClaudeTool.h"

#include <gtest/gtest.h>

using KelvoTest::TestHome;

TEST(ClaudeCodeVersion, WithoutTheToolThereIsNoVersion)
{
    TestHome t;
    EXPECT_EQ(ClaudeCodeVersion::read(), std::nullopt);
}

TEST(ClaudeCodeVersion, WhatTheToolAnswersBecomesTheVersion)
{
    struct Case
    {
        int status;
        QByteArray out;
        std::optional<QString> expected;
    };
    // Output is trimmed, and blank output gives an empty text, not none. A byte that is no UTF-8
    // becomes U+FFFD; a nonzero status gives "Unknown" whatever was printed. The split literal
    // keeps `1` out of the hex escape.
    const QList<Case> cases {
        {0, "2.1.4 (Claude Code)\n", QStringLiteral("2.1.4 (Claude Code)")},
        {0, "  \n", QString()},
        {0, "\xff" "1.0", QStringLiteral("\uFFFD1.0")},
        {1, "2.1.4 (Claude Code)\n", QStringLiteral("Unknown")},
    };
    TestHome t;
    FakeClaude fake(t);
    for (const Case &c : cases) {
        fake.answer(c.status, c.out, "ignored");
        EXPECT_EQ(ClaudeCodeVersion::read(), c.expected) << c.status << ' ' << c.out.toStdString();
    }
}
