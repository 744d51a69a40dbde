/*
 * Starts the built server program and talks to it over its standard streams in one of two ways.
 * runServer() feeds it a whole input at once and collects what it wrote until it ended. A
 * ServerSession keeps one process alive: initialize() and call() go through request(), which
 * writes one line of JSON and takes one line back from readLine(). A server that does not start or
 * answer is recorded as a test failure.
 */
#include "ServerSession.h"

#include "Common/TestPaths.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

QString serverProgram()
{
    return KelvoTest::programsDir() + QStringLiteral("/kelvo-mcp");
}

QProcessEnvironment serverEnvironment(const QString &databasePath)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVO_DB_PATH"), databasePath);
    return environment;
}

ServerRun runServer(const QByteArray &input, const QProcessEnvironment &environment,
                    const QString &workingDirectory)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(serverProgram(), {});
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "kelvo-mcp did not start: " << process.errorString().toStdString();
        return {};
    }
    process.write(input);
    // The input may still be queued in QProcess here. The channel closes once it is written, and
    // waitForFinished() does that writing.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        ADD_FAILURE() << "kelvo-mcp did not end at the end of its input";
    ServerRun run;
    QByteArray output = process.readAllStandardOutput();
    // Two lines that each end in a line feed would otherwise split into three parts, the last one
    // empty.
    if (output.endsWith('\n'))
        output.chop(1);
    if (!output.isEmpty())
        run.lines = output.split('\n');
    run.errors = process.readAllStandardError();
    // A crash gives -1, so it cannot pass for an exit code of 0.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

ServerSession::ServerSession(const QString &databasePath)
{
    m_process.setProcessEnvironment(serverEnvironment(databasePath));
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.start(serverProgram(), {});
    if (!m_process.waitForStarted())
        ADD_FAILURE() << "kelvo-mcp did not start: " << m_process.errorString().toStdString();
}

ServerSession::~ServerSession()
{
    // The end of its input tells the server to quit; it is killed only if it still runs after 30
    // seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(30000))
        m_process.kill();
}

QByteArray ServerSession::readLine()
{
    while (!m_process.canReadLine()) {
        // The limit applies to each wait for more bytes, so an answer arriving in pieces may take
        // longer in all.
        if (!m_process.waitForReadyRead(30000)) {
            ADD_FAILURE() << "kelvo-mcp gave no answer; its log: "
                          << m_process.readAllStandardError().toStdString();
            return {};
        }
    }
    QByteArray line = m_process.readLine();
    line.chop(1);
    return line;
}

QJsonObject ServerSession::request(const QString &method, const QJsonObject &params)
{
    const int id = m_nextId++;
    const QJsonObject request {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
    m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const QJsonObject answer = QJsonDocument::fromJson(readLine()).object();
    EXPECT_EQ(answer.value("id"), QJsonValue(id));
    return answer.contains("result") ? answer.value("result").toObject() : answer;
}

QJsonObject ServerSession::initialize(const QString &clientName)
{
    return request("initialize", {{"protocolVersion", "2025-06-18"},
                                  {"capabilities", QJsonObject()},
                                  {"clientInfo", QJsonObject {{"name", clientName}, {"version", "1.0"}}}});
}

ToolAnswer ServerSession::call(const QString &tool, const QJsonObject &arguments)
{
    const QJsonObject result = request("tools/call", {{"name", tool}, {"arguments", arguments}});
    const QJsonArray content = result.value("content").toArray();
    // A protocol error comes back from request() as the whole envelope, which has no content
    // array, and fails these checks. A tool's own refusal is a result with isError true and passes
    // them.
    EXPECT_EQ(content.size(), 1);
    EXPECT_EQ(content.first()["type"], QJsonValue("text"));
    EXPECT_TRUE(result.value("isError").isBool());
    return {content.first()["text"].toString(), result.value("isError").toBool()};
}
