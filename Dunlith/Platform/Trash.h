#pragma once

#include "Base/KelvoError.h"

#include <QString>

#include <tl/expected.hpp>

// Moves files and folders to the user's freedesktop trash, where the desktop's file
// manager can restore them.
class Trash
{
public:
    Trash() = delete;

    // Nothing on success, otherwise why the item could not be moved (it stays where it was
    // then).
    static tl::expected<void, KelvoError> move(const QString &path);
};
