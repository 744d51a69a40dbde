#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

#include <exception>

// The root of every error the project throws: it carries the text shown to the user.
// Derived from QException so that it crosses a QFuture with its type intact: a subclass
// overrides raise() and clone().
class KelvoError : public QException
{
public:
    explicit KelvoError(QString description);

    // What the user is shown. A subclass may compose it when asked, so that it follows the
    // interface language of that moment.
    virtual QString description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    void raise() const override { throw *this; }
    KelvoError *clone() const override { return new KelvoError(*this); }

private:
    QString m_description;
    QByteArray m_what;
};

// The text to show for any caught exception: a KelvoError's description, else what the
// exception says of itself (an empty text for a failure that is no std::exception).
QString errorText(const std::exception &error);
QString errorText(const std::exception_ptr &failure);
