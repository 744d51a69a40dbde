#pragma once

// Where a symbolic link in place of a file may lead before the file is read or replaced.
enum class FileLinks {
    // Wherever it points: the files of other programs, whose users link them as they like.
    followAnywhere,
    // Only to a file inside Kelvo AI's own folders or the folder that holds the path: a file
    // of ours never reads or replaces a file elsewhere through a link.
    stayInOwnFolders,
};
