/*
 * Builds the tests' paths from two folders fixed at compile time, so they do not depend on the
 * working folder.
 */
#include "Common/TestPaths.h"

namespace KelvoTest {

QString sourceDir() { return QStringLiteral(KELVO_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(KELVO_BINARY_DIR); }
QString programsDir() { return binaryDir() + QStringLiteral("/bin"); }
QString nodeModulesDir() { return sourceDir() + QStringLiteral("/tools/node_modules"); }
QString claudeTool() { return nodeModulesDir() + QStringLiteral("/.bin/claude"); }

} // namespace KelvoTest
