#pragma once

#include <QProcessEnvironment>

#include <sys/types.h>

// Chromium, which draws the graph, does not run as root with its sandbox on: as it starts,
// it ends the process it runs in. Turning the sandbox off is the user's choice alone (the
// web engine's QTWEBENGINE_DISABLE_SANDBOX variable, whatever its value, or --no-sandbox
// among QTWEBENGINE_CHROMIUM_FLAGS); the program never makes it for them, and starts no
// drawing where the engine would refuse, saying why instead.
class WebEngineSandbox
{
public:
    // The web engine's own switches, which the user may set.
    static constexpr const char *flagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";

    WebEngineSandbox() = delete;

    // Whether the web engine would refuse to start in a process of this real user with this
    // environment.
    static bool refusesToStart(uid_t user, const QProcessEnvironment &environment);
};
