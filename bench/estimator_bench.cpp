// Speed of the winnings estimator: the estimation condition estimates every single grid of
// a system, so the figure that matters is estimates per second on 15 matches.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/grid.h"
#include "model/winnings_estimator.h"
#include "platform/random.h"

namespace {

// A plausible draw: one clear favourite per match, the rest shared.
CRepartition Distribution() {
    // The fixed seed makes each call return the same percentages, and the grids drawn after it
    // come from the same continuing sequence, so runs can be compared.
    CRepartition rep;
    SRand(2024);
    for (int m = 0; m < kMaxMatches; ++m) {
        // RandBelow(400) / 10.0 gives 0 to 39.9, so the favourite holds 40 to 79.9 %.
        const double fav = 40 + RandBelow(400) / 10.0;
        // The second sign takes 30 to 69 % of what the favourite leaves: with fav 60 and a draw of
        // 20, 40 * 50 / 100 = 20, and the last sign gets the other 20. The three add up to 100.
        const double draw = (100 - fav) * (30 + RandBelow(40)) / 100.0;
        const int at = RandBelow(3);
        rep.Set(m, at, fav);
        rep.Set(m, (at + 1) % 3, draw);
        rep.Set(m, (at + 2) % 3, 100 - fav - draw);
    }
    return rep;
}

// Signs are set only below GetNbMatch(), so the match count must be set before this call.
std::vector<CPackedGrid> RandomGrids(int n) {
    std::vector<CPackedGrid> grids(static_cast<size_t>(n));
    for (CPackedGrid& g : grids)
        for (int m = 0; m < GetNbMatch(); ++m) g.SetSign(m, static_cast<uint8_t>(1 << RandBelow(3)));
    return grids;
}

// kReference is a compile-time constant, so the choice between the two calls need not weigh on the
// measured loop.
template <bool kReference>
void BM_Estimate15(benchmark::State& state) {
    ResetGridSettings();
    SetNbMatch(static_cast<int32_t>(state.range(0)));
    const CWinningsEstimator e(Distribution(), 1200000);
    const std::vector<CPackedGrid> grids = RandomGrids(4096);
    CWinningsEstimator::CEstimates r;
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because 4096 is a power of two: i = 4096 gives 0 again. Another
        // grid count would need another mask.
        const CPackedGrid& g = grids[i++ & 4095];
        if (kReference)
            e.Estimate15Reference(g, 0, r);
        else
            e.Estimate15(g, 0, r);
        benchmark::DoNotOptimize(r);
    }
    state.counters["estimates/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ResetGridSettings();
}
BENCHMARK(BM_Estimate15<false>)->Name("Estimate15")->Arg(15)->Arg(14);
BENCHMARK(BM_Estimate15<true>)->Name("Estimate15Reference")->Arg(15);

void BM_Estimate7(benchmark::State& state) {
    ResetGridSettings();
    SetNbMatch(7);
    const CWinningsEstimator e(Distribution(), 150000);
    const std::vector<CPackedGrid> grids = RandomGrids(4096);
    double r1, r2;
    size_t i = 0;
    for (auto _ : state) {
        e.Estimate7(grids[i++ & 4095], 0, r1, r2);
        benchmark::DoNotOptimize(r1);
        benchmark::DoNotOptimize(r2);
    }
    state.counters["estimates/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ResetGridSettings();
}
BENCHMARK(BM_Estimate7);

// The statistics of the estimator dialog over a whole list.
void BM_AddGrid(benchmark::State& state) {
    ResetGridSettings();
    // Built once outside the loop, so the same estimator takes in the grids of all the iterations.
    CWinningsEstimator e(Distribution(), 1200000);
    const std::vector<CPackedGrid> grids = RandomGrids(4096);
    size_t i = 0;
    for (auto _ : state) e.AddGrid(grids[i++ & 4095]);
    state.counters["grids/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddGrid);

}  // namespace
