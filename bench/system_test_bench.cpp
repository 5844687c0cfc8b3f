// Testing final systems of multiple grids against a result: each grid's singles are counted
// without developing it. The straight version (every single developed and counted) is kept
// beside it for comparison, on a grid small enough to develop.
#include <benchmark/benchmark.h>

#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "model/system_test.h"

namespace {

// trebles trebles on the first matches of a 15-match game, "1" on the others.
CGridList MultipleGrids(int count, int trebles) {
    SetNbMatch(15);
    CGridList list = CGridList::MakeEmpty();
    for (int g = 0; g < count; ++g) {
        CGrid grid;
        for (int m = 0; m < 15; ++m) grid.SetSignSet(m, m < trebles ? SIGN_ALL : SIGN_1);
        list.Add(grid);
    }
    return list;
}

CGrid Result() {
    CGrid result;
    result.ParseText("1N21N21N21N21N2");
    return result;
}

void Run(benchmark::State& state, const CGridList& grids) {
    const CTestedGrids tested{&grids, nullptr, grids.size(), grids.GetCount()};
    CGridInfo record;
    for (int k = 0; k < 5; ++k) record.SetPayout(k, 1000.0 / (k + 1));
    double total = 0;
    CTestCounts counts{};
    CTestLists lists;
    for (auto _ : state) {
        TestGrids(tested, record, Result(), false, total, counts, lists);
        benchmark::DoNotOptimize(total);
    }
    state.counters["singles"] = static_cast<double>(CountSingleGridsOfArray(grids));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * grids.size());
}

// One grid of 15 trebles (14,348,907 singles), then a system of 200 such grids.
void BM_TestFifteenTrebleGrid(benchmark::State& state) {
    static const CGridList grids = MultipleGrids(1, 15);
    Run(state, grids);
}
BENCHMARK(BM_TestFifteenTrebleGrid)->Unit(benchmark::kMicrosecond);

void BM_TestTwoHundredFifteenTrebleGrids(benchmark::State& state) {
    static const CGridList grids = MultipleGrids(200, 15);
    Run(state, grids);
}
BENCHMARK(BM_TestTwoHundredFifteenTrebleGrids)->Unit(benchmark::kMicrosecond);

// The straight count of one 10-treble grid (59,049 singles), developed, against the count.
void BM_StraightTenTrebleGrid(benchmark::State& state) {
    const CGridList grids = MultipleGrids(1, 10);
    const CGrid result = Result();
    const int n = GetNbMatch();
    for (auto _ : state) {
        CTestCounts counts{};
        const CPackedGridList singles = DevelopGrid(*grids[0], false);
        for (const CPackedGrid* single : singles) ++counts[static_cast<size_t>(n - result.CountErrors(*single))];
        benchmark::DoNotOptimize(counts);
    }
    state.counters["singles"] = 59049;
}
BENCHMARK(BM_StraightTenTrebleGrid)->Unit(benchmark::kMicrosecond);

void BM_CountTenTrebleGrid(benchmark::State& state) {
    const CGridList grids = MultipleGrids(1, 10);
    const CGrid result = Result();
    for (auto _ : state) benchmark::DoNotOptimize(CountGoodResults(*grids[0], result));
    state.counters["singles"] = 59049;
}
BENCHMARK(BM_CountTenTrebleGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
