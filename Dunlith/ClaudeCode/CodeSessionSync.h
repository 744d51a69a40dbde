#pragma once

#include "Platform/FileStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One merge of Claude Desktop's Code conversation index files between data folders.
// Each data folder keeps them in claude-code-sessions/<a>/<b>/ as "local_<id>.json"
// files, with "deleted_<id>…" markers for deleted conversations. The newest copy of
// every index file is copied (contents and modification time) into each folder whose
// instance is not running, unless a marker in any folder names its conversation.
// Claude Desktop writes these files itself: a copy replaces a file only while it is still
// the version the merge looked at (or, where there was none, while there is still none);
// a file changed meanwhile is left for the next merge, which sees the change.
// Nothing is ever deleted. File system only: runs on a worker thread.
class CodeSessionSync
{
public:
    CodeSessionSync() = delete;

    struct Store
    {
        // The data folder's claude-code-sessions folder.
        QString root;
        // A Claude Desktop instance uses (or is starting on) that data folder.
        bool running = false;

        friend bool operator==(const Store &, const Store &) = default;
    };

    // Merges the stores; returns how many files were copied.
    static int sync(const QList<Store> &stores);

    // One index file to bring into a store, as the merge decided it.
    struct Copy
    {
        QString name;
        QString source;
        QString target;
        // The target's version when it was found older than the source; none: no file.
        std::optional<FileStamp> targetAsSeen;
        // The source's modification time, which the copy takes.
        QDateTime modified;
    };
    // The copies a merge makes now, from looking at the stores only.
    static QList<Copy> plan(const QList<Store> &stores);
    enum class Outcome { copied, changedMeanwhile, notCopied };
    // Makes one copy: reads the source, and replaces the target only while it is still as
    // seen. notCopied: the source is no valid index entry, or the write failed (logged).
    static Outcome copy(const Copy &planned);

    // The folder that holds a store's live index files: of the folders two levels below
    // the root, the one whose own or direct children's modification time is latest
    // (the first in name order on a tie). Nothing when there is no such folder.
    static std::optional<QString> home(const QString &root);

    // "local_<X>.json" and "deleted_<X>" both give X.
    static QString sessionID(const QString &fileName);
    // Whether the bytes are an index entry that may be copied under this file name: a
    // JSON object whose "sessionId" is the name without ".json" and whose "cliSessionId"
    // is a text.
    static bool isSessionEntry(const QByteArray &bytes, const QString &fileName);
};
