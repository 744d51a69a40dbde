// ExtensionCatalog::scan over 20 Claude Code configurations and 5 Claude Desktop files.
// The tree is written once into a temporary folder; the page cache is warm from the
// first iteration on.
#include "ExtensionTreeGenerator.h"
#include "Extensions/ExtensionCatalog.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const ExtensionTree &tree()
{
    static QTemporaryDir root;
    static const ExtensionTree generated = generateExtensionTree(root.path(), ExtensionTreeSize {});
    return generated;
}

void scanAllScopes(benchmark::State &state)
{
    const ExtensionTree &scopes = tree();
    qsizetype items = 0;
    for (auto _ : state) {
        const QList<ExtensionItem> found = ExtensionCatalog::scan(scopes.code, scopes.desktop).items;
        items = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["files_read"] = scopes.filesRead;
    state.counters["items"] = double(items);
}

BENCHMARK(scanAllScopes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
