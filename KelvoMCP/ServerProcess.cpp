#include "ServerProcess.h"

#include "KelvoCore/KelvoStore.h"
#include "McpServer.h"
#include "StdioTransport.h"

#include <memory>

// Every text of the server, its own and the store's, is English: the process never loads
// a translation, so each lookup gives the English source text.

QString ServerProcess::databasePath()
{
    if (qEnvironmentVariableIsSet("KELVO_DB_PATH"))
        return qEnvironmentVariable("KELVO_DB_PATH");
    return KelvoStore::defaultPath();
}

int ServerProcess::run(StdioTransport &io)
{
    const QString path = databasePath();
    std::unique_ptr<KelvoStore> store;
    try {
        // The store makes a relative path absolute and never reads it as an SQLite URI.
        store = std::make_unique<KelvoStore>(path, KelvoStore::systemClock(), KelvoStore::LockWaits {.turn = writeTurn});
    } catch (const KelvoStoreError &error) {
        io.log(QStringLiteral("cannot open memory at ") + path + QStringLiteral(": ") + error.description());
        return 1;
    }
    McpServer server(*store, [&io](const QString &message) { io.log(message); });
    io.log(QStringLiteral("ready (memory: ") + store->path() + QLatin1Char(')'));
    while (std::optional<QByteArray> line = io.readLine()) {
        if (std::optional<QJsonObject> answer = server.answerLine(*line))
            io.send(*answer);
    }
    return 0;
}
