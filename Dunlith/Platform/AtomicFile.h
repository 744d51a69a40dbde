#pragma once

#include "Base/KelvoError.h"
#include "Platform/FileLinks.h"
#include "Platform/FileStamp.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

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

    struct Options
    {
        // Applied to a file that does not exist yet before its first byte is written (0600
        // for files that hold secrets).
        std::optional<QFileDevice::Permissions> newFileMode {};
        // Kelvo AI's own files stay in its folders; files of other programs pass
        // FileLinks::followAnywhere.
        FileLinks links = FileLinks::stayInOwnFolders;
    };

    // Nothing on success, otherwise what went wrong (the target is left as it was then).
    static tl::expected<void, KelvoError> write(const QString &path, const QByteArray &bytes,
                                                const Options &options);
    // One of our files, with the default options.
    static tl::expected<void, KelvoError> write(const QString &path, const QByteArray &bytes);

    // As write() of one of our files, but the file has exactly `mode` from before its
    // first byte, also when it replaces an older file with other permissions (files that
    // hold secrets).
    static tl::expected<void, KelvoError> writeWithMode(const QString &path, const QByteArray &bytes,
                                                        QFileDevice::Permissions mode);

    // For files that other programs write too (links followed wherever they lead). Like
    // write(), except that:
    // - nothing is written, and the result is changedMeanwhile, when the file is no longer
    //   `asRead` (none: when something now exists where nothing was) once the new file is
    //   on disk, right before the rename: another program's save is lost only when it lands
    //   in the moment of the rename itself, or in the old file while it still has it open;
    // - the new file is created readable by its owner alone (or as the old file when that
    //   is stricter) and gets the old one's owner, group, mode and extended attributes (ACLs
    //   among them) before its first byte: what the old file kept from others, the new one
    //   never shows them. A new file stays its owner's alone. Where it cannot carry them
    //   all, or where the old file has more than one name (hard links), the bytes are written
    //   into the old file itself, which keeps all of that; a reader may then catch it half
    //   written for a moment. Such a write never lengthens the file with bytes it did not
    //   write, and it counts only when the file holds exactly the new text afterwards, still
    //   under the path: one that another program's save overtook is changedMeanwhile;
    // - new files that an earlier write left beside files of the folder (a kill, a power cut)
    //   are removed once they are a minute old, and the folder is flushed after the rename;
    // - something other than a regular file is never replaced.
    enum class Replaced { replaced, changedMeanwhile };
    // The moments of a replacement at which a test may look at the folder or let another
    // program step in.
    enum class Step {
        newFileCreated,  // the new file beside the target exists; nothing is written to it yet
        checkNext,       // the new text is ready (on disk beside the target, or about to go into
                         // the old file); whether the file is still as read is checked next
        writtenInPlace,  // in place: the new text is in the old file; what was longer there is cut next
    };
    using Seam = std::function<void(Step)>;
    static tl::expected<Replaced, KelvoError> replace(const QString &path, const QByteArray &bytes,
                                                      const std::optional<FileStamp> &asRead,
                                                      const Seam &seam = {});

    // The file that a write to `path` really replaces: symbolic links followed.
    static QString resolvedTarget(const QString &path);

    static constexpr QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;
};
