// Swaps per second of the two searches over the grids of a full system, from the same cover
// less a few grids: the weighted search scores a ball per candidate, the exchange search
// keeps its gains up to date. Also the time to list the groups whose orbits the orbit search
// tries on a cell, and to set up the search over one group's orbits (every group pays it).
#include <benchmark/benchmark.h>

#include <chrono>

#include "systems/cover_space.h"
#include "systems/exchange_search.h"
#include "systems/local_search.h"
#include "systems/orbit_search.h"

using namespace systems;

namespace {

constexpr double kSeconds = 0.5;

// A cover of the cell from the weighted search, less one grid: where both searches spend their time.
std::vector<int32_t> Start(const GridUniverse& u) {
    WeightedCoverSearch search(u, 7);
    std::vector<int32_t> cover = search.Improve({}, 0.3, 1);
    cover.pop_back();
    return cover;
}

template <class Search>
void BM_Search(benchmark::State& state) {
    const GridUniverse u(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const std::vector<int32_t> start = Start(u);
    int64_t swaps = 0;
    for (auto _ : state) {
        Search search(u, 11);
        benchmark::DoNotOptimize(search.Improve(start, kSeconds, 1));
        swaps += search.Swaps();
    }
    state.counters["swaps/s"] = benchmark::Counter(double(swaps), benchmark::Counter::kIsRate);
}

// Trebles, doubles, radius: N-1 cells with small balls, N-2 and N-3 with large ones.
void Cells(benchmark::internal::Benchmark* b) {
    b->Args({6, 5, 1})->Args({8, 4, 1})->Args({8, 2, 2})->Args({7, 4, 3})->Args({6, 6, 3});
    b->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
}

void BM_OrbitGroups(benchmark::State& state) {
    size_t groups = 0;
    for (auto _ : state) groups = OrbitGroups(int(state.range(0)), int(state.range(1)), 48, 12000).size();
    state.counters["groups"] = double(groups);
}

// The group with the most orbits the driver takes, on N-3 cells with large balls.
void BM_OrbitProblem(benchmark::State& state) {
    const int t = int(state.range(0)), d = int(state.range(1));
    const Group g = OrbitGroups(t, d, 48, 12000).front();
    size_t orbits = 0;
    for (auto _ : state) orbits = OrbitProblem(t, d, 3, g).Orbits();
    state.counters["orbits"] = double(orbits);
}

}  // namespace

BENCHMARK(BM_OrbitProblem)->Args({7, 6})->Args({8, 6})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrbitGroups)->Args({6, 6})->Args({7, 6})->Args({8, 6})->Args({13, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Search, WeightedCoverSearch)->Apply(Cells);
BENCHMARK_TEMPLATE(BM_Search, ExchangeSearch)->Apply(Cells);
