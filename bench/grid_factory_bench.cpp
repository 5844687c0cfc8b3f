// Development, filtering and recomposition of big treble systems.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "model/grid_factory.h"

namespace {

size_t HeapInUse() {
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

CGrid Trebles(int n) {
    SetNbMatch(n);
    CGrid g;
    for (int m = 0; m < n; ++m) g.SetSignSet(m, SIGN_ALL);
    return g;
}

// Time, singles per second and the memory that the developed list holds per single grid.
void BM_DevelopTrebles(benchmark::State& state) {
    const CGrid g = Trebles(static_cast<int>(state.range(0)));
    int64_t grids = 0;
    double bytesPerGrid = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        CPackedGridList singles = DevelopGrid(g, false);
        const size_t after = HeapInUse();
        grids += singles.GetCount();
        bytesPerGrid = static_cast<double>(after - before) / singles.GetCount();
        state.PauseTiming();
        FreeObjectArray(singles);
        state.ResumeTiming();
    }
    state.counters["grids/s"] = benchmark::Counter(static_cast<double>(grids), benchmark::Counter::kIsRate);
    state.counters["bytes/grid"] = bytesPerGrid;
    ResetGridSettings();
}
BENCHMARK(BM_DevelopTrebles)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
