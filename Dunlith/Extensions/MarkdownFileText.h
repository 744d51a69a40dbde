#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Plain-text helpers for the Markdown files of skills, commands and agents.
class MarkdownFileText
{
public:
    MarkdownFileText() = delete;

    // Larger than any real skill, command or agent file.
    static constexpr qint64 largest = 4LL << 20;
    // The whole file as UTF-8; none when it is missing, unreadable, not a regular file,
    // larger than `largest` or not valid UTF-8.
    static std::optional<QString> readUtf8(const QString &path);
    // Lines split at every kind of line break (LF, CR, CR LF, VT, FF, NEL, LS, PS).
    static QStringList lines(const QString &text);
    static bool isLineBreak(QChar c);
};
