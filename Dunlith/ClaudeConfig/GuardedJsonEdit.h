#pragma once

#include "ClaudeConfig/ExactJson.h"
#include "Platform/AtomicFile.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <functional>

// The one way the program changes a JSON file of the Claude products. It refuses a file it
// cannot understand (after a few short pauses when another program may be saving it in
// place, MidSaveRetry), keeps what it does not change to the character (ExactJson, and a
// byte order mark the file begins with), writes nothing when the change changes nothing,
// and replaces the file only while it is still what was read (a save of the same text by
// another program while the backup is written changes nothing the edit depends on): when
// another program saved it meanwhile, the whole edit is done again (read, change, check,
// write) after a short pause, a few times before it gives up. Owner, group, mode, extended
// attributes, symbolic and hard links are kept (AtomicFile::replace).
//
// Failures name the file by its path (several accounts each have a settings.json):
// KelvoStoreError (invalid) for a file that cannot be read (a FIFO, a device, one too
// large) or is not a JSON object, saying what is wrong; KelvoError when it cannot be
// written: that the file or its folder is read-only, or the system's reason; where a write
// into the file itself may have left it damaged, the copy of its old text that it names.
class GuardedJsonEdit
{
    Q_DECLARE_TR_FUNCTIONS(GuardedJsonEdit)

public:
    enum class Changed { yes, no };
    // Changes the file's top-level object in place and says whether it changed anything.
    using Change = std::function<Changed(ExactJson &object)>;

    // Whether the previous bytes are kept beside the file as "<file>.kelvoai-backup", readable
    // by its owner alone whatever the file's mode, each backup replacing the last in one step.
    enum class Backup { keep, none };

    // For tests: moments at which another program may step in.
    struct Seams
    {
        std::function<void()> afterRead {};      // after each reading of the file
        std::function<void()> afterBackup {};    // the backup is written; the file is looked at again next
        std::function<void()> beforeReplace {};  // the new text is safely on disk; the file is checked next
        AtomicFile::Seam replaceStep {};          // each step of the replacement
        std::function<void()> pause {};          // stands for the pause before a file that did not parse is read again
        std::function<void()> retryPause {};     // stands for the pause before the whole edit is done again
    };

    static constexpr int attempts = 6;
    // Before the whole edit is done again, twice as long each time: a program that saves in
    // bursts has mostly finished by the next attempt.
    static constexpr std::chrono::milliseconds firstRetryPause {10};
    static const QString backupSuffix;  // ".kelvoai-backup"

    explicit GuardedJsonEdit(Backup backup);
    GuardedJsonEdit(Backup backup, Seams seams);

    // Applies `change` to the object in the file at `path` (an empty object when there is
    // no file yet, whose folder is then created) and writes the result when it changed.
    Changed apply(const QString &path, const Change &change) const;

private:
    enum class Attempt { done, fileChanged };
    Attempt attempt(const QString &path, const Change &change, Changed &changed) const;
    void pauseBeforeAttempt(int attempt) const;

    Backup m_backup;
    Seams m_seams;
};
