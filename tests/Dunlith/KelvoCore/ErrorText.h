#pragma once

#include "KelvoCore/KelvoStoreError.h"

#include <QString>

#include <functional>

// What the user would be shown for the store error that `action` throws, or "<no error>".
inline QString errorText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const KelvoStoreError &error) {
        return error.description();
    }
    return QStringLiteral("<no error>");
}
