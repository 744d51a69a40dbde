// The MCP servers of a heavy user's 60 MB ~/.claude.json, read as the extension pages read
// them: a scan of the Claude Code scope on the thread pool. Measured: one scan of a file
// that changed since the last one, one of a file that did not, the memory scans take
// above the process's baseline at their peak, and what the process keeps after scans in a
// row. For comparison, the whole document parsed by Qt, as the scan read it before.
#include "LargeClaudeJson.h"

#include "Extensions/ExtensionCatalog.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct BigHome
{
    QTemporaryDir folder;
    CodeScope scope;
    qint64 bytes = 0;
};

const BigHome &bigHome()
{
    static BigHome home = [] {
        BigHome made;
        const QString root = made.folder.path();
        made.scope = {QStringLiteral("code-default"), QStringLiteral("Claude Code (default)"),
                      root + QStringLiteral("/.claude"), root + QStringLiteral("/.claude.json")};
        made.bytes = writeLargeClaudeJson(made.scope.claudeJSON, LargeClaudeJsonSize {});
        return made;
    }();
    return home;
}

// A new version of the file for the next scan: the same bytes under a new stamp.
void touch(const QString &path)
{
    const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), now, 0);
}

qsizetype scanOnThePool(const CodeScope &scope)
{
    return QtConcurrent::run([scope] { return ExtensionCatalog::scan({scope}, {}).items.size(); }).result();
}

// A line of /proc/self/status in megabytes: VmRSS (resident now) or VmHWM (its peak).
double statusMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// From here on, VmHWM is the peak since now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void setFileCounters(benchmark::State &state, qsizetype items)
{
    state.counters["file_MB"] = double(bigHome().bytes) / (1 << 20);
    state.counters["servers"] = double(items);
}

void scanOfAChangedFile(benchmark::State &state)
{
    const BigHome &home = bigHome();
    qsizetype items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch(home.scope.claudeJSON);
        state.ResumeTiming();
        items = scanOnThePool(home.scope);
    }
    setFileCounters(state, items);
}

void scanOfAnUnchangedFile(benchmark::State &state)
{
    const BigHome &home = bigHome();
    touch(home.scope.claudeJSON);
    scanOnThePool(home.scope);
    QThread::msleep(200);  // past the stamp's uncertain moment: the reading is the file's
    scanOnThePool(home.scope);
    qsizetype items = 0;
    for (auto _ : state)
        items = scanOnThePool(home.scope);
    setFileCounters(state, items);
}

// Twenty scans of a file that changed before each, on the thread pool as the pages run
// them; run alone, so that the baseline is the process before its first scan. What the
// process keeps is taken after the first, the tenth and the twentieth.
void scansInARow(benchmark::State &state)
{
    const BigHome &home = bigHome();
    for (auto _ : state) {
        state.PauseTiming();
        const double baseline = statusMegabytes("VmRSS");
        resetPeak();
        state.ResumeTiming();
        for (int scan = 1; scan <= 20; ++scan) {
            touch(home.scope.claudeJSON);
            scanOnThePool(home.scope);
            if (scan == 1 || scan == 10 || scan == 20)
                state.counters["kept_after_" + std::to_string(scan) + "_MB"] = statusMegabytes("VmRSS") - baseline;
        }
        state.counters["peak_above_baseline_MB"] = statusMegabytes("VmHWM") - baseline;
    }
}

// The whole document parsed by Qt on the thread pool, as the scan read the file before.
void wholeDocumentParsedByQt(benchmark::State &state)
{
    const BigHome &home = bigHome();
    const double baseline = statusMegabytes("VmRSS");
    resetPeak();
    qsizetype items = 0;
    for (auto _ : state) {
        items = QtConcurrent::run([&home] {
                    QFile file(home.scope.claudeJSON);
                    file.open(QIODevice::ReadOnly);
                    return QJsonDocument::fromJson(file.readAll())[QStringLiteral("mcpServers")].toObject().size();
                }).result();
    }
    state.counters["peak_above_baseline_MB"] = statusMegabytes("VmHWM") - baseline;
    state.counters["kept_MB"] = statusMegabytes("VmRSS") - baseline;
    setFileCounters(state, items);
}

BENCHMARK(scanOfAChangedFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(scanOfAnUnchangedFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(scansInARow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(wholeDocumentParsedByQt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bigHome();  // written before any figure is taken
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
