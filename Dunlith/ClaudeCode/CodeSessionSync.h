#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One merge of Claude Desktop's Code conversation index files between data folders.
// Each data folder keeps them in claude-code-sessions/<a>/<b>/ as "local_<id>.json"
// files, with "deleted_<id>…" markers for deleted conversations. The newest copy of
// every index file is copied (contents and modification time) into each folder whose
// instance is not running, unless a marker in any folder names its conversation.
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
