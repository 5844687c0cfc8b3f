#pragma once
#include <cstdint>
#include <vector>

#include "model/grid_list.h"

class CArchive;

// One coupon of the final system: its grids (positions in the final grids), how many
// single grids it plays and the stake number the user gave it (-1 = not entered).
struct CCouponStake {
    int32_t first = -1;
    int32_t last = -1;
    int32_t singleGrids = -1;
    int32_t stakeNumber = -1;
};

// The final grids split into coupons. Coupons with the same stake number make one stake.
class CCouponStakeTable {
public:
    CCouponStakeTable() { m_entries.reserve(16); }
    virtual ~CCouponStakeTable() = default;
    CCouponStakeTable(const CCouponStakeTable&) = default;
    CCouponStakeTable& operator=(const CCouponStakeTable&) = default;

    // Count, then per entry first, last, stake number, single grids (not the memory order).
    virtual void Serialize(CArchive& ar);

    int32_t Add(int32_t first, int32_t last, int32_t singleGrids, int32_t stakeNumber);
    void RemoveAll();

    // Adds one coupon per gridsPerCoupon grids of the first count grids (the last one may
    // be short) and returns the number added; the table is not emptied first. No grid makes
    // no coupon, and a coupon size below 1 adds nothing.
    int32_t SplitGrids(const CGridList& grids, int32_t count, int32_t gridsPerCoupon);
    int32_t SplitSingleGrids(const CPackedGridList& grids, int32_t count, int32_t gridsPerCoupon);

    // The single grids of every coupon with that stake number times the price of one grid;
    // 0 for a number below 1.
    float GetStakeCost(int32_t stakeNumber) const;

    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    CCouponStake& GetEntry(int32_t i) { return m_entries[static_cast<size_t>(i)]; }
    const CCouponStake& GetEntry(int32_t i) const { return m_entries[static_cast<size_t>(i)]; }
    // The list last split, to recognise it; never read through.
    const void* GetSplitList() const { return m_splitList; }

private:
    template <class List, class CountSingles>
    int32_t Split(const List& grids, int32_t count, int32_t gridsPerCoupon, CountSingles countSingles);

    std::vector<CCouponStake> m_entries;
    const void* m_splitList = nullptr;
};
