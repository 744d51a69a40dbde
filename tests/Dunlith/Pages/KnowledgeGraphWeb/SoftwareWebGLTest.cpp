/*
 * Runs tables of cases through two helpers, one that tells a software renderer by its name and one
 * that adds a flag to the user's own; a failure prints the input that caused it.
 */
#include "Pages/KnowledgeGraphWeb/SoftwareWebGL.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

// A hardware name can mention LLVM too, as the AMD one does, so matching "LLVM" alone would fail
// here.
TEST(SoftwareWebGL, OnlyMesasSoftwareRenderersCount)
{
    const struct
    {
        const char *renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SoftwareWebGL::isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// Flags are matched whole: "--ignore-gpu-blocklist-extra" still gets the flag appended, while the
// "blacklist" spelling counts as already present.
TEST(SoftwareWebGL, TheBlocklistFlagJoinsTheUsersFlagsOnce)
{
    const struct
    {
        const char *flags;
        const char *result;
    } cases[] = {
        {"", "--ignore-gpu-blocklist"},
        {"  ", "--ignore-gpu-blocklist"},
        {"--disable-logging", "--disable-logging --ignore-gpu-blocklist"},
        {"--ignore-gpu-blocklist --disable-logging", "--ignore-gpu-blocklist --disable-logging"},
        {"--ignore-gpu-blacklist", "--ignore-gpu-blacklist"},
        {"--ignore-gpu-blocklist-extra", "--ignore-gpu-blocklist-extra --ignore-gpu-blocklist"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(SoftwareWebGL::withBlocklistIgnored(c.flags)), QString::fromLatin1(c.result)) << c.flags;
}
