#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Asks the user for one folder; none when the user cancels.
using FolderChooser = std::function<std::optional<QString>(QWidget *parent)>;

// The program's folder chooser, its accept button reading "Choose".
std::optional<QString> chooseFolderWithDialog(QWidget *parent);
