// The reduction engine: how small its systems are and how fast it gets there.
//   Quality/t/d/k/preset  grids found for the full system of t trebles and d doubles at
//                         guarantee N-k, beside the sphere-covering lower bound, the smallest
//                         known cover (0 where none is known) and the iterations used;
//                         presets 0 Quick 10/100, 1 Normal 100/1000, 2 Optimized 1000/10000
//                         (iterations per level / in all)
//   CoverLists/n/k/m      building the cover lists, m 0 by neighbour lookup, 1 by the scan
//   Search/n/k/plain/w    local-search replacements per second over the first replacements
//                         (plain 1: the straight scans; w the completion threads as below)
//   Whole/n/k/w/s         a whole reduction of a big system with the Quick preset, its
//                         memory, and whether it ended within the s seconds it was given; w
//                         the threads for its greedy completions (-1 the engine's choice, at
//                         most 7 here, 0 none)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

#include "model/grid_factory.h"
#include "model/reductor.h"
#include "platform/random.h"
#include "systems/best_known.h"

namespace {

CPackedGridList FullSystem(int trebles, int doubles) {
    SetNbMatch(trebles + doubles);
    CGrid g;
    for (int m = 0; m < trebles; ++m) g.SetSignSet(m, SIGN_ALL);
    for (int m = trebles; m < trebles + doubles; ++m) g.SetSignSet(m, SIGN_1 | SIGN_N);
    return DevelopGrid(g, false);
}

double SphereBound(int trebles, int doubles, int k) {
    // Ball of radius k in the mixed space: sum over j treble and i double changes.
    double ball = 0;
    auto choose = [](int n, int r) {
        double c = 1;
        for (int j = 0; j < r; ++j) c = c * (n - j) / (j + 1);
        return c;
    };
    for (int j = 0; j <= std::min(k, trebles); ++j)
        for (int i = 0; i + j <= k && i <= doubles; ++i) ball += choose(trebles, j) * std::pow(2.0, j) * choose(doubles, i);
    return std::ceil(std::pow(3.0, trebles) * std::pow(2.0, doubles) / ball);
}

// Answers go on, and from its deadline on answers cancel (a run that takes too long) or
// accept the best (a rate measured over the first replacements only).
class CBenchCallback : public CReductorCallback {
public:
    int32_t Poll(const CReductorEngine&) override {
        if (polls++ == 0) start = std::chrono::steady_clock::now();
        if (acceptAfterPolls > 0 && polls >= acceptAfterPolls) return kReductorAcceptBest;
        return Late();
    }
    int32_t OnPreparationProgress(const CReductorEngine&, int32_t, int32_t, int32_t) override { return Late(); }
    int32_t OnStability(const CReductorEngine&, int32_t, int32_t, int32_t) override { return Late(); }

    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    int64_t acceptAfterPolls = 0;
    int64_t polls = 0;
    bool timedOut = false;
    std::chrono::steady_clock::time_point start;
    // With timeGaps, every call reads the clock: the longest time without a call (how long
    // the progress window can stand still, and a Cancel wait) and when cancel was answered.
    bool timeGaps = false;
    double longestGapMs = 0;
    std::chrono::steady_clock::time_point cancelledAt;

private:
    int32_t Late() {
        if (!timeGaps) {
            if (++calls % 256 != 0 || std::chrono::steady_clock::now() < deadline) return kReductorGoOn;
            timedOut = true;
            return kReductorCancel;
        }
        const auto now = std::chrono::steady_clock::now();
        if (calls++ > 0)
            longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        if (now < deadline) return kReductorGoOn;
        if (!timedOut) cancelledAt = now;
        timedOut = true;
        return kReductorCancel;
    }
    int64_t calls = 0;
    std::chrono::steady_clock::time_point last;
};

struct CRunFigures {
    int32_t grids = 0;
    int32_t iterations = 0;
};

// One coverage reduction at 100 % from the same generator state.
CRunFigures Reduce(const CPackedGridList& targets, int k, int32_t step, int32_t max, bool straight = false,
                   CReductorCallback* callback = nullptr, int32_t workers = -1) {
    SetStepIteration(step);
    SetMaxIteration(max);
    SRand(1);
    CReductorStabilisation engine;
    engine.SetStraightSearch(straight);
    engine.SetCompletionWorkers(workers);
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

// The resident set's peak of this process, in megabytes.
double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void Quality(benchmark::State& state) {
    const int t = static_cast<int>(state.range(0));
    const int d = static_cast<int>(state.range(1));
    const int k = static_cast<int>(state.range(2));
    static const int kPresets[3][2] = {{10, 100}, {100, 1000}, {1000, 10000}};
    const int* preset = kPresets[state.range(3)];
    const CPackedGridList targets = FullSystem(t, d);
    CRunFigures figures;
    for (auto _ : state) figures = Reduce(targets, k, preset[0], preset[1]);
    state.counters["grids"] = figures.grids;
    state.counters["bound"] = SphereBound(t, d, k);
    state.counters["known"] = systems::BestKnown(t, d, k);
    state.counters["iterations"] = figures.iterations;
}

void QualityArgs(benchmark::internal::Benchmark* b) {
    for (int preset = 0; preset < 3; ++preset) {
        for (int n = 4; n <= 9; ++n) b->Args({n, 0, 1, preset});
        for (int n = 5; n <= 10; ++n) b->Args({n, 0, 2, preset});
        for (int n = 5; n <= 10; ++n) b->Args({n, 0, 3, preset});
        b->Args({3, 3, 1, preset})->Args({4, 4, 1, preset})->Args({4, 4, 2, preset});
        b->Args({5, 3, 2, preset})->Args({4, 4, 3, preset})->Args({6, 4, 3, preset});
    }
}
BENCHMARK(Quality)->Apply(QualityArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

void CoverLists(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const auto method = state.range(2) == 0 ? CCoverLists::EMethod::Neighbours : CCoverLists::EMethod::Scan;
    const CPackedGridList grids = FullSystem(n, 0);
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

// The rate of the local search's replacements, from the first Poll on (the greedy start and
// the preparation stay out of it), over at most 300,000 replacements.
void Search(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const CPackedGridList targets = FullSystem(n, 0);
    double seconds = 0;
    int64_t replacements = 0;
    for (auto _ : state) {
        CBenchCallback clock;
        clock.acceptAfterPolls = 300000;
        Reduce(targets, k, 100, 400, state.range(2) != 0, &clock, static_cast<int32_t>(state.range(3)));
        const auto end = std::chrono::steady_clock::now();
        seconds = clock.polls ? std::chrono::duration<double>(end - clock.start).count() : 0;
        replacements = clock.polls;
    }
    state.counters["replacements"] = static_cast<double>(replacements);
    state.counters["replacements/s"] = seconds > 0 ? static_cast<double>(replacements) / seconds : 0;
}
BENCHMARK(Search)
    ->Args({7, 1, 0, -1})->Args({7, 1, 1, -1})->Args({8, 1, 0, -1})->Args({8, 1, 1, -1})->Args({9, 2, 0, -1})
    ->Args({10, 1, 0, -1})->Args({12, 1, 0, -1})->Args({10, 1, 0, 0})->Args({12, 1, 0, 0})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

// Ended 0 when it was cancelled at the end of its time, cancelMs the time from the cancel
// answer to the end of the run, gapMs the longest time between two callbacks.
void Whole(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const CPackedGridList targets = FullSystem(n, 0);
    CRunFigures figures;
    CBenchCallback limit;
    limit.timeGaps = true;
    double cancelMs = 0;
    for (auto _ : state) {
        limit.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(state.range(3));
        figures = Reduce(targets, k, 10, 100, false, &limit, static_cast<int32_t>(state.range(2)));
        if (limit.timedOut)
            cancelMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - limit.cancelledAt)
                           .count();
    }
    state.counters["cancelMs"] = cancelMs;
    state.counters["gapMs"] = limit.longestGapMs;
    state.counters["grids"] = figures.grids;
    state.counters["bound"] = SphereBound(n, 0, k);
    state.counters["known"] = systems::BestKnown(n, 0, k);
    state.counters["iterations"] = figures.iterations;
    state.counters["ended"] = limit.timedOut ? 0 : 1;
    state.counters["peakMB"] = PeakResidentMB();
}
BENCHMARK(Whole)
    ->Args({10, 1, -1, 300})->Args({11, 1, -1, 300})->Args({10, 2, -1, 300})->Args({11, 2, -1, 300})
    ->Args({12, 1, -1, 300})->Args({13, 1, -1, 300})->Args({12, 1, 0, 300})->Args({13, 1, 0, 300})
    ->Args({13, 1, -1, 20})->Args({13, 1, 0, 20})->Args({13, 1, 3, 300})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
