#pragma once

#include <QFuture>
#include <QSettings>

#include <memory>

class QThreadPool;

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

    // Writes what `settings` holds and its file does not yet, on a thread of `pool`: handles
    // on one file share what they hold, so a handle of the pool's own writes it, with the
    // disk flush, away from the caller's thread. The caller's handle then finds its file
    // already up to date.
    static QFuture<void> saveInBackground(const QSettings &settings, QThreadPool &pool);
};
