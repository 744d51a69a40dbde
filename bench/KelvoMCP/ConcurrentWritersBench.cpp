// Many AI clients writing into one memory at once: `writers` kelvo-mcp processes, each sending
// `writes` kelvo_remember calls as fast as it answers them, optionally beside `burners` busy
// processes that load the machine. Counted: the writes saved, those answered "database is
// locked", other failures, and the longest a client waited for one answer. See README.md.
#include "KelvoCore/KelvoStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Runs several server processes against one database file and sorts their answers into counts.
// clientInput builds a client's whole session as text, concurrentWriters hands it to the process
// in one go and closes its input, and the event loop then passes whatever comes back, line by
// line, to Client::take until the last process has ended. The processes meet only in the database
// whose path is set in their environment. The clients' counts are added up after the timer is
// paused.
QByteArray line(const QJsonObject &message)
{
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

// The ids matter to Client::take: 0 is the handshake, 1 to `writes` are the saves. With 300 writes
// the text has 301 lines. Writer and number together make each title in a run different.
QByteArray clientInput(int writer, int writes)
{
    QByteArray input = line({{"jsonrpc", "2.0"},
                             {"id", 0},
                             {"method", "initialize"},
                             {"params", QJsonObject {{"protocolVersion", "2025-06-18"},
                                                     {"capabilities", QJsonObject()},
                                                     {"clientInfo", QJsonObject {{"name", "bench"}, {"version", "1"}}}}}});
    for (int i = 1; i <= writes; ++i) {
        const QJsonObject arguments {{"project", "Shop"},
                                     {"kind", "decision"},
                                     {"title", QStringLiteral("writer %1, memory %2").arg(writer).arg(i)},
                                     {"body", QStringLiteral("Why memory %1 was kept.").arg(i)}};
        input += line({{"jsonrpc", "2.0"},
                       {"id", i},
                       {"method", "tools/call"},
                       {"params", QJsonObject {{"name", "kelvo_remember"}, {"arguments", arguments}}}});
    }
    return input;
}

// One client: its process, what it has not parsed yet, and when its last answer came.
struct Client
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QByteArray pending;
    QElapsedTimer sinceAnswer;
    qint64 longestWaitMs = 0;
    int saved = 0;
    int locked = 0;
    int failed = 0;

    // Puts each answer to a save into exactly one of the three counts, so 16 clients of 300 writes
    // add up to 4,800 when every call is answered. A line without an id reads as 0 and is skipped
    // like the handshake.
    void take(const QByteArray &answerLine)
    {
        const QJsonObject answer = QJsonDocument::fromJson(answerLine).object();
        if (answer.value("id").toInt() < 1)
            return;
        // restart() returns the time since the previous answer and starts the next wait. The
        // handshake does not get this far, so the first wait includes it.
        longestWaitMs = std::max(longestWaitMs, sinceAnswer.restart());
        const QJsonObject result = answer.value("result").toObject();
        const QString text = result.value("content").toArray().first()["text"].toString();
        if (!result.value("isError").toBool() && text.startsWith("Saved"))
            ++saved;
        else if (text.contains("locked"))
            ++locked;
        else
            ++failed;
    }
};

void concurrentWriters(benchmark::State &state)
{
    const int writers = int(state.range(0));
    const int writes = int(state.range(1));
    const int burners = int(state.range(2));
    std::vector<std::unique_ptr<QProcess>> load;
    // The busy loops start once, outside the timed part, and run until they are killed below.
    for (int i = 0; i < burners; ++i) {
        load.push_back(std::make_unique<QProcess>());
        load.back()->start("sh", {"-c", "while :; do :; done"});
        load.back()->waitForStarted();
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString database = folder.path() + "/kelvo.sqlite";
        // The temporary store creates the project the calls name, and is gone again before the
        // first client starts.
        KelvoStore(database).setupProject("Shop", std::nullopt, {});
        // The handlers below keep references to the elements, so this vector must not grow or
        // shrink while they are connected.
        std::vector<Client> clients(writers);
        QEventLoop loop;
        int running = writers;
        state.ResumeTiming();
        for (int w = 0; w < writers; ++w) {
            Client &client = clients[w];
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("KELVO_DB_PATH", database);
            client.process->setProcessEnvironment(environment);
            // A read may end in the middle of a line: whole lines are taken and the rest stays in
            // `pending` for the next read. With `loop` as context, the connection ends before the
            // clients are destroyed.
            QObject::connect(client.process.get(), &QProcess::readyReadStandardOutput, &loop, [&client] {
                client.pending += client.process->readAllStandardOutput();
                for (qsizetype end; (end = client.pending.indexOf('\n')) >= 0; client.pending.remove(0, end + 1))
                    client.take(client.pending.left(end));
            });
            QObject::connect(client.process.get(), &QProcess::finished, &loop, [&running, &loop] {
                if (--running == 0)
                    loop.quit();
            });
            client.process->start(QStringLiteral(KELVO_MCP_PROGRAM), {});
            client.process->waitForStarted();
            client.sinceAnswer.start();
            client.process->write(clientInput(w, writes));
            // The channel closes once everything written has been sent; the server then sees the
            // end of its input.
            client.process->closeWriteChannel();
        }
        loop.exec();
        state.PauseTiming();
        int saved = 0, locked = 0, failed = 0;
        qint64 longestWaitMs = 0;
        for (const Client &client : clients) {
            saved += client.saved;
            locked += client.locked;
            failed += client.failed;
            longestWaitMs = std::max(longestWaitMs, client.longestWaitMs);
        }
        state.counters["saved"] = saved;
        state.counters["locked"] = locked;
        state.counters["other_failures"] = failed;
        state.counters["longest_wait_ms"] = double(longestWaitMs);
        state.ResumeTiming();
    }
    for (const auto &burner : load) {
        burner->kill();
        burner->waitForFinished();
    }
}

} // namespace

// 16 clients of 300 memories each, on a quiet machine and beside 16 busy processes.
BENCHMARK(concurrentWriters)
    ->ArgNames({"writers", "writes", "burners"})
    ->Args({16, 300, 0})
    ->Args({16, 300, 16})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
