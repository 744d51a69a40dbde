/*
 * Checks who is refused a start of the web engine: user 0 while the Chromium sandbox is still on.
 * Each row gives a user id, an environment and the expected answer, and the sandbox counts as off
 * through its own variable or through a flag in the Chromium flags.
 */
#include "Pages/KnowledgeGraphDrawing/WebEngineSandbox.h"

#include <gtest/gtest.h>

namespace {

// Built from nothing rather than from the running environment, so a sandbox variable set for the
// test run cannot sway the result.
QProcessEnvironment environment(std::initializer_list<std::pair<const char *, const char *>> variables)
{
    QProcessEnvironment result;
    result.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    for (const auto &[name, value] : variables)
        result.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return result;
}

} // namespace

TEST(WebEngineSandbox, OnlyRootWithTheSandboxLeftOnIsRefused)
{
    // Flags count as whole words between spaces: "-no-sandbox=1" matches with one dash and a
    // value, "--no-sandbox-for-gpu" does not.
    const struct
    {
        const char *what;
        uid_t user;
        QProcessEnvironment environment;
        bool refused;
    } cases[] = {
        {"root", 0, environment({}), true},
        {"a user", 1000, environment({}), false},
        {"root, sandbox off by the variable", 0, environment({{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}), false},
        {"root, the variable set empty or to 0 (the engine looks only whether it is set)", 0,
         environment({{"QTWEBENGINE_DISABLE_SANDBOX", "0"}}), false},
        {"root, --no-sandbox among the flags", 0,
         environment({{"QTWEBENGINE_CHROMIUM_FLAGS", "--ignore-gpu-blocklist  --no-sandbox"}}), false},
        {"root, one dash and a value", 0, environment({{"QTWEBENGINE_CHROMIUM_FLAGS", "-no-sandbox=1"}}), false},
        {"root, other flags only", 0, environment({{"QTWEBENGINE_CHROMIUM_FLAGS", "--ignore-gpu-blocklist"}}), true},
        {"root, a flag that only starts like it", 0,
         environment({{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox-for-gpu --disable-no-sandbox"}}), true},
        {"root, flags set empty", 0, environment({{"QTWEBENGINE_CHROMIUM_FLAGS", ""}}), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebEngineSandbox::refusesToStart(c.user, c.environment), c.refused) << c.what;
}
