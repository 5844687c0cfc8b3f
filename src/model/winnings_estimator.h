#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/grid.h"
#include "model/grid_list.h"
#include "model/repartition.h"

// Estimates of what one winning single grid pays at each rank of a draw, from how the
// other players predicted and the first-rank amount: the less played the grid, the higher
// the payouts. -1 means nobody else wins that rank (ranks 1 and 2), or no estimate.
// Also keeps statistics of the estimates over a list of grids.
class CWinningsEstimator {
public:
    static constexpr int kRanks = 5;
    static constexpr int kClasses = 11;
    static constexpr int32_t kDefaultAmount = 150000;
    // Rank values r1 .. r5 at indexes 0 .. 4.
    using CEstimates = std::array<double, kRanks>;

    CWinningsEstimator();
    CWinningsEstimator(const CRepartition& repartition, int32_t amount);

    void Estimate(const CPackedGrid& grid, double& r1, double& r2, double& r3, double& r4, double& r5) const;
    void Estimate(const CPackedGrid& grid, CEstimates& r) const;
    // Games of 15 (and 14 or fewer, but 7) matches. Allocation-free: it runs on every grid
    // of a system.
    void Estimate15(const CPackedGrid& grid, int depth, CEstimates& r) const;
    // Games of 7 matches: r1 and r2 only.
    void Estimate7(const CPackedGrid& grid, int depth, double& r1, double& r2) const;
    // The recursion exactly as designed; Estimate15 computes the same values faster.
    void Estimate15Reference(const CPackedGrid& grid, int depth, CEstimates& r) const;

    // "Personne" / "-" for -1, else the value with a precision that falls as it grows, a
    // space and the euro sign.
    static std::string FormatEstimate(int rank, double value);
    // Returns the number of ranks shown: 2 for a game of 7 matches, else 4.
    int GetEstimateTexts(const CPackedGrid& grid, std::string texts[kRanks]) const;

    void ResetStatistics();
    void AddGrid(const CPackedGrid& grid);
    void ComputeMeans();
    int32_t ComputeStatistics(const CPackedGridList& grids, int32_t count);
    // Returns the number of single grids the multiple grids develop into.
    int32_t ComputeStatisticsOfGrids(const CGridList& grids, int32_t count);

    // What the grid can expect to win once the matches without a result sign are played,
    // averaged over the signs it covers there; at most the first-rank amount.
    double ExpectedWinnings(const CGrid& result, const CGrid& grid) const;
    double ExpectedWinningsOfPacked(const CGrid& result, const CPackedGrid& grid) const;

    int32_t GetAmount() const { return m_amount; }
    void SetAmount(int32_t amount) { m_amount = amount; }
    const CRepartition& GetRepartition() const { return m_repartition; }
    void SetRepartition(const CRepartition& repartition);

    int32_t GetLimit(int c) const { return m_limits[static_cast<size_t>(c)]; }
    int32_t GetClassCount(int c, int rank) const { return m_counts[static_cast<size_t>(c)][static_cast<size_t>(rank)]; }
    double GetMinimum(int rank) const { return m_min[static_cast<size_t>(rank)]; }
    double GetMaximum(int rank) const { return m_max[static_cast<size_t>(rank)]; }
    // The sum until ComputeMeans.
    double GetMean(int rank) const { return m_mean[static_cast<size_t>(rank)]; }
    int32_t GetGridCount() const { return m_gridCount; }

private:
    // Per match and sign set (all 16 values of a packed grid's four bits): p(k) as the
    // estimates read it, its floor at 1 for the product, and what the neighbour search
    // compares. Flat, so a product walks one small block.
    using CSignTable = std::array<std::array<double, 16>, kMaxMatches>;

    void Refresh();
    // Both walk the packed grid's word: match m in bits 4m .. 4m + 3.
    double Product(uint64_t grid, int matches) const;
    bool FindNeighbour(uint64_t grid, int matches, uint64_t& neighbour) const;
    // Steps of Estimate15 before the neighbour, from the grid alone, for the first ranks
    // (the others are left at -1).
    void Estimate15Base(uint64_t grid, int ranks, CEstimates& r) const;
    void Estimate15Reference(uint64_t grid, int depth, CEstimates& r) const;
    void Estimate15Merge(const CEstimates& neighbour, CEstimates& r) const;
    void Estimate15Caps(CEstimates& r) const;

    int32_t m_amount = kDefaultAmount;
    std::array<int32_t, kClasses> m_limits{};
    std::array<std::array<int32_t, kRanks>, kClasses> m_counts{};
    std::array<double, kRanks> m_min{}, m_max{}, m_mean{};
    int32_t m_gridCount = 0;
    CRepartition m_repartition;
    CSignTable m_percent{};
    CSignTable m_factor{};
    std::array<std::array<int32_t, 16>, kMaxMatches> m_truncated{};
    std::array<uint8_t, kMaxMatches> m_mostPlayed{};
};
