// kelvo-mcp timings: a whole client round trip through a new process (spawn, initialize,
// one request, end of input), and a kelvo_get_context call inside one running server, on
// an empty database and on one of 10,000 memories. See README.md beside this file.
#include "KelvoCore/KelvoStore.h"
#include "McpServer.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Times the server in two ways: from outside, where roundTrip has exchange start a process, send
// it all its input and read until it ends, and from inside, where GetContextCall10k calls one
// McpServer directly. Both work on databases that are built on first use in one shared temporary
// folder and then kept for later repetitions. The cat baseline takes the same path through
// exchange, so its time can be set against the server's. The variable declared here hands this
// process's environment, with the database path in it, to the child.
extern char **environ;

namespace {

constexpr int memoryCount = 10'000;

// Two messages, one per line. The second has no id, which makes it a notification that gets no
// answer.
const QByteArray initialize =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25",)"
    R"("capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})" "\n"
    R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n";
const QByteArray listTools = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})" "\n";
const QByteArray getContext =
    R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"kelvo_get_context",)"
    R"("arguments":{"project":"bench"}}})" "\n";

// Created on first use and removed when the program exits, so both database files last for the
// whole run.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Empty of memories only: it has the project "bench". The store is local to the lambda, so it is
// destroyed before any server opens the file.
QString emptyDatabase()
{
    static const QString path = [] {
        const QString file = folder().path() + QStringLiteral("/empty.sqlite");
        KelvoStore store(file);
        store.setupProject(QStringLiteral("bench"), std::nullopt, QString());
        return file;
    }();
    return path;
}

// One project of 10,000 memories of every kind and grade, with short Markdown bodies.
QString fullDatabase()
{
    static const QString path = [] {
        const QString file = folder().path() + QStringLiteral("/full.sqlite");
        KelvoStore store(file);
        const QString projectId =
            store.setupProject(QStringLiteral("bench"), QStringLiteral("/srv/bench"), QStringLiteral("A benchmark."))
                .project.id;
        std::mt19937 random(11);
        const auto kinds = allCases<NodeKind>();
        const auto grades = allCases<Reliability>();
        const auto statuses = allCases<TaskStatus>();
        // One transaction around all 10,000 memories spares the setup a commit for each.
        store.transaction([&] {
            for (int i = 0; i < memoryCount; ++i) {
                // Only tasks get a status; the other kinds pass none.
                const NodeKind kind = kinds[random() % kinds.size()];
                const std::optional<TaskStatus> status =
                    kind == NodeKind::Task ? std::optional(statuses[random() % statuses.size()]) : std::nullopt;
                store.remember(std::nullopt, projectId, kind,
                               QStringLiteral("Memory %1 about module %2").arg(i).arg(random() % 200),
                               QStringLiteral("Line one of memory %1.\nSee `src/file%2.cpp` for details.")
                                   .arg(i).arg(random() % 500),
                               grades[random() % grades.size()], status, QStringLiteral("bench"));
            }
        });
        return file;
    }();
    return path;
}

// Runs `program` (kelvo-mcp on `database`) with `input`, reading its whole output until it ends.
QByteArray exchange(const char *programPath, const QString &database, const QByteArray &input)
{
    // The child finds its database through this variable, which replaces the value of the call
    // before. It is set before the spawn because the child gets a copy of the environment as it is
    // then.
    setenv("KELVO_DB_PATH", database.toLocal8Bit().constData(), 1);
    int toServer[2];
    int fromServer[2];
    if (pipe(toServer) != 0 || pipe(fromServer) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toServer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromServer[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child must not keep the parent's ends of the pipes. If it held the write end of its own
    // input, it would never see that input end.
    posix_spawn_file_actions_addclose(&actions, toServer[1]);
    posix_spawn_file_actions_addclose(&actions, fromServer[0]);
    QByteArray program(programPath);
    // The argument list needs writable strings and a null at its end, hence the copy in `program`.
    char *arguments[] = {program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends. With its own copy of the output's write end still
    // open, the read loop below would wait forever.
    close(toServer[0]);
    close(fromServer[1]);
    // The input is a few hundred bytes: it fits the pipe, so writing it all first is safe.
    if (write(toServer[1], input.constData(), size_t(input.size())) != input.size())
        std::abort();
    // Closing the pipe is what tells the server, or cat, that no more requests follow.
    close(toServer[1]);
    QByteArray output;
    char buffer[65536];
    // A count of 0 means that every write end is closed, normally because the child has exited. A
    // read interrupted by a signal is tried again.
    for (ssize_t count; (count = read(fromServer[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            std::abort();
        output.append(buffer, count);
    }
    close(fromServer[0]);
    int status = 0;
    // Collects the ended child, so that the 50 repetitions leave no zombies and the measured time
    // includes its exit.
    waitpid(pid, &status, 0);
    return output;
}

// The database is an argument, so it is already filled when the timed loop begins. The line count
// is the check on the exchange: a server that fails to start gives 0 lines instead of 2, and the
// benchmark stops with an error.
void roundTrip(benchmark::State &state, const char *program, const QString &database, const QByteArray &request)
{
    const QByteArray input = initialize + request;
    // kelvo-mcp answers the two requests; cat echoes the three lines.
    const qsizetype lines = QByteArray(program) == KELVO_MCP_PROGRAM ? 2 : 3;
    for (auto _ : state) {
        const QByteArray output = exchange(program, database, input);
        if (output.count('\n') != lines) {
            state.SkipWithError("the program did not answer as expected");
            return;
        }
        benchmark::DoNotOptimize(output);
    }
}

// What starting any process costs on this machine right now: cat echoes its input.
void SpawnCatBaseline(benchmark::State &state)
{
    roundTrip(state, "/bin/cat", emptyDatabase(), listTools);
}

void SpawnInitializeListToolsExit(benchmark::State &state)
{
    roundTrip(state, KELVO_MCP_PROGRAM, emptyDatabase(), listTools);
}

// The request sets no max_tokens, unlike the calls in GetContextCall10k.
void SpawnInitializeGetContextExit10k(benchmark::State &state)
{
    roundTrip(state, KELVO_MCP_PROGRAM, fullDatabase(), getContext);
}

void GetContextCall10k(benchmark::State &state)
{
    KelvoStore store(fullDatabase());
    McpServer server(store);
    const QJsonObject request = QJsonDocument::fromJson(getContext).object();
    const int budget = int(state.range(0));
    // value() returns copies, so the changed arguments have to be put back level by level, from
    // the inside out, before the call carries the new budget.
    QJsonObject params = request.value(QStringLiteral("params")).toObject();
    QJsonObject arguments = params.value(QStringLiteral("arguments")).toObject();
    arguments.insert(QStringLiteral("max_tokens"), budget);
    params.insert(QStringLiteral("arguments"), arguments);
    QJsonObject call = request;
    call.insert(QStringLiteral("params"), params);
    // Only handle() is timed: no process, no pipe, and no parsing of the request text.
    for (auto _ : state) {
        const std::optional<QJsonObject> answer = server.handle(call);
        benchmark::DoNotOptimize(answer);
    }
}

} // namespace

// Single runs repeated, so that the median is the median of whole round trips.
BENCHMARK(SpawnCatBaseline)->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
// Wall time is reported because the work happens in the child, which this process's own CPU time
// leaves out.
BENCHMARK(SpawnInitializeListToolsExit)->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpawnInitializeGetContextExit10k)->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
// The two arguments are token budgets. The call runs in this process, so the library may choose
// the number of iterations.
BENCHMARK(GetContextCall10k)->Arg(4000)->Arg(32000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
