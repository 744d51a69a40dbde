#pragma once

#include "Base/KelvoError.h"
#include "Platform/FileLinks.h"
#include "Platform/FileStamp.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include <tl/expected.hpp>

// Replaces a file's contents all at once: the bytes go to a temporary file beside the
// target, which is flushed and renamed over it, so readers see the old file or the new
// one, never half of it. Only a regular file is replaced or a new one created: a folder,
// FIFO, socket or device at the path (or at the end of its link) is refused and left as it
// is. A symbolic link is written through where the options allow (its target is replaced
// and the link stays); an existing file keeps its permissions.
class AtomicFile
{
public:
    AtomicFile() = delete;

    // What becomes of the permissions of a file that exists already.
    enum class ExistingMode {
        kept,
        // Kept, less any write permission of the group and others: for files whose commands
        // the user's programs run (desktop entries, slash commands), which an earlier version
        // may have made under a wide umask.
        withoutOthersWrite,
    };

    struct Options
    {
        // Applied to a file that does not exist yet before its first byte is written (0600
        // for files that hold secrets). Without it a new file is 0644 less the umask: what
        // Claude or the desktop runs is never changed by another user, whatever the umask.
        std::optional<QFileDevice::Permissions> newFileMode {};
        // Kelvo AI's own files stay in its folders; files of other programs pass
        // FileLinks::followAnywhere.
        FileLinks links = FileLinks::stayInOwnFolders;
        ExistingMode existingMode = ExistingMode::kept;
    };

    // Nothing on success, otherwise what went wrong (the target is left as it was then).
    static tl::expected<void, KelvoError> write(const QString &path, const QByteArray &bytes,
                                                const Options &options);
    // One of our files, with the default options.
    static tl::expected<void, KelvoError> write(const QString &path, const QByteArray &bytes);

    // As write(), but the file has exactly `mode` from before its first byte, also when it
    // replaces an older file with other permissions, and no access list of its own: the one
    // a folder's default access list gives a new file is taken off before the mode is
    // given, so that at no moment may anyone open it whom `mode` keeps out (files that hold
    // secrets, copies of other programs' files).
    static tl::expected<void, KelvoError> writeWithMode(const QString &path, const QByteArray &bytes,
                                                        QFileDevice::Permissions mode,
                                                        FileLinks links = FileLinks::stayInOwnFolders);

    // For files that other programs write too (links followed wherever they lead). Like
    // write(), except that:
    // - nothing is written, and the result is changedMeanwhile, when the file is no longer
    //   `asRead` (none: when something now exists where nothing was) once the new file is
    //   on disk, right before the rename: another program's save is lost only when it lands
    //   in the moment of the rename itself, or in the old file while it still has it open;
    // - the new file is created readable by its owner alone (or as the old file when that
    //   is stricter) and gets the old one's owner, group, access list (none when the old one
    //   has none, whatever the folder's default gives), mode and other extended attributes
    //   before its first byte, in that order: what the old file kept from others, the new one
    //   never shows them, at no moment. A new file stays its owner's alone. Where it cannot
    //   carry them all, where the old file has more than one name (hard links), or where the
    //   path cannot be renamed over (a file mounted on its own, as containers give one), the
    //   bytes are written into the old file itself, which keeps all of that; a reader may
    //   then catch it half written for a moment. Such a write first
    //   keeps the old text in a copy beside the file, readable by its owner alone (a disk too
    //   full for it leaves the file untouched), reserves the space it needs where the file
    //   system can (on a copy-on-write disk an overwrite takes new space all the same, and may
    //   fail part way), writes the old text back when a write fails, never cuts the file (a
    //   shorter text is followed by blanks up to the old length, which JSON reads as nothing)
    //   nor lengthens it with bytes it did not write, and it counts only when the file holds
    //   exactly the new text afterwards, still under the path: one that another program's
    //   save overtook is changedMeanwhile. The copy is removed again unless the file may hold
    //   neither text whole: then the answer names it (keptCopy);
    // - new files that an earlier write left beside files of the folder (a kill, a power cut)
    //   are removed once they are a minute old, and the folder is flushed after the rename;
    // - something other than a regular file is never replaced.
    enum class Replaced { replaced, changedMeanwhile };
    // What a replacement that failed left at the path.
    enum class Left {
        unchanged,             // the file as it was
        replacedNotFlushed,    // the new text, but the disk did not confirm it: a power cut may undo it
        damaged,               // a write into the file itself failed, and so did writing the old text back
    };
    struct Failure
    {
        KelvoError reason;
        Left left = Left::unchanged;
        // Where the old text is kept when the file was left damaged.
        std::optional<QString> keptCopy {};
    };
    struct Replacement
    {
        Replacement(Replaced replaced, std::optional<QString> keptCopy = std::nullopt)
            : replaced(replaced)
            , keptCopy(std::move(keptCopy))
        {
        }
        Replaced replaced;
        // Where the old text is kept when another program's save overtook a write into the
        // file itself, which may then hold neither text whole.
        std::optional<QString> keptCopy;
        friend bool operator==(const Replacement &replacement, Replaced value) { return replacement.replaced == value; }
    };
    // The moments of a replacement at which a test may look at the folder or let another
    // program step in.
    enum class Step {
        newFileCreated,  // the new file beside the target exists; nothing is written to it yet
        checkNext,       // the new text is ready (on disk beside the target, or about to go into
                         // the old file); whether the file is still as read is checked next
        writtenInPlace,  // in place: the new text is in the old file; whether it still holds it is checked next
        putBackNext,     // in place: writing the new text failed; the old text is written back next
    };
    using Seam = std::function<void(Step)>;
    static tl::expected<Replacement, Failure> replace(const QString &path, const QByteArray &bytes,
                                                      const std::optional<FileStamp> &asRead,
                                                      const Seam &seam = {});

    // Where a write into the file `target` itself (its links already followed) keeps its old
    // text meanwhile.
    static QString keptCopyPath(const QString &target);

    // The file that a write to `path` really replaces: symbolic links followed.
    static QString resolvedTarget(const QString &path);

    static constexpr QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;
};
