#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The server's three streams: request lines in, one compact JSON object per line out,
// diagnostics on the error stream. Each answer and each log line goes out in one write,
// so nothing of two messages is ever interleaved.
class StdioTransport
{
public:
    StdioTransport(int inputFd, int outputFd, int errorFd);

    // The next line without its line feed (and a carriage return before it); a last line
    // without a line feed counts. Nothing at end of input.
    std::optional<QByteArray> readLine();
    // Writes the object as compact JSON and a line feed.
    void send(const QJsonObject &message);
    // Writes "[kelvo-mcp] ", the message and a line feed.
    void log(const QString &message);

private:
    int m_input;
    int m_output;
    int m_error;
    QByteArray m_buffer;
    qsizetype m_start = 0;
    bool m_atEnd = false;
};
