#pragma once

#include "KelvoCore/KelvoStore.h"

#include <exception>

// A read of the store for a view that reports no errors: the read's result, or its empty
// value without a store or when the read throws.
template <typename Store, typename Read>
auto readOrEmpty(Store *store, Read read) -> decltype(read(*store))
{
    if (!store)
        return {};
    try {
        return read(*store);
    } catch (const std::exception &) {
        return {};
    }
}
