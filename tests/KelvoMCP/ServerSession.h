#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Drives the built kelvo-mcp program over its standard input and output, as a client does.

// The environment of the test with KELVO_DB_PATH set to `databasePath`.
QProcessEnvironment serverEnvironment(const QString &databasePath);

struct ServerRun
{
    QList<QByteArray> lines; // standard output, split at line feeds
    QByteArray errors;       // standard error as written
    int exitCode = -1;
};

// Starts kelvo-mcp, writes `input`, closes its input and waits for it to end.
ServerRun runServer(const QByteArray &input, const QProcessEnvironment &environment,
                    const QString &workingDirectory = {});

struct ToolAnswer
{
    QString text;
    bool isError = false;
};

// One running kelvo-mcp for a conversation of several requests.
class ServerSession
{
public:
    explicit ServerSession(const QString &databasePath);
    ~ServerSession();
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    // Sends a request with a fresh integer id and returns the answer's "result" (or the
    // whole envelope when it holds an error); fails the test when no line comes back.
    QJsonObject request(const QString &method, const QJsonObject &params = {});
    QJsonObject initialize(const QString &clientName);
    ToolAnswer call(const QString &tool, const QJsonObject &arguments = {});

private:
    QByteArray readLine();

    QProcess m_process;
    int m_nextId = 1;
};

// The kelvo-mcp program of this build.
QString serverProgram();
