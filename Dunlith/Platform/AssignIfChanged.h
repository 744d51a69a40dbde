#pragma once

// Assigns `value` to `field` and tells whether it changed: the models emit their change
// signals only when this returns true.
template <typename T>
bool assignIfChanged(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
