#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>

class KelvoStore;
class ToolArguments;

// The seven memory tools of the server. Each checks its arguments in a fixed order (the
// first fault ends the call, before anything is written), calls the store and answers
// with one short English text for the model. Failures are thrown as KelvoStoreError,
// whose description is then the answer. `client` labels every write.
class MemoryTools
{
public:
    // Writes one diagnostic line for the server's error stream.
    using Log = std::function<void(const QString &message)>;

    explicit MemoryTools(KelvoStore &store, Log log = {}) : m_store(store), m_log(std::move(log)) {}

    // The "tools/list" table: name, description and input schema of each tool, in order.
    static QJsonArray table();

    // Runs the named tool; an unknown name throws notFound "Tool <name>".
    QString call(const QString &name, const QJsonObject &arguments, const QString &client);

private:
    QString listProjects();
    QString setupProject(const ToolArguments &arguments, const QString &client);
    QString getContext(const ToolArguments &arguments, const QString &client);
    QString remember(const ToolArguments &arguments, const QString &client);
    QString search(const ToolArguments &arguments);
    QString updateTask(const ToolArguments &arguments, const QString &client);
    QString logSession(const ToolArguments &arguments, const QString &client);

    KelvoStore &m_store;
    Log m_log;
};
