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

    // A larger preferences file is unreadable: the real one holds a few kilobytes.
    static constexpr qint64 maxFileBytes = 16LL * 1024 * 1024;

    // KelvoAI's own preferences. A file that is no regular file of ours within the size,
    // cannot be read or is no INI text is first renamed aside (see UnreadableFile): QSettings
    // would replace it with what it understood of it. When it cannot be renamed, a file
    // QSettings could not read safely is left alone and the preferences live in memory
    // (every save then fails, which PreferencesSaveCheck reports).
    static std::unique_ptr<QSettings> open();
    // Makes KelvoAI's preferences the user's alone, as its data folder is: their folder is
    // made 0700 and the file created empty 0600, whatever the umask (QSettings would create
    // both as the umask allows, and keeps the mode of a file that exists); a folder or file
    // made wider before loses what it allowed the group and others, a stricter mode stays.
    // For a start that owns its home (it holds the instance lock), before anything is saved.
    static void keepOwnerOnly();
    // The previous application's preferences, read once by the preference migration; the
    // same care.
    static std::unique_ptr<QSettings> openLegacy();

    // Writes what `settings` holds and its file does not yet, on a thread of `pool`: handles
    // on one file share what they hold, so a handle of the pool's own writes it, with the
    // disk flush, away from the caller's thread. The caller's handle then finds its file
    // already up to date.
    static QFuture<void> saveInBackground(const QSettings &settings, QThreadPool &pool);
};
