// Indexes the projects/ tree of one Claude Code configuration folder as the usage index does
// for one account, with its cache in a temporary folder: once with no cache (cold), then
// again with the cache valid and nothing changed (warm). Prints one JSON object:
// {"files", "bytes", "cold_ms", "warm_ms", "restart_ms", "totals": {"YYYY-MM-DD|model": {...}}},
// days in the local time zone; restart_ms is the warm load of a process that has not read the
// cache yet, as at the application's first refresh after a start.
#include "Usage/UsageIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

std::string jsonString(const QString &text)
{
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: usage_index_bench <Claude Code configuration folder>\n");
        return 2;
    }
    const QString projects = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath("projects");
    if (!QDir(projects).exists()) {
        std::fprintf(stderr, "usage_index_bench: %s does not exist\n", qPrintable(projects));
        return 2;
    }
    QTemporaryDir temporary;
    if (!temporary.isValid()) {
        std::fprintf(stderr, "usage_index_bench: cannot create a temporary folder\n");
        return 1;
    }
    const QString cache = temporary.filePath("usage-cache-v2.json");
    const QList<UsageSource> sources{{QStringLiteral("bench"), projects}};
    const QTimeZone zone = QTimeZone::systemTimeZone();

    UsageIndex::Stats cold;
    QElapsedTimer timer;
    timer.start();
    UsageIndex::load(sources, cache, zone, &cold);
    const double coldMs = double(timer.nsecsElapsed()) / 1e6;
    // The cache file is written behind the load; refreshes come a minute apart at least.
    UsageIndex::waitForCacheWrite(cache);

    UsageIndex::Stats warm;
    timer.restart();
    const QList<SourcedBucket> buckets = UsageIndex::load(sources, cache, zone, &warm);
    const double warmMs = double(timer.nsecsElapsed()) / 1e6;
    if (warm.parsed != 0)
        std::fprintf(stderr, "usage_index_bench: the warm load parsed %lld files\n",
                     static_cast<long long>(warm.parsed));

    // The warm load above reuses what this process read or wrote last. A new process (the
    // application's first refresh after a start) reads the cache file instead: a copy of it
    // under another name shows that cost.
    const QString copy = temporary.filePath("copy-of-cache.json");
    QFile::copy(cache, copy);
    timer.restart();
    UsageIndex::load(sources, copy, zone);
    const double restartMs = double(timer.nsecsElapsed()) / 1e6;

    std::map<QString, UsageTotals> totals;
    for (const SourcedBucket &sourced : buckets) {
        const UsageBucket &b = sourced.bucket;
        const QString day = b.day.toTimeZone(zone).date().toString(Qt::ISODate);
        totals[day + QLatin1Char('|') + b.model] += b.totals;
    }

    std::printf("{\"files\": %lld, \"bytes\": %lld, \"cold_ms\": %.1f, \"warm_ms\": %.1f, "
                "\"restart_ms\": %.1f, \"totals\": {",
                static_cast<long long>(cold.files), static_cast<long long>(cold.bytes), coldMs, warmMs,
                restartMs);
    bool first = true;
    for (const auto &[key, t] : totals) {
        std::printf("%s%s: {\"input\": %lld, \"output\": %lld, \"cacheRead\": %lld, "
                    "\"cacheWrite\": %lld, \"requests\": %lld}",
                    first ? "" : ", ", jsonString(key).c_str(), static_cast<long long>(t.input),
                    static_cast<long long>(t.output), static_cast<long long>(t.cacheRead),
                    static_cast<long long>(t.cacheWrite), static_cast<long long>(t.requests));
        first = false;
    }
    std::printf("}}\n");
    return 0;
}
