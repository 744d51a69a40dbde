#pragma once

#include "KelvoCore/KelvoStoreError.h"

#include <QString>

#include <functional>

// What the user would be shown for the store error that `action` throws, or "<no error>".
inline QString shownError(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        return ::errorText(error);
    }
    return QStringLiteral("<no error>");
}
