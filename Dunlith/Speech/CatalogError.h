#pragma once

#include "Base/KelvoError.h"

// A failure of the voice catalogue for one provider, named by its title.
class CatalogError : public KelvoError
{
public:
    enum class Kind { missingKey, http };

    static CatalogError missingKey(const QString &providerTitle);
    // The provider answered with a status other than 200 (0: no HTTP answer).
    static CatalogError http(const QString &providerTitle, int status);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }

    void raise() const override { throw *this; }
    CatalogError *clone() const override { return new CatalogError(*this); }

private:
    CatalogError(Kind kind, int status, QString description);

    Kind m_kind;
    int m_status;
};
