#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One entry of the command palette. The matcher searches the title and then the keywords;
// the subtitle, group and symbol are only shown. Built afresh each time the palette
// recomputes its results.
struct PaletteCommand
{
    // Unique within one list: a prefix and the id of what the command acts on.
    QString id {};
    QString title {};
    std::optional<QString> subtitle {};
    QString systemImage {};
    QString group {};
    QStringList keywords {};
    // Runs on the main thread.
    std::function<void()> run {};
};
