#pragma once

#include <QString>
#include <QtGlobal>

namespace KelvoTest {

// Whether this run shows the interface in French: kelvo_add_gtest lists the screenshot cases
// of a GUI program a second time with KELVO_TEST_LANGUAGE=fr, and the test main then installs
// the French interface before any case starts.
inline bool runsInFrench()
{
    return qEnvironmentVariable("KELVO_TEST_LANGUAGE") == QLatin1String("fr");
}

} // namespace KelvoTest
