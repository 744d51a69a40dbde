#pragma once

#include <QString>

#include <optional>

class QWidget;

// The desktop's dialog for choosing one folder or one file, modal over `parent`. Every
// chooser of the program opens in the folder chosen last in this run (a chosen file's
// folder), else in the folder the caller suggests, else in the home folder; never in the
// program's working folder. A suggested folder that does not exist yet opens at its nearest
// existing parent.
class FileChooser
{
public:
    FileChooser() = delete;

    enum class Kind { folder, file };

    struct Request
    {
        Kind kind = Kind::folder;
        QString title {};
        // The accept button's text; empty: the dialog's own.
        QString acceptLabel {};
        // For files: the name filter, such as "Audio (*.mp3 *.wav)"; empty: every file.
        QString nameFilter {};
        // Where the first chooser of the run opens; empty: the home folder.
        QString suggestedFolder {};
    };

    // The chosen path; none when the user cancels.
    static std::optional<QString> ask(const Request &request, QWidget *parent);

    // The folder a chooser opens in now, for `suggestedFolder`.
    static QString startFolder(const QString &suggestedFolder);
};
