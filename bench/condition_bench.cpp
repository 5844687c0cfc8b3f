// Filtering speed of the conditions: every single grid of a treble system through one
// condition, as the filtering loop asks it (a virtual call per grid). To measure another
// kind, add a row to kRows.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/condition_1x2.h"
#include "model/condition_combi.h"
#include "model/condition_concours.h"
#include "model/condition_estimation.h"
#include "model/condition_gridsets.h"
#include "model/condition_odds.h"
#include "model/condition_prefered.h"
#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "platform/random.h"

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

// Twenty combinations around five of each sign.
std::unique_ptr<CCondition> MakeCombinations() {
    auto c = std::make_unique<CConditionCombi1X2>();
    const int n = GetNbMatch();
    c->SetActive(true);
    for (int ones = n / 3 - 1; ones <= n / 3 + 2; ++ones)
        for (int draws = n / 3 - 2; draws <= n / 3 + 2; ++draws) c->SetAllowed(CConditionCombi1X2::GetIndex(ones, draws, n), true);
    return c;
}

// A random grid of singles and doubles over the game.
CGrid RandomGrid(bool doubles) {
    CGrid g;
    for (int m = 0; m < GetNbMatch(); ++m) {
        const int s = Rand() % 3;
        g.SetSign(m, s, true);
        if (doubles && Rand() % 2 == 0) g.SetSign(m, (s + 1) % 3, true);
    }
    return g;
}

// Three players' predictions with doubles, each to be met on a third to two thirds of the game.
std::unique_ptr<CCondition> MakePreferences() {
    auto c = std::make_unique<CConditionPrefered>();
    SRand(7);
    const int n = GetNbMatch();
    for (int k = 0; k < 3; ++k) {
        CPreference& p = c->GetItem(c->AddItem());
        p.SetGrid(RandomGrid(true));
        p.SetMinGood(n / 3);
        p.SetMaxGood(2 * n / 3 + 2);
    }
    return c;
}

// A sum of odds over every match and a product over six of them.
std::unique_ptr<CCondition> MakeOdds() {
    auto c = std::make_unique<CConditionOdds>();
    const int n = GetNbMatch();
    COddsFilter& sum = c->GetRow(c->AddRow());
    COddsFilter& product = c->GetRow(c->AddRow());
    for (int m = 0; m < n; ++m) {
        const double odds[3] = {1.6 + 0.1 * (m % 5), 3.1 + 0.05 * (m % 3), 4.0 - 0.2 * (m % 4)};
        for (int s = 0; s < 3; ++s) {
            sum.SetOdd(m, s, odds[s]);
            product.SetOdd(m, s, odds[s]);
        }
        sum.SetMatchFlag(m, true);
        product.SetMatchFlag(m, m % 2 == 0 && m < 12);
    }
    sum.SetMin(2.6 * n);
    sum.SetMax(3.3 * n);
    product.SetProductMode(true);
    product.SetMin(40.0);
    product.SetMax(1500.0);
    return c;
}

// Two sets of ten grids: at least one near the tested grid, and between three and ten far from it.
std::unique_ptr<CCondition> MakeGridSets() {
    auto c = std::make_unique<CConditionGridSets>();
    SRand(11);
    const int n = GetNbMatch();
    CGridSet& near = c->GetSet(c->AddSet());
    near.SetMinGood(n / 2);
    CGridSet& far = c->GetSet(c->AddSet());
    far.SetMode(CGridSet::kBetween);
    far.SetMaxGood(n / 2);
    far.SetMinGrids(3);
    far.SetMaxGrids(10);
    for (int k = 0; k < 10; ++k) {
        near.AddGrid(RandomGrid(false));
        far.AddGrid(RandomGrid(false));
    }
    return c;
}

// A draw whose public favours the home sides, with bounds on ranks 1 and 3.
std::unique_ptr<CCondition> MakeEstimation() {
    const int n = GetNbMatch();
    std::string repartition;
    for (int m = 0; m < n; ++m) {
        const int home = 35 + 4 * (m % 6), draw = 25 + (m % 3) * 2;
        repartition += std::to_string(home) + ";" + std::to_string(draw) + ";" + std::to_string(100 - home - draw) + "-";
    }
    CGridInfo record;
    record.SetAll(1, 1, "LF15", "bench", n, 1.0f, "", "", "", repartition, 800000, "");
    auto c = std::make_unique<CConditionEstimation>();
    c->UpdateDistribution(record);
    c->SetMinSwitch(0, true);
    c->SetMinAmount(0, 20000);
    c->SetMaxSwitch(2, true);
    c->SetMaxAmount(2, 5000);
    return c;
}

// 1000 contest players with random predictions, a few doubles among them; bounds on the
// players with every result and with one error at most, and on the mean.
std::unique_ptr<CCondition> MakeContest() {
    SRand(13);
    CGridInfo record;
    for (int p = 0; p < 1000; ++p) record.GetPlayers().Add(p, "player", RandomGrid(p % 10 == 0));
    auto c = std::make_unique<CConditionConcoursLF>();
    c->UpdatePlayers(record);
    c->SetSwitch(0, CConditionConcoursLF::EXACT_MAX, true);
    c->SetBound(0, CConditionConcoursLF::EXACT_MAX, 0);
    c->SetSwitch(1, CConditionConcoursLF::AT_LEAST_MAX, true);
    c->SetBound(1, CConditionConcoursLF::AT_LEAST_MAX, 2);
    c->SetMeanMaxSwitch(true);
    c->SetMeanMax(GetNbMatch() / 3.0 + 0.3);
    c->UpdateActive();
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
    {"combinations", &MakeCombinations},
    {"preferences", &MakePreferences},
    {"odds", &MakeOdds},
    {"grid sets", &MakeGridSets},
    {"estimation", &MakeEstimation},
    {"contest 1000 players", &MakeContest},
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
