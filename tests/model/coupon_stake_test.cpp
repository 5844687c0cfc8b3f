/*
 * Checks the table that cuts a list of grids into coupons and sums the cost of the coupons sharing
 * a stake number. Splitting appends entries with an inclusive index range, a number of single
 * grids and stake number -1. Loading replaces the table, but only once the whole file has proved
 * valid. The cost also depends on the process-wide grid price, which is why the fixture resets the
 * grid settings before and after each test.
 */
#include "model/coupon_stake.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/archive.h"

// EXPECT_EQ needs this to compare entries. It stands outside the unnamed namespace so that
// argument-dependent lookup finds it from inside the test library.
bool operator==(const CCouponStake& a, const CCouponStake& b) {
    return a.first == b.first && a.last == b.last && a.singleGrids == b.singleGrids && a.stakeNumber == b.stakeNumber;
}

namespace {

class CouponStakeTest : public testing::Test {
protected:
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }

    static CPackedGridList Singles(int n) {
        // MakeEmpty gives a computed list of length 0; a default-constructed list would count as
        // not computed. The grids stay blank because splitting single grids depends on their
        // number alone.
        CPackedGridList l = CPackedGridList::MakeEmpty();
        for (int i = 0; i < n; ++i) l.Add(CPackedGrid());
        return l;
    }
    // A grid of 15 matches with the given number of doubles and trebles, "1" elsewhere.
    static CGrid Multiple(int doubles, int trebles) {
        // Doubles come first and trebles follow, so their sum must not exceed 15. The grid stands
        // for 2^doubles * 3^trebles single grids: (3, 0) gives 8 and (0, 2) gives 9.
        CGrid g;
        for (int m = 0; m < 15; ++m) g.SetSignSet(m, SIGN_1);
        for (int m = 0; m < doubles; ++m) g.SetSignSet(m, SIGN_1 | SIGN_N);
        for (int m = doubles; m < doubles + trebles; ++m) g.SetSignSet(m, SIGN_ALL);
        return g;
    }
    // The tuples hold the single grids before the stake number, the reverse of the file order that
    // StakeFile uses with the same tuple type.
    static std::vector<std::tuple<int, int, int, int>> Entries(const CCouponStakeTable& t) {
        std::vector<std::tuple<int, int, int, int>> v;
        for (int32_t i = 0; i < t.GetCount(); ++i) {
            const CCouponStake& e = t.GetEntry(i);
            v.emplace_back(e.first, e.last, e.singleGrids, e.stakeNumber);
        }
        return v;
    }
};

using E = std::tuple<int, int, int, int>;

TEST_F(CouponStakeTest, SplitsSingleGridsIntoCouponsOfEightWithAShortLastOne) {
    CCouponStakeTable t;
    const CPackedGridList seventeen = Singles(17);
    EXPECT_EQ(t.SplitSingleGrids(seventeen, 17, 8), 3);
    EXPECT_EQ(Entries(t), (std::vector<E>{{0, 7, 8, -1}, {8, 15, 8, -1}, {16, 16, 1, -1}}));
    // The table refers to the caller's own list, not to a copy, so that list must live as long as
    // this pointer is used.
    EXPECT_EQ(t.GetSplitList(), &seventeen);

    // An exact multiple; the table is not emptied first.
    const CPackedGridList sixteen = Singles(16);
    EXPECT_EQ(t.SplitSingleGrids(sixteen, 16, 8), 2);
    EXPECT_EQ(t.GetCount(), 5);
    // The second split starts again at grid 0, so its second coupon, 8 to 15, equals that of the
    // first split.
    EXPECT_EQ(t.GetEntry(4), t.GetEntry(1));
}

TEST_F(CouponStakeTest, MultipleGridCouponsCountTheirSingleGrids) {
    CGridList grids = CGridList::MakeEmpty();
    grids.Add(Multiple(2, 0));  // 4 single grids
    grids.Add(Multiple(1, 0));  // 2
    grids.Add(Multiple(3, 0));  // 8
    CCouponStakeTable t;
    // The coupon size counts multiple grids, not singles: grids 0 and 1 hold 4 + 2 singles, and
    // grid 2 is left with its 8.
    EXPECT_EQ(t.SplitGrids(grids, 3, 2), 2);
    EXPECT_EQ(Entries(t), (std::vector<E>{{0, 1, 6, -1}, {2, 2, 8, -1}}));
    t.RemoveAll();
    grids.Add(Multiple(0, 2));  // 9
    EXPECT_EQ(t.SplitGrids(grids, 4, 4), 1);
    EXPECT_EQ(Entries(t), (std::vector<E>{{0, 3, 23, -1}}));
}

TEST_F(CouponStakeTest, NoGridsOrNoCouponSizeMakeNoCoupon) {
    CCouponStakeTable t;
    const CPackedGridList none = CPackedGridList::MakeEmpty();
    const CPackedGridList notComputed;
    const CPackedGridList five = Singles(5);
    EXPECT_EQ(t.SplitSingleGrids(none, 0, 8), 0);
    // A list that was never computed has count -1 and is treated like an empty one.
    EXPECT_EQ(t.SplitSingleGrids(notComputed, -1, 8), 0);
    EXPECT_EQ(t.SplitSingleGrids(five, 5, 0), 0);
    EXPECT_EQ(t.SplitSingleGrids(five, 5, -3), 0);
    EXPECT_EQ(t.GetCount(), 0);
    // A count beyond the list is held to the list.
    EXPECT_EQ(t.SplitSingleGrids(five, 9, 8), 1);
    EXPECT_EQ(Entries(t), (std::vector<E>{{0, 4, 5, -1}}));
}

TEST_F(CouponStakeTest, StakeCostSumsTheCouponsOfOneStakeNumber) {
    CCouponStakeTable t;
    t.Add(0, 7, 8, 3);
    t.Add(8, 15, 8, 3);
    t.Add(16, 16, 1, -1);
    t.Add(17, 20, 4, 5);
    EXPECT_FLOAT_EQ(t.GetStakeCost(3), 16.0f);
    EXPECT_FLOAT_EQ(t.GetStakeCost(5), 4.0f);
    EXPECT_FLOAT_EQ(t.GetStakeCost(7), 0.0f);
    // -1 marks a coupon without a stake, so the entry added with it costs nothing under that
    // number.
    EXPECT_FLOAT_EQ(t.GetStakeCost(-1), 0.0f);
    EXPECT_FLOAT_EQ(t.GetStakeCost(0), 0.0f);
    SetGridPrice(2.5f);
    // The price is applied when the cost is asked for, so entries added earlier follow the change:
    // 16 * 2.5.
    EXPECT_FLOAT_EQ(t.GetStakeCost(3), 40.0f);
}

TEST_F(CouponStakeTest, SerializeStoresTheStakeNumberBeforeTheSingleGrids) {
    CCouponStakeTable t;
    // Four different values, so that two swapped fields would show.
    t.Add(1, 2, 3, 4);
    CArchive store;
    t.Serialize(store);
    CArchive check(store.Bytes());
    EXPECT_EQ(check.ReadInt32(), 1);
    EXPECT_EQ(check.ReadInt32(), 1);  // first
    EXPECT_EQ(check.ReadInt32(), 2);  // last
    EXPECT_EQ(check.ReadInt32(), 4);  // stake number
    EXPECT_EQ(check.ReadInt32(), 3);  // single grids
    EXPECT_EQ(check.Remaining(), 0u);

    CArchive load(store.TakeBytes());
    CCouponStakeTable read;
    // Loading replaces what the table held, whereas splitting adds to it.
    read.Add(9, 9, 9, 9);
    read.Serialize(load);
    EXPECT_EQ(Entries(read), (std::vector<E>{{1, 2, 3, 4}}));
}

TEST_F(CouponStakeTest, ACountBeyondTheFileIsRejectedAndTheTableKept) {
    CArchive store;
    // The count promises a million entries but only four more bytes follow.
    store << int32_t(1000000) << int32_t(0);
    CArchive load(store.TakeBytes());
    CCouponStakeTable t;
    t.Add(1, 2, 3, 4);
    EXPECT_THROW(t.Serialize(load), CArchiveException);
    EXPECT_EQ(t.GetCount(), 1);
}

// Count, then first, last, stake number and single grids per entry, as the file holds them.
CArchive StakeFile(const std::vector<E>& entries) {
    CArchive store;
    store << static_cast<int32_t>(entries.size());
    for (const auto& [first, last, stake, singles] : entries)
        store << int32_t(first) << int32_t(last) << int32_t(stake) << int32_t(singles);
    return CArchive(store.TakeBytes());
}

TEST_F(CouponStakeTest, AStakeOfHugeCouponsCostsTheirSumWithoutWrapping) {
    CArchive load = StakeFile({{0, 0, 3, INT32_MAX}, {1, 1, 3, INT32_MAX}, {2, 2, 3, 2}});
    CCouponStakeTable t;
    t.Serialize(load);
    // 2147483647 * 2 + 2 is exactly 2^32, which a 32-bit sum would wrap to 0.
    EXPECT_FLOAT_EQ(t.GetStakeCost(3), 4294967296.0f);
}

TEST_F(CouponStakeTest, NegativeCountsInTheFileAreRejectedAndTheTableKept) {
    // One negative field per case: first, last, then single grids. The valid entry in front must
    // not reach the table either.
    for (const E& bad : {E{-2, 0, 1, 8}, E{0, -2, 1, 8}, E{0, 7, 1, -8}}) {
        CArchive load = StakeFile({{0, 7, 1, 8}, bad});
        CCouponStakeTable t;
        t.Add(1, 2, 3, 4);
        EXPECT_THROW(t.Serialize(load), CArchiveException);
        EXPECT_EQ(Entries(t), (std::vector<E>{{1, 2, 3, 4}}));
    }
}

}  // namespace
