#pragma once

#include <QString>

// Opens a terminal window that runs a script: `x-terminal-emulator -e <script>`, the
// Debian way of starting the user's terminal. KELVO_TERMINAL names another program to
// start in its place, with the same two arguments.
class Terminal
{
public:
    Terminal() = delete;

    static constexpr const char *overrideVariable = "KELVO_TERMINAL";

    // Starts the terminal and returns at once; false when it could not be started.
    static bool openScript(const QString &scriptPath);
};
