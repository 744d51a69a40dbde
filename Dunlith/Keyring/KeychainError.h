#pragma once

#include "Base/KelvoError.h"

// A failed write or removal in the keyring. Callers show their own text; the code is
// QtKeychain's (QKeychain::Error).
class KeychainError : public KelvoError
{
public:
    KeychainError(int code, const QString &reason);

    int code() const { return m_code; }

    void raise() const override { throw *this; }
    KeychainError *clone() const override { return new KeychainError(*this); }

private:
    int m_code;
};
