#include "KelvoCore/KelvoStoreError.h"

#include <QCoreApplication>

KelvoStoreError::KelvoStoreError(Kind kind, const QString &text)
    : m_kind(kind)
    , m_text(text)
    , m_what(description().toUtf8())
{
}

QString KelvoStoreError::description() const
{
    switch (m_kind) {
    case Kind::Sqlite:
        return QCoreApplication::translate("KelvoStoreError", "Memory database error: %1").arg(m_text);
    case Kind::NotFound:
        return QCoreApplication::translate("KelvoStoreError", "%1 not found.").arg(m_text);
    case Kind::Invalid:
        return m_text;
    }
    return m_text;
}
