#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

struct MotionBrief;

// Where motion videos are built, and the terminal script that hands a build to an
// interactive Claude Code session. Stateless; only launch() touches the disk.
class MotionWorkspace
{
public:
    MotionWorkspace() = delete;

    // The videos folder's "Kelvo AI"; not created here.
    static QString root();
    // root/<project or "Videos">/<date> <kind>: a path only, nothing is created.
    static QString folder(const std::optional<QString> &project, const QString &kind, const QDateTime &date);
    // The folders Claude Code may read for a brief: the project's root, the assets folder,
    // the music file's folder and the folders of assets outside the root.
    static QStringList readable(const std::optional<QString> &root, const MotionBrief &brief);
    // Creates the folder and writes start-claude.command into it (mode 0700), which exports
    // the account and the speech keys and starts Claude Code on the prompt. Returns the
    // script's path. Throws ClaudeCodeCLIError notInstalled, or KelvoError.
    static QString launch(const QString &prompt, const QString &folder, const QStringList &readableDirectories,
                          const std::optional<QString> &configDirectory, const QString &keysFile);
    // The text cut at a word boundary to at most `limit` user-perceived characters, with
    // trailing spaces, dashes and punctuation removed.
    static QString shortened(const QString &text, qsizetype limit);

    static constexpr const char *scriptName = "start-claude.command";
    // Linux refuses a single program argument longer than this (the ending zero included).
    static constexpr qsizetype argumentLimit = 131072;
};
