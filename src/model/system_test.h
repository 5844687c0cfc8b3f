#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "model/grid.h"
#include "model/grid_list.h"

class CCouponStakeTable;
class CGridInfo;
class CSystemDocument;

// The test of a final system against a result: how many grids reach each number of good
// results and what the system wins, from the draw's official payouts or from estimates.
// A match without a result sign counts as good for every grid.

inline constexpr int kTestRanks = 17;
// Index = number of good results.
using CTestCounts = std::array<int32_t, kTestRanks>;
using CTestLists = std::array<std::vector<int32_t>, kTestRanks>;

// The final grids of a system as they are tested: the multiple grids when there are any,
// else the reduced single grids. Neither list is owned.
struct CTestedGrids {
    const CGridList* multiple = nullptr;
    const CPackedGridList* singles = nullptr;
    // The number of grids to test, never more than the list holds; 0 for none.
    int32_t count = 0;
    // The count that the system is played with (-1 while the stage is not computed).
    int32_t playedCount = -1;

    bool IsMultiple() const { return multiple != nullptr; }
    // The signs of grid i as a multiple grid (a single grid's signs, or the grid itself).
    CGrid GetGrid(int32_t i) const;
    // The single grids that grid i plays.
    int32_t CountSingles(int32_t i) const;
};

// The document's multiple grids when their count is above 0, else its reduced single grids
// counted as played: in multiple form when the reduction kind is not 0 and the engine works
// from the precomputed systems, else the reduced count.
CTestedGrids GetTestedGrids(const CSystemDocument& doc);

// Index = number of good results: how many single grids of a multiple grid reach it
// against the result, counted without developing the grid. A match without a result sign
// is good for every single, as in TestSystem.
using CGoodResultCounts = std::array<int64_t, kTestRanks>;
CGoodResultCounts CountGoodResults(const CGrid& grid, const CGrid& result);

// The draw is a LotoFoot game with a distribution, so its payouts can be estimated.
bool CanEstimatePayouts(const CGridInfo& record);
// Estimates are used only when no official payout of ranks N to N-4 was entered.
bool UseEstimatedPayouts(const CGridInfo& record);

// Counts every grid against the result. counts[g] is the number of single grids with g good
// results (a multiple grid adds each of its singles); lists[g] the indices of the grids whose
// best single has g good results, in increasing order. total is the system's winnings.
void TestSystem(const CSystemDocument& doc, CGrid result, bool estimated, double& total, CTestCounts& counts,
                CTestLists& lists);
void TestGrids(const CTestedGrids& grids, const CGridInfo& record, CGrid result, bool estimated, double& total,
               CTestCounts& counts, CTestLists& lists);

// The tested grids best first, and cumulative[k] = number of them with at least k good
// results (k = 0 .. matches + 1, the last always 0).
void MakeTestedOrder(const CTestLists& lists, std::vector<int32_t>& order, std::vector<int32_t>& cumulative);

// One tested grid beside the result: per match whether it is right (only where the result
// has exactly one sign), how many matches are wrong and what the grid wins.
struct CGridVerdict {
    enum Mark : uint8_t { kBlank = 0, kGood = 1, kWrong = 2 };
    std::array<Mark, kMaxMatches> marks{};
    int wrong = 0;
    float winnings = 0;
};
CGridVerdict JudgeGrid(const CTestedGrids& grids, int32_t index, const CGridInfo& record, const CGrid& result,
                       bool estimated);

// One coupon of the per-coupon table against the result: a match without a result sign is
// an error here. The cost of the coupon is refunded when its stake number is the drawn one.
struct CCouponVerdict {
    int best = 99;  // fewest errors of its grids
    int64_t singles = 0;
    float cost = 0;
    float winnings = 0;
    bool refunded = false;
};
CCouponVerdict JudgeCoupon(const CTestedGrids& grids, const CCouponStakeTable& table, int32_t coupon,
                           const CGridInfo& record, const CGrid& result);

// Winnings of ranks N to N-4 (counts times payouts, single precision) and their total with
// the cost of the coupons of the drawn stake number.
struct CRankWinnings {
    std::array<float, 5> winnings{};
    float total = 0;
};
CRankWinnings ComputeRankWinnings(const std::array<float, 5>& payouts, const std::array<int32_t, 5>& counts,
                                  const CCouponStakeTable& table, int32_t stakeNumber);
