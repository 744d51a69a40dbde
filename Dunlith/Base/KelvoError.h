#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// An error that carries the text shown to the user. Derived from QException so that it
// crosses a QFuture with its type intact: a subclass overrides raise() and clone().
class KelvoError : public QException
{
public:
    explicit KelvoError(QString description);

    QString description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    void raise() const override { throw *this; }
    KelvoError *clone() const override { return new KelvoError(*this); }

private:
    QString m_description;
    QByteArray m_what;
};
