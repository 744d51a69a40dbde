#pragma once

#include "Base/KelvoError.h"

// The accounts file or its folder could not be read, decoded or written.
class ProfileStoreError : public KelvoError
{
public:
    using KelvoError::KelvoError;
    void raise() const override { throw *this; }
    ProfileStoreError *clone() const override { return new ProfileStoreError(*this); }
};
