#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

// The two prompts the clients offer as commands: "setup" creates a project's memory from
// the code in the current folder, "set" attaches a conversation to a remembered project.
// Their texts are instructions for the model, which then calls the memory tools.
class ServerPrompts
{
public:
    // The "prompts/list" table: name, description and the one optional argument of each.
    static QJsonArray table();
    // The arguments of "prompts/get": an object of strings only. Any other shape, also a
    // single value that is not a string, counts as no arguments at all.
    static QHash<QString, QString> arguments(const QJsonValue &value);
    // The prompt's text; throws KelvoStoreError notFound "Prompt <name>" for another name.
    static QString text(const QString &name, const QHash<QString, QString> &arguments);
};
