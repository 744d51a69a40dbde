#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Asks the user for one folder or one audio file; none when they cancel.
struct PathChooser
{
    enum class Kind { folder, audioFile };
    using Function = std::function<std::optional<QString>(Kind kind, QWidget *parent)>;

    // The program's chooser: audio types are those the MIME database knows.
    static std::optional<QString> ask(Kind kind, QWidget *parent);
};
