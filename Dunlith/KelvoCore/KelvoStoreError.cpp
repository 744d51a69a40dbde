/*
 * Turns an error's kind and text into the sentence a person reads: the constructor gives the base
 * class that sentence as first built, while description() builds it again in the language then in
 * use.
 */
#include "KelvoCore/KelvoStoreError.h"

#include <QCoreApplication>

KelvoStoreError::KelvoStoreError(Kind kind, const QString &text)
    : KelvoError(describe(kind, text))
    , m_kind(kind)
    , m_text(text)
{
}

QString KelvoStoreError::description() const
{
    return describe(m_kind, m_text);
}

QString KelvoStoreError::describe(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::Sqlite:
        return QCoreApplication::translate("KelvoStoreError", "Memory database error: %1").arg(text);
    case Kind::NotFound:
        return QCoreApplication::translate("KelvoStoreError", "%1 not found.").arg(text);
    case Kind::Invalid:
        return text;
    }
    return text;
}
