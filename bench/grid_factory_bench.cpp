// Development, filtering and recomposition of big treble systems.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "model/condition_1x2.h"
#include "model/grid_factory.h"

namespace {

// glibc counts blocks from its arenas in uordblks and blocks mapped on their own in hblkhd. Large
// allocations are usually mapped, so both are needed to see a big list.
size_t HeapInUse() {
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// Also changes the global match count, which stays at n after the return; the benchmarks that call
// it directly reset it at their end.
CGrid Trebles(int n) {
    SetNbMatch(n);
    CGrid g;
    for (int m = 0; m < n; ++m) g.SetSignSet(m, SIGN_ALL);
    return g;
}

// Time, singles per second and the memory that the developed list holds per single grid.
void BM_DevelopTrebles(benchmark::State& state) {
    const CGrid g = Trebles(static_cast<int>(state.range(0)));
    const bool progress = state.range(1) != 0;  // through the null window: the strides' own cost
    int64_t grids = 0;
    double bytesPerGrid = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        CPackedGridList singles = DevelopGrid(g, progress);
        const size_t after = HeapInUse();
        grids += singles.GetCount();
        // Taken while the list is still alive, so it covers the objects and the list's own
        // storage. Each iteration overwrites it, and the counter shows the last one.
        bytesPerGrid = static_cast<double>(after - before) / singles.GetCount();
        // Freeing millions of grids would otherwise be counted as development time.
        state.PauseTiming();
        FreeObjectArray(singles);
        state.ResumeTiming();
    }
    state.counters["grids/s"] = benchmark::Counter(static_cast<double>(grids), benchmark::Counter::kIsRate);
    state.counters["bytes/grid"] = bytesPerGrid;
    ResetGridSettings();
}
// The second argument turns progress on. 16 trebles make 3^16 = 43,046,721 singles, hence the
// fixed two iterations.
BENCHMARK(BM_DevelopTrebles)->Args({15, 0})->Args({15, 1})->Args({16, 0})->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps the grids with 4 to 6 "1" and at most 6 draws: about half of 15 trebles.
CCondition1X2 MakeCondition() {
    CCondition1X2 c;
    c.SetMin(CCondition1X2::STAT_NB_1, 4);
    c.SetMax(CCondition1X2::STAT_NB_1, 6);
    c.SetMax(CCondition1X2::STAT_NB_N, 6);
    return c;
}

// The 14,348,907 singles of 15 trebles, made once for the filtering and recomposing runs.
const CPackedGridList& Singles15() {
    // Built at the first call only, so Trebles(15) sets the match count to 15 then and not on
    // later calls.
    static const CPackedGridList singles = DevelopGrid(Trebles(15), false);
    return singles;
}

const CPackedGridList& Filtered15() {
    // The lambda runs once, on first use; the condition and the pointer array need to live only
    // during the filtering.
    static const CPackedGridList filtered = [] {
        CCondition1X2 condition = MakeCondition();
        CCondition* conditions[] = {&condition};
        return FilterGridArray(Singles15(), conditions);
    }();
    return filtered;
}

void BM_Filter15Trebles(benchmark::State& state) {
    // Fetched before the loop, so a first call develops the list outside the measured time.
    const CPackedGridList& singles = Singles15();
    CCondition1X2 condition = MakeCondition();
    CCondition* conditions[] = {&condition};
    int64_t grids = 0, kept = 0;
    for (auto _ : state) {
        const CPackedGridList filtered = FilterGridArray(singles, conditions);
        kept = filtered.GetCount();
        grids += singles.GetCount();
    }
    state.counters["grids/s"] = benchmark::Counter(static_cast<double>(grids), benchmark::Counter::kIsRate);
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_Filter15Trebles)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Recompose15Trebles(benchmark::State& state) {
    const CPackedGridList& filtered = Filtered15();
    const int32_t limit = static_cast<int32_t>(state.range(0));
    int64_t grids = 0, multiples = 0;
    for (auto _ : state) {
        // The limit comes from the benchmark argument, 768 or 27; the input list is the same for
        // both, so their results can be compared.
        const CGridList recomposed = RecomposeGrids(filtered, false, limit);
        multiples = recomposed.GetCount();
        grids += filtered.GetCount();
    }
    state.counters["grids/s"] = benchmark::Counter(static_cast<double>(grids), benchmark::Counter::kIsRate);
    state.counters["singles"] = static_cast<double>(filtered.GetCount());
    state.counters["multiples"] = static_cast<double>(multiples);
}
BENCHMARK(BM_Recompose15Trebles)->Arg(768)->Arg(27)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
