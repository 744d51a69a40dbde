#pragma once

#include <QSettings>

#include <memory>

// The user's preferences (the macOS "defaults"): INI files under the configuration home.
// Open one where it is needed; QSettings instances on one file share their state.
class Preferences
{
public:
    Preferences() = delete;

    // KelvoAI's own preferences.
    static std::unique_ptr<QSettings> open();
    // The previous application's preferences, read once by the preference migration.
    static std::unique_ptr<QSettings> openLegacy();
};
