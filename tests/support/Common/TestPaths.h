#pragma once

#include <QString>

namespace KelvoTest {

// The project's source and build folders, and the pinned outside tools of tools/.
QString sourceDir();
QString binaryDir();
// The folder of the built programs (KelvoAI, kelvo-mcp, Ostrel and the test helpers).
QString programsDir();
// tools/node_modules/.bin/claude, the pinned Claude Code tool.
QString claudeTool();
QString nodeModulesDir();

// The fixture folder beside the calling test's sources.
#ifdef KELVO_TEST_FIXTURES
inline QString fixturePath(const QString &relative = {})
{
    const QString root = QStringLiteral(KELVO_TEST_FIXTURES);
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}
#endif

} // namespace KelvoTest
