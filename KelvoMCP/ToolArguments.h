#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// Reads the "arguments" object of a tool call the way every tool reads it.
class ToolArguments
{
public:
    explicit ToolArguments(const QJsonObject &arguments) : m_arguments(arguments) {}

    // The value unchanged (surrounding blanks kept) when it is a string holding at least
    // one character other than white space; a missing key, another type or a blank
    // string all count as absent.
    std::optional<QString> string(const QString &key) const;
    // As string(); an absent value throws KelvoStoreError invalid "Missing argument “key”.".
    QString requireString(const QString &key) const;
    // The value when it is a string, blank or not.
    std::optional<QString> anyString(const QString &key) const;
    // The value when it is an array of strings only; anything else gives an empty list.
    QStringList stringList(const QString &key) const;
    // The value when it is a JSON number holding a whole number, held within
    // [minimum, maximum] before it becomes an integer; nothing otherwise.
    std::optional<int> wholeNumber(const QString &key, int minimum, int maximum) const;

private:
    QJsonObject m_arguments;
};
