/*
 * Scores the grids of a system against a result. GetTestedGrids chooses the list to test,
 * TestGrids sorts its grids by number of good results and adds up the winnings, and
 * MakeTestedOrder turns that sorting into one best-first order. JudgeGrid and JudgeCoupon give the
 * verdict on a single grid or coupon. CTestedGrids only points into the document's lists, so it
 * must be fetched again after a stage is dropped or replaced.
 */
#include "model/system_test.h"

#include <algorithm>
#include <bit>

#include "model/coupon_stake.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "model/percentage_generator.h"
#include "model/system_document.h"

// Answers with a copy in both forms; a packed single is unpacked first. The index is not checked
// here, so it must be below count.
CGrid CTestedGrids::GetGrid(int32_t i) const {
    if (multiple) return *(*multiple)[i];
    CGrid grid;
    PackedGridToGrid((*singles)[i], grid);
    return grid;
}

int32_t CTestedGrids::CountSingles(int32_t i) const { return multiple ? CountSingleGrids(*(*multiple)[i]) : 1; }

CTestedGrids GetTestedGrids(const CSystemDocument& doc) {
    CTestedGrids grids;
    // Multiple grids, when there are any, are what is played, so they take precedence over the
    // reduced singles.
    if (doc.GetMultipleCount() > 0) {
        grids.multiple = &doc.GetMultipleList();
        grids.playedCount = doc.GetMultipleCount();
        grids.count = grids.playedCount;
        return grids;
    }
    grids.singles = &doc.GetReducedList();
    const bool multipleForm =
        GetMultipleReducedGrids() != 0 && doc.GetEngine().GetMode() == CReductorEngine::MODE_LIBRARY;
    grids.playedCount = multipleForm ? doc.GetReducedMultipleCount() : doc.GetReducedCount();
    // The played count of a multiple-form library system may differ from the singles held:
    // never read past the list.
    grids.count = std::clamp(grids.playedCount, 0, grids.singles->size());
    return grids;
}

CGoodResultCounts CountGoodResults(const CGrid& grid, const CGrid& result) {
    // Per match, a single takes one of the grid's signs: good ones (in the result's set, or
    // any where the result has none) and wrong ones. The singles with k good results are the
    // coefficient of x^k in the product over the matches of (good x + wrong).
    CGoodResultCounts poly{};
    poly[0] = 1;
    const int n = GetNbMatch();
    for (int m = 0; m < n; ++m) {
        const uint8_t signs = grid.GetSignSet(m);
        // A match without a result counts all the grid's signs as good, so it adds no errors.
        const uint8_t open = result.GetSignCount(m) == 0 ? signs : result.GetSignSet(m);
        const int64_t good = std::popcount(static_cast<uint8_t>(signs & open));
        const int64_t wrong = std::popcount(signs) - good;
        // Runs downwards because poly[k - 1] must still hold the value from before this match. A
        // double (1 good, 1 wrong) gives 1, 1; a treble after it (1 good, 2 wrong) gives 2, 3, 1:
        // six singles, one of them all good.
        for (size_t k = static_cast<size_t>(m) + 1; k > 0; --k) poly[k] = poly[k] * wrong + poly[k - 1] * good;
        poly[0] *= wrong;
    }
    return poly;
}

bool CanEstimatePayouts(const CGridInfo& record) { return HasLotoFootDistribution(record); }

bool UseEstimatedPayouts(const CGridInfo& record) {
    double official = 0;
    for (int k = 0; k < 5; ++k) official += record.GetPayout(k);
    // A single official amount is enough to turn the estimates off.
    return official == 0.0 && CanEstimatePayouts(record);
}

namespace {

int CountUnset(const CGrid& result) { return result.CountMatchesWithSigns(0); }

double EstimatedTotal(const CGridInfo& record, const CGrid& result, const CTestCounts& counts, int n) {
    CPackedGrid single;
    GridToPackedGrid(result, single);
    for (int m = 0; m < n; ++m)
        if (single.GetSign(m) == 0) single.SetSign(m, SIGN_ALL);
    CWinningsEstimator::CEstimates e{};
    record.GetEstimator().Estimate(single, e);
    const int32_t amount = record.GetEstimator().GetAmount();
    // -1: nobody else is expected to win the rank, so a winner takes its whole amount.
    double total = (e[0] == -1.0 && counts[n] > 0) ? amount : counts[n] * e[0];
    // Same rule as for the first rank, but with half the amount, rounded down. With no winner the
    // product is zero, so the -1 never lowers the total.
    total += (e[1] == -1.0 && counts[n - 1] > 0) ? amount / 2 : counts[n - 1] * e[1];
    if (n > 7) {
        // Lower ranks without an estimate add nothing rather than a negative amount.
        for (int k = 2; k < 5; ++k)
            if (e[k] != -1.0) total += counts[n - k] * e[k];
        total = std::min(total, static_cast<double>(amount));
    }
    return total;
}

}  // namespace

void TestGrids(const CTestedGrids& grids, const CGridInfo& record, CGrid result, bool estimated, double& total,
               CTestCounts& counts, CTestLists& lists) {
    const int n = GetNbMatch();
    counts.fill(0);
    for (auto& list : lists) list.clear();
    total = 0;

    const int unset = CountUnset(result);
    for (int32_t i = 0; i < grids.count; ++i) {
        if (!grids.IsMultiple()) {
            // CountErrors includes the matches without a result, so they are taken off again: with
            // 7 matches, 2 of them unset and 3 errors counted, one is real and 6 are good.
            const int good = n - (result.CountErrors(*(*grids.singles)[i]) - unset);
            ++counts[static_cast<size_t>(good)];
            lists[static_cast<size_t>(good)].push_back(i);
            continue;
        }
        const CGrid& grid = *(*grids.multiple)[i];
        const int good = n - (result.CountDifferences(grid) - unset);
        // A multiple grid is listed once but counted by its singles. One double with a good and a
        // wrong sign, all else good, is listed under n and adds one to both n and n - 1.
        lists[static_cast<size_t>(good)].push_back(i);
        if (CountSingleGrids(grid) > 1) {
            const CGoodResultCounts singles = CountGoodResults(grid, result);
            for (size_t k = 0; k < singles.size(); ++k)
                counts[k] = static_cast<int32_t>(std::min<int64_t>(counts[k] + singles[k], INT32_MAX));
        } else {
            ++counts[static_cast<size_t>(good)];
        }
    }
    if (grids.count <= 0) return;

    if (estimated) {
        total = EstimatedTotal(record, result, counts, n);
        return;
    }
    // Payout rank k belongs to n - k good results; the test against n keeps the index from going
    // below zero in a game of 3 matches.
    for (int k = 0; k <= 4 && k <= n; ++k) total += counts[static_cast<size_t>(n - k)] * record.GetPayout(k);
}

void TestSystem(const CSystemDocument& doc, CGrid result, bool estimated, double& total, CTestCounts& counts,
                CTestLists& lists) {
    TestGrids(GetTestedGrids(doc), doc.GetGridInfo(), result, estimated, total, counts, lists);
}

void MakeTestedOrder(const CTestLists& lists, std::vector<int32_t>& order, std::vector<int32_t>& cumulative) {
    const int n = GetNbMatch();
    order.clear();
    // Two more than n, so that cumulative[k + 1] exists for k = n and is 0. If one grid has 7 good
    // and two have 6, cumulative[7] is 1 and cumulative[6] is 3; their difference is the number
    // with exactly 6.
    cumulative.assign(static_cast<size_t>(n) + 2, 0);
    for (int k = n; k >= 0; --k) {
        const auto& list = lists[static_cast<size_t>(k)];
        order.insert(order.end(), list.begin(), list.end());
        cumulative[static_cast<size_t>(k)] = static_cast<int32_t>(order.size());
    }
}

CGridVerdict JudgeGrid(const CTestedGrids& grids, int32_t index, const CGridInfo& record, const CGrid& result,
                       bool estimated) {
    CGridVerdict verdict;
    // An index outside the list gives the untouched default verdict.
    if (index < 0 || index >= grids.count) return verdict;
    const int n = GetNbMatch();
    const CGrid grid = grids.GetGrid(index);
    for (int m = 0; m < n; ++m) {
        // Only a match with exactly one result sign is judged; the others keep their initial mark
        // and add no error.
        if (result.GetSignCount(m) != 1) continue;
        if (grid.GetSignSet(m) & result.GetSignSet(m)) {
            verdict.marks[static_cast<size_t>(m)] = CGridVerdict::kGood;
        } else {
            verdict.marks[static_cast<size_t>(m)] = CGridVerdict::kWrong;
            ++verdict.wrong;
        }
    }
    const CWinningsEstimator& estimator = record.GetEstimator();
    std::array<double, CGridInfo::kPayoutRanks> payouts{};
    for (int k = 0; k < CGridInfo::kPayoutRanks; ++k) payouts[static_cast<size_t>(k)] = record.GetPayout(k);
    double x;
    if (grids.IsMultiple()) {
        // For a multiple grid the winnings are the sum over its singles, so they cannot be read
        // from verdict.wrong alone.
        x = estimated ? estimator.ExpectedWinnings(result, grid) : SumValueByErrors(grid, result, payouts);
    } else {
        const CPackedGrid& single = *(*grids.singles)[index];
        x = estimated ? estimator.ExpectedWinningsOfPacked(result, single) : payouts[static_cast<size_t>(verdict.wrong)];
    }
    verdict.winnings = static_cast<float>(x);
    return verdict;
}

CCouponVerdict JudgeCoupon(const CTestedGrids& grids, const CCouponStakeTable& table, int32_t coupon,
                           const CGridInfo& record, const CGrid& result) {
    CCouponVerdict verdict;
    if (coupon < 0 || coupon >= table.GetCount()) return verdict;
    const CCouponStake& entry = table.GetEntry(coupon);
    std::array<double, CGridInfo::kPayoutRanks> payouts{};
    for (int k = 0; k < CGridInfo::kPayoutRanks; ++k) payouts[static_cast<size_t>(k)] = record.GetPayout(k);
    double winnings = 0;
    // A table kept from another system may name grids that are no longer there.
    const int32_t last = std::min(entry.last, grids.count - 1);
    // entry.last is inclusive. An entry for grids 8 to 15 over a list of 12 is read from 8 to 11.
    for (int32_t i = std::max(entry.first, 0); i <= last; ++i) {
        int errors;
        if (grids.IsMultiple()) {
            const CGrid& grid = *(*grids.multiple)[i];
            verdict.singles += CountSingleGrids(grid);
            errors = result.CountDifferences(grid);
            winnings += SumValueByErrors(grid, result, payouts);
        } else {
            const CPackedGrid& grid = *(*grids.singles)[i];
            ++verdict.singles;
            errors = result.CountErrors(grid);
            winnings += ValueByErrors(grid, result, payouts);
        }
        verdict.best = std::min(verdict.best, errors);
    }
    verdict.winnings = static_cast<float>(winnings);
    verdict.cost = static_cast<float>(verdict.singles) * GetGridPrice();
    // A stake number of 0 or less is never refunded, even when the record's number is the same.
    verdict.refunded = entry.stakeNumber > 0 && entry.stakeNumber == record.GetStakeNumber();
    // Runs after the cost is known: the refund is the coupon's whole stake, added to what its
    // grids won.
    if (verdict.refunded) verdict.winnings += verdict.cost;
    return verdict;
}

// Both arrays are indexed by rank, best first. Payouts 100 and 10 with counts 1 and 3 make 130; a
// refunded stake of 8 brings the total to 138 and shows in no rank.
CRankWinnings ComputeRankWinnings(const std::array<float, 5>& payouts, const std::array<int32_t, 5>& counts,
                                  const CCouponStakeTable& table, int32_t stakeNumber) {
    CRankWinnings result;
    for (size_t k = 0; k < 5; ++k) {
        result.winnings[k] = static_cast<float>(counts[k]) * payouts[k];
        result.total += result.winnings[k];
    }
    result.total += table.GetStakeCost(stakeNumber);
    return result;
}
