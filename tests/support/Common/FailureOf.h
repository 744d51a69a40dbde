#pragma once

#include "Base/KelvoError.h"

#include <QString>

#include <optional>

namespace KelvoTest {

// The description of the error `action` threw; none when it succeeded.
template <typename Action>
std::optional<QString> failureOf(Action action)
{
    try {
        action();
    } catch (const KelvoError &error) {
        return error.description();
    }
    return std::nullopt;
}

} // namespace KelvoTest
