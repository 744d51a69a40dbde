#pragma once

#include <QString>

#include <chrono>

class StdioTransport;

// The life of the kelvo-mcp process: opens the memory database, then answers request
// lines until the input ends.
class ServerProcess
{
public:
    // The database file: $KELVO_DB_PATH when it is set (even empty, which is then refused
    // when opening), otherwise the application's own database.
    static QString databasePath();

    // How long a write waits for its turn among the other writers (the application, the
    // other clients' servers) before it is answered "database is locked": an AI client that
    // gets that answer loses the memory it meant to keep, and waiting costs it nothing else.
    static constexpr std::chrono::seconds writeTurn {30};

    // Returns the exit status: 0 at end of input, 1 when the database can't be opened
    // (after one "cannot open memory at" line on the error stream).
    static int run(StdioTransport &io);
};
