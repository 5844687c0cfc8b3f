/*
 * Keeps the coupons of a split system, stores them in an archive and prices the stakes they form.
 * Both public split calls go through the Split template, which cuts the grids into consecutive
 * ranges and asks a callback for the single grids of each range. New coupons get stake number -1,
 * so they count towards no stake until GetEntry is used to set one.
 */
#include "model/coupon_stake.h"

#include <algorithm>
#include <cstdint>

#include "model/grid_factory.h"
#include "platform/archive.h"

void CCouponStakeTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << GetCount();
        for (const CCouponStake& e : m_entries) ar << e.first << e.last << e.stakeNumber << e.singleGrids;
        return;
    }
    const int32_t count = ar.ReadInt32();
    // One entry takes 16 bytes in the file, four 32-bit fields.
    ar.CheckCount(count, 16);
    // Filled apart from m_entries, so an exception on a damaged entry leaves the table as it was.
    std::vector<CCouponStake> read(static_cast<size_t>(count));
    for (CCouponStake& e : read) {
        ar >> e.first >> e.last >> e.stakeNumber >> e.singleGrids;
        // -1 is "none"; a count below it would subtract from the cost of its stake.
        if (e.first < -1 || e.last < -1 || e.singleGrids < -1) throw CArchiveException("damaged coupon stake table");
    }
    m_entries = std::move(read);
}

int32_t CCouponStakeTable::Add(int32_t first, int32_t last, int32_t singleGrids, int32_t stakeNumber) {
    m_entries.push_back({first, last, singleGrids, stakeNumber});
    return GetCount() - 1;
}

void CCouponStakeTable::RemoveAll() { m_entries.clear(); }

template <class List, class CountSingles>
int32_t CCouponStakeTable::Split(const List& grids, int32_t count, int32_t gridsPerCoupon, CountSingles countSingles) {
    // Recorded before the early return, so a split that adds nothing still changes the remembered
    // list.
    m_splitList = &grids;
    count = std::min(count, grids.size());
    if (count <= 0 || gridsPerCoupon < 1) return 0;
    // Rounds up: 10 grids at 4 per coupon give 9 / 4 + 1 = 3 coupons, holding 0..3, 4..7 and 8..9.
    const int32_t coupons = (count - 1) / gridsPerCoupon + 1;
    for (int32_t i = 0; i < coupons; ++i) {
        const int32_t first = i * gridsPerCoupon;
        const int32_t last = std::min((i + 1) * gridsPerCoupon, count) - 1;
        Add(first, last, countSingles(first, last), -1);
    }
    return coupons;
}

int32_t CCouponStakeTable::SplitGrids(const CGridList& grids, int32_t count, int32_t gridsPerCoupon) {
    return Split(grids, count, gridsPerCoupon, [&grids](int32_t first, int32_t last) {
        // Many multiple grids on one coupon can pass 32 bits; the field keeps what it can.
        int64_t singles = 0;
        for (int32_t g = first; g <= last; ++g) singles += CountSingleGrids(*grids[g]);
        return static_cast<int32_t>(std::min<int64_t>(singles, INT32_MAX));
    });
}

int32_t CCouponStakeTable::SplitSingleGrids(const CPackedGridList& grids, int32_t count, int32_t gridsPerCoupon) {
    return Split(grids, count, gridsPerCoupon, [](int32_t first, int32_t last) { return last - first + 1; });
}

float CCouponStakeTable::GetStakeCost(int32_t stakeNumber) const {
    // Without this test, -1 would price all coupons that have no number as one stake.
    if (stakeNumber <= 0) return 0;
    int64_t singles = 0;
    for (const CCouponStake& e : m_entries)
        if (e.stakeNumber == stakeNumber) singles += e.singleGrids;
    return static_cast<float>(singles) * GetGridPrice();
}
