#pragma once

#include "Base/KelvoError.h"

#include <QString>

// The one error of the memory store: a database failure with SQLite's message, a record
// that was looked for and is missing, or an invalid argument with a complete message of
// its own. Other components throw the invalid case with their own messages too.
class KelvoStoreError : public KelvoError
{
public:
    enum class Kind { Sqlite, NotFound, Invalid };

    static KelvoStoreError sqlite(const QString &message) { return {Kind::Sqlite, message}; }
    // A database failure because another connection holds a lock the operation needed
    // (SQLITE_BUSY or SQLITE_LOCKED) even after the wait: trying again later may succeed.
    static KelvoStoreError locked(const QString &message)
    {
        KelvoStoreError error {Kind::Sqlite, message};
        error.m_locked = true;
        return error;
    }
    // `subject` is already phrased, e.g. Project “shop”; the description appends " not found.".
    static KelvoStoreError notFound(const QString &subject) { return {Kind::NotFound, subject}; }
    static KelvoStoreError invalid(const QString &message) { return {Kind::Invalid, message}; }

    Kind kind() const { return m_kind; }
    // The carried text: SQLite's message, the subject, or the message.
    const QString &text() const { return m_text; }
    bool isLocked() const { return m_locked; }
    // What the user is shown, in the interface language of the moment it is asked.
    QString description() const override;

    void raise() const override { throw *this; }
    KelvoStoreError *clone() const override { return new KelvoStoreError(*this); }

    bool operator==(const KelvoStoreError &other) const
    {
        return m_kind == other.m_kind && m_text == other.m_text;
    }

private:
    KelvoStoreError(Kind kind, const QString &text);

    static QString describe(Kind kind, const QString &text);

    Kind m_kind;
    QString m_text;
    bool m_locked = false;
};
