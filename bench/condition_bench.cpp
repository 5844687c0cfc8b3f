// Filtering speed of the conditions: every single grid of a treble system through one
// condition, as the filtering loop asks it (a virtual call per grid). To measure another
// kind, add a row to kRows.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/condition_1x2.h"
#include "model/grid.h"
#include "model/grid_factory.h"

namespace {

// Bounds that refuse a good part of the grids at several of the tests.
std::unique_ptr<CCondition> Make1X2() {
    auto c = std::make_unique<CCondition1X2>();
    for (int k = CCondition1X2::STAT_NB_1; k <= CCondition1X2::STAT_NB_2; ++k) {
        c->SetMin(k, 2);
        c->SetMax(k, 7);
    }
    for (int k = CCondition1X2::STAT_RUN_1; k <= CCondition1X2::STAT_RUN_2; ++k) c->SetMax(k, 4);
    c->SetMin(CCondition1X2::STAT_ALTERNATIONS, 7);
    return c;
}

// The same with bounds on the windows too, which cost a walk of the matches.
std::unique_ptr<CCondition> Make1X2Windows() {
    auto c = Make1X2();
    auto& signs = static_cast<CCondition1X2&>(*c);
    signs.SetMin(CCondition1X2::STAT_PAIRS, 6);
    signs.SetMin(CCondition1X2::STAT_QUADRUPLES, 8);
    return c;
}

struct ConditionRow {
    const char* name;
    std::unique_ptr<CCondition> (*make)();  // called with the number of matches already set
};

// The base condition accepts everything: the cost of the loop alone.
std::unique_ptr<CCondition> MakeNone() { return std::make_unique<CCondition>(); }

const ConditionRow kRows[] = {
    {"none", &MakeNone},
    {"1X2", &Make1X2},
    {"1X2 windows", &Make1X2Windows},
};

void Report(benchmark::State& state, int64_t grids, int64_t accepted) {
    state.counters["grids/s"] = benchmark::Counter(static_cast<double>(grids), benchmark::Counter::kIsRate);
    state.counters["accepted %"] = grids ? 100.0 * static_cast<double>(accepted) / static_cast<double>(grids) : 0.0;
}

// Walks the singles of `trebles` trebles in one packed grid, match 0 fastest, so that
// only the condition is measured.
void FilterWalk(benchmark::State& state, const ConditionRow& row, int trebles) {
    SetNbMatch(trebles);
    const std::unique_ptr<CCondition> condition = row.make();
    const CCondition& c = *condition;
    int64_t grids = 0, accepted = 0;
    for (auto _ : state) {
        CPackedGrid g;
        int digit[kMaxMatches] = {};
        for (int m = 0; m < trebles; ++m) g.SetSign(m, SIGN_1);
        for (;;) {
            accepted += c.IsAccepted(g) ? 1 : 0;
            ++grids;
            int m = 0;
            while (m < trebles && digit[m] == 2) {
                digit[m] = 0;
                g.SetSign(m, SIGN_1);
                ++m;
            }
            if (m == trebles) break;
            g.SetSign(m, static_cast<uint8_t>(SIGN_1 << ++digit[m]));
        }
    }
    Report(state, grids, accepted);
    ResetGridSettings();
}

// The same over a developed list, as the document filters.
void FilterList(benchmark::State& state, const ConditionRow& row, int trebles) {
    SetNbMatch(trebles);
    CGrid system;
    for (int m = 0; m < trebles; ++m) system.SetSignSet(m, SIGN_ALL);
    const CPackedGridList list = DevelopGrid(system, false);
    const std::unique_ptr<CCondition> condition = row.make();
    const CCondition& c = *condition;
    int64_t grids = 0, accepted = 0;
    for (auto _ : state) {
        for (const CPackedGrid* g : list) accepted += c.IsAccepted(*g) ? 1 : 0;
        grids += list.size();
    }
    Report(state, grids, accepted);
    ResetGridSettings();
}

const bool kRegistered = [] {
    for (const ConditionRow& row : kRows) {
        for (int trebles : {13, 15})
            benchmark::RegisterBenchmark((std::string(row.name) + "/walk/" + std::to_string(trebles) + " trebles").c_str(),
                                         [&row, trebles](benchmark::State& s) { FilterWalk(s, row, trebles); })
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(row.name) + "/list/13 trebles").c_str(),
                                     [&row](benchmark::State& s) { FilterList(s, row, 13); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
