// The reduction engine: how small its systems are and how fast it gets there.
//   Quality/n/k/preset  grids found for the full treble system of n matches at guarantee
//                       N-k, beside the sphere-covering lower bound and the best known size
//                       (0 where none is given here); presets 0 Quick 10/100, 1 Normal
//                       100/1000, 2 Optimized 1000/10000 (iterations per level / in all)
//   CoverLists/n/k/m    building the cover lists, m 0 by neighbour lookup, 1 by the scan
//   Search/n/k/plain    local-search iterations per second (plain 1: the straight scans)
//   Whole/n/k           a whole reduction of a big system with the Quick preset
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "model/grid_factory.h"
#include "model/reductor.h"
#include "platform/random.h"

namespace {

CPackedGridList FullTrebles(int n) {
    SetNbMatch(n);
    CGrid g;
    for (int m = 0; m < n; ++m) g.SetSignSet(m, SIGN_ALL);
    return DevelopGrid(g, false);
}

double SphereBound(int n, int k) {
    double ball = 0, choose = 1, weight = 1;
    for (int j = 0; j <= k; ++j) {
        ball += choose * weight;
        choose = choose * (n - j) / (j + 1);
        weight *= 2;
    }
    return std::ceil(std::pow(3.0, n) / ball);
}

// The sizes the issue gives; the rest are left to the sphere bound.
int BestKnown(int n, int k) {
    if (k == 1 && n == 4) return 9;
    if (k == 1 && n == 5) return 27;
    if (k == 1 && n == 6) return 73;
    return 0;
}

struct CRunFigures {
    int32_t grids = 0;
    int32_t iterations = 0;
};

// One coverage reduction at 100 % from the same generator state.
CRunFigures Reduce(const CPackedGridList& targets, int k, int32_t step, int32_t max, bool straight = false,
                   CReductorCallback* callback = nullptr) {
    SetStepIteration(step);
    SetMaxIteration(max);
    SRand(1);
    CReductorStabilisation engine;
    engine.SetStraightSearch(straight);
    engine.SetMode(CReductorEngine::MODE_COVERAGE);
    engine.SetGuarantee(k);
    engine.SetGrids(targets);
    engine.SetCallback(callback);
    CRunFigures figures;
    figures.grids = engine.Run();
    figures.iterations = engine.GetTotalIterations();
    ResetReductorSettings();
    return figures;
}

void Quality(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    static const int kPresets[3][2] = {{10, 100}, {100, 1000}, {1000, 10000}};
    const int* preset = kPresets[state.range(2)];
    const CPackedGridList targets = FullTrebles(n);
    CRunFigures figures;
    for (auto _ : state) figures = Reduce(targets, k, preset[0], preset[1]);
    state.counters["grids"] = figures.grids;
    state.counters["bound"] = SphereBound(n, k);
    state.counters["known"] = BestKnown(n, k);
    state.counters["iterations"] = figures.iterations;
}

void QualityArgs(benchmark::internal::Benchmark* b) {
    for (int preset = 0; preset < 3; ++preset) {
        for (int n = 4; n <= 8; ++n) b->Args({n, 1, preset});
        for (int n = 5; n <= 9; ++n) b->Args({n, 2, preset});
        for (int n = 5; n <= 9; ++n) b->Args({n, 3, preset});
    }
}
BENCHMARK(Quality)->Apply(QualityArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

void CoverLists(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const auto method = state.range(2) == 0 ? CCoverLists::EMethod::Neighbours : CCoverLists::EMethod::Scan;
    const CPackedGridList grids = FullTrebles(n);
    size_t bytes = 0;
    for (auto _ : state) {
        CCoverLists lists;
        lists.Build(grids.Data(), grids.size(), grids.Data(), grids.size(), k, method);
        bytes = lists.MemoryBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["candidates/s"] = benchmark::Counter(static_cast<double>(grids.size()), benchmark::Counter::kIsRate);
}
// The scan of 11 trebles would test 31 billion pairs: left out.
BENCHMARK(CoverLists)
    ->Args({9, 1, 0})->Args({9, 1, 1})->Args({9, 2, 0})->Args({9, 2, 1})
    ->Args({10, 1, 0})->Args({10, 1, 1})->Args({10, 2, 0})->Args({10, 2, 1})
    ->Args({11, 1, 0})->Args({11, 2, 0})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

// Counts the local search's replacements from the first Poll on, so the greedy start and
// the preparation stay out of the rate.
class CSearchClock : public CReductorCallback {
public:
    int32_t Poll(const CReductorEngine&) override {
        if (polls++ == 0) start = std::chrono::steady_clock::now();
        return kReductorGoOn;
    }
    int32_t OnPreparationProgress(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
    int32_t OnStability(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
    int64_t polls = 0;
    std::chrono::steady_clock::time_point start;
};

void Search(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const CPackedGridList targets = FullTrebles(n);
    double seconds = 0;
    CRunFigures figures;
    int64_t replacements = 0;
    for (auto _ : state) {
        CSearchClock clock;
        figures = Reduce(targets, k, 100, 400, state.range(2) != 0, &clock);
        const auto end = std::chrono::steady_clock::now();
        seconds = clock.polls ? std::chrono::duration<double>(end - clock.start).count() : 0;
        replacements = clock.polls;
    }
    state.counters["grids"] = figures.grids;
    state.counters["iterations/s"] = seconds > 0 ? (figures.iterations - 1) / seconds : 0;
    state.counters["replacements/s"] = seconds > 0 ? static_cast<double>(replacements) / seconds : 0;
}
BENCHMARK(Search)
    ->Args({7, 1, 0})->Args({7, 1, 1})->Args({8, 1, 0})->Args({8, 1, 1})->Args({9, 2, 0})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

void Whole(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const CPackedGridList targets = FullTrebles(n);
    CRunFigures figures;
    for (auto _ : state) figures = Reduce(targets, k, 10, 100);
    state.counters["grids"] = figures.grids;
    state.counters["bound"] = SphereBound(n, k);
}
BENCHMARK(Whole)->Args({10, 1})->Args({11, 1})->Args({10, 2})->Args({11, 2})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
