/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stay in the global
 * namespace of Qt's types. Date-times print in UTC, whatever zone they hold.
 */
#pragma once

// Readable Qt values in test failure messages.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &value, std::ostream *out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QStringList &value, std::ostream *out)
{
    *out << '[' << value.join(QStringLiteral(", ")).toStdString() << ']';
}

inline void PrintTo(const QDateTime &value, std::ostream *out)
{
    *out << value.toUTC().toString(Qt::ISODateWithMs).toStdString();
}
