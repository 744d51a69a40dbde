#pragma once

#include "Base/KelvoError.h"

// Why a file could not be read or replaced. The description is the reason alone ("Not a
// regular file"), for the caller to put after the file's name.
class FileError : public KelvoError
{
public:
    enum class Reason {
        // Nothing at the path (a dangling link, or a file where a folder of it should be).
        missing,
        // A folder, FIFO, socket or device: never opened.
        notRegular,
        // Larger than any real file of its kind.
        tooLarge,
        // A link that leads out of the folders it may lead to.
        linkLeavesOwnFolders,
        // The system refused (permissions, I/O); the description is its message.
        failed,
    };

    FileError(Reason reason, QString description);
    // The reason's own text; for `failed` and `missing`, the system's message for `error`.
    static FileError fromErrno(int error);
    static FileError notRegular();
    static FileError tooLarge(qint64 maxBytes);
    static FileError linkLeavesOwnFolders();

    Reason reason() const { return m_reason; }

    void raise() const override { throw *this; }
    FileError *clone() const override { return new FileError(*this); }

private:
    Reason m_reason;
};
