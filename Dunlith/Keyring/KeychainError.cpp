/*
 * Hands the reason to KelvoError and keeps the job's numeric code.
 */
#include "Keyring/KeychainError.h"

KeychainError::KeychainError(int code, const QString &reason)
    : KelvoError(reason)
    , m_code(code)
{
}
