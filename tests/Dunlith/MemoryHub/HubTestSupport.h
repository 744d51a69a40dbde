#pragma once

#include "ClaudeCode/ClaudeCodeCLI.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "MemoryHub/MCPIntegration.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const MCPIntegration::State &state, std::ostream *out)
{
    static const char *const names[] = {"outdated", "unavailable", "installed", "notInstalled"};
    *out << names[int(state.kind)] << "(\"" << state.text.toStdString() << "\")";
}

namespace HubTest {

using KelvoTest::readAll;

// Waits for a future while the main thread's events run (continuations come back there).
template <typename T>
void await(QFuture<T> future)
{
    ASSERT_TRUE(QTest::qWaitFor([&future] { return future.isFinished(); }, 110000)) << "still running";
}

using FakeClaude = ::FakeClaude;

// What `claude mcp get kelvo-ai` prints for a registration.
inline QByteArray getOutput(const QString &command)
{
    return "kelvo-ai:\n  Scope: User config (available in all your projects)\n  Type: stdio\n  Command: "
           + command.toUtf8() + "\n  Args: \n\nTo remove this server, run: claude mcp remove \"kelvo-ai\" -s user\n";
}

} // namespace HubTest
