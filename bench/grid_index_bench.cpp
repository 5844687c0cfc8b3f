// Grid index: building over a treble system and the lookups the recomposition makes.
#include <benchmark/benchmark.h>

#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/grid_index.h"

namespace {

// `singles` single "1" first, then `trebles` trebles, over 15 matches. Singles first put
// every grid in one bucket of an index keyed on the first matches only.
CPackedGridList System(int singles, int trebles) {
    ResetGridSettings();
    CGrid g;
    for (int m = 0; m < 15; ++m) g.SetSignSet(m, m < singles ? SIGN_1 : m < singles + trebles ? SIGN_ALL : SIGN_N);
    return DevelopGrid(g, false);
}

void BM_Build(benchmark::State& state) {
    const CPackedGridList grids = System(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        CGridIndex index(grids, true);
        benchmark::DoNotOptimize(index.GetCount());
    }
    state.counters["grids/s"] =
        benchmark::Counter(static_cast<double>(grids.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Find(benchmark::State& state) {
    const CPackedGridList grids = System(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int d = static_cast<int>(state.range(2));
    const CGridIndex index(grids, true);
    int32_t out[kMaxFindResults];
    int64_t lookups = 0, found = 0;
    int32_t i = 0;
    for (auto _ : state) {
        found += index.Find(*grids[i], d, out);
        ++lookups;
        i = (i + 7919) % grids.size();
    }
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(lookups), benchmark::Counter::kIsRate);
    state.counters["results"] = static_cast<double>(found) / static_cast<double>(lookups);
}

}  // namespace

BENCHMARK(BM_Build)->ArgNames({"singles", "trebles"})->Args({0, 13})->Args({7, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)
    ->ArgNames({"singles", "trebles", "d"})
    ->Args({0, 13, 0})
    ->Args({0, 13, 1})
    ->Args({0, 13, 2})
    ->Args({0, 13, 3})
    ->Args({7, 8, 0})
    ->Args({7, 8, 1})
    ->Args({7, 8, 3});
