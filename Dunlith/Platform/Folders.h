#pragma once

#include "Base/KelvoError.h"

#include <QString>

#include <tl/expected.hpp>

// The one way the project creates folders.
class Folders
{
public:
    Folders() = delete;

    // Creates the folder and any missing parents. Nothing on success (also when it exists
    // already), otherwise "Couldn't create the folder “<path>”: <reason>".
    static tl::expected<void, KelvoError> create(const QString &path);
};
