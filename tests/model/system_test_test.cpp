/*
 * Scores played grids against a draw result and checks the counts, the lists of grid positions and
 * the money that come out. Grids and results are written as short strings, which the fixture turns
 * into packed single grids or sign-set grids and passes on as a view over one list or the other.
 * The scoring calls write into the fixture's total, counts and lists, so old values are still
 * there when the next call begins and have to be replaced. The number of matches is a global
 * setting: a test that needs another one sets it before building its grids.
 */
#include "model/system_test.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/coupon_stake.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "model/system_document.h"
#include "support/allocation_limit.h"

namespace {

class SystemTestTest : public testing::Test {
protected:
    // These settings outlive a test, so they are reset on both sides of it: before, against
    // whatever ran earlier in the program, and after, so that a SetNbMatch or SetGridPrice made
    // here does not reach other tests.
    void SetUp() override {
        ResetGridSettings();
        ResetDocumentSettings();
    }
    void TearDown() override {
        ResetGridSettings();
        ResetDocumentSettings();
    }

    // One character per match: '1', 'N', '2', '-' for none, or a digit mask ("3" = 1N).
    static CGrid Grid(const std::string& signs) {
        CGrid g;
        for (int m = 0; m < GetNbMatch(); ++m) g.SetSignSet(m, 0);
        for (size_t m = 0; m < signs.size(); ++m) {
            const char c = signs[m];
            // The signs are tested before the digits, so '2' means the sign 2 and not mask 2.
            // Other digits are taken as bits: "3" is 1 + 2, the signs 1 and N, and "7" is all
            // three. Matches past the end of the string keep the 0 set above.
            const uint8_t set = c == '1' ? SIGN_1 : c == 'N' ? SIGN_N : c == '2' ? SIGN_2 : c == '-' ? 0 : c - '0';
            g.SetSignSet(static_cast<int>(m), set);
        }
        return g;
    }
    static CPackedGrid Packed(const std::string& signs) {
        CPackedGrid p;
        GridToPackedGrid(Grid(signs), p);
        return p;
    }
    static CPackedGridList Singles(std::initializer_list<const char*> grids) {
        CPackedGridList l = CPackedGridList::MakeEmpty();
        for (const char* g : grids) l.Add(Packed(g));
        return l;
    }
    static CGridList Multiples(std::initializer_list<const char*> grids) {
        CGridList l = CGridList::MakeEmpty();
        for (const char* g : grids) l.Add(Grid(g));
        return l;
    }
    // The view holds the address of the list, not a copy, so the list has to outlive it. Exactly
    // one of the two pointers is set.
    static CTestedGrids Of(const CPackedGridList& l) { return {nullptr, &l, l.size(), l.GetCount()}; }
    static CTestedGrids Of(const CGridList& l) { return {&l, nullptr, l.size(), l.GetCount()}; }

    // A LotoFoot draw of 15 matches, every match predicted 50 / 30 / 20.
    static void MakeLotoFoot(CGridInfo& record, int32_t firstRank) {
        std::string text;
        for (int m = 0; m < 15; ++m) text += m ? "-50;30;20" : "50;30;20";
        record.SetAll(1234, -1, "LF15", "LF15 test", 15, 1.0f, "", "", "", text, firstRank, "");
    }

    CGridInfo record;
    double total = -1;
    CTestCounts counts{};
    CTestLists lists;
};

TEST_F(SystemTestTest, SingleGridsCountTheirGoodResultsAndAnOpenMatchIsGoodForAll) {
    SetNbMatch(4);
    const CPackedGridList grids = Singles({"1111", "1N11", "2N22", "1112"});
    // Counts and lists are indexed by the number of good results, from 0 to N: {1, 0, 0, 2, 1} is
    // one grid with none, two with three and one with four. The two vectors hold positions in the
    // list of grids, in rising order.
    struct Case {
        const char* result;
        CTestCounts counts;
        std::vector<int32_t> atFour, atThree;
    } cases[] = {
        {"1111", {1, 0, 0, 2, 1}, {0}, {1, 3}},
        // Match 3 open: a good result for every grid.
        {"111-", {0, 1, 0, 1, 2}, {0, 3}, {1}},
        {"----", {0, 0, 0, 0, 4}, {0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        TestGrids(Of(grids), record, Grid(c.result), false, total, counts, lists);
        EXPECT_EQ(counts, c.counts) << c.result;
        EXPECT_EQ(lists[4], c.atFour) << c.result;
        EXPECT_EQ(lists[3], c.atThree) << c.result;
        EXPECT_EQ(total, 0.0) << c.result;
    }
}

TEST_F(SystemTestTest, AMultipleGridIsListedOnceButEverySingleIsCounted) {
    SetNbMatch(3);
    // 3 is "1" or draw: 3N1 develops into 1N1 and NN1.
    const CGridList grids = Multiples({"3N1", "222", "7N1"});
    TestGrids(Of(grids), record, Grid("1N1"), false, total, counts, lists);
    // 3N1: 1N1 (3) and NN1 (2); 222: 0; 7N1: 1N1 (3), NN1 (2), 2N1 (2).
    EXPECT_EQ(counts, (CTestCounts{1, 0, 3, 2}));
    EXPECT_EQ(lists[3], (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(lists[0], (std::vector<int32_t>{1}));
    // Each multiple grid stands only under its best single: 7N1 also has singles with two good
    // results, yet this list stays empty although counts[2] is 3.
    EXPECT_TRUE(lists[2].empty());
}

// The multiple grids are counted without being developed: the same counts and winnings as
// testing every single grid that they develop into, one by one.
TEST_F(SystemTestTest, MultipleGridsCountAsTheirDevelopedSingles) {
    std::mt19937 rng(18);
    for (int n : {3, 7, 12, 15, 16}) {
        SetNbMatch(n);
        MakeLotoFoot(record, 1000000);
        // Every rank pays a different amount, so a single counted at the wrong rank changes the
        // total.
        for (int k = 0; k < 5; ++k) record.SetPayout(k, 1000.0 / (k + 1) + 0.37);
        for (int round = 0; round < 20; ++round) {
            // Mostly single signs, so that the straight version stays small.
            CGridList multiple = CGridList::MakeEmpty();
            for (int g = 0; g < 4; ++g) {
                CGrid grid;
                // All 16 matches get signs even when the game is shorter, so both ways of counting
                // must also agree about signs beyond the last match.
                for (int m = 0; m < 16; ++m) {
                    const bool several = rng() % 4 == 0;
                    grid.SetSignSet(m, static_cast<uint8_t>(several ? 1 + rng() % 7 : 1 << (rng() % 3)));
                }
                multiple.Add(grid);
            }
            // Results with open matches and several signs on a match.
            CGrid result;
            for (int m = 0; m < 16; ++m) result.SetSignSet(m, static_cast<uint8_t>(rng() % 8));
            const CPackedGridList singles = DevelopGridArray(multiple);
            for (bool estimated : {false, true}) {
                CTestCounts straight{};
                double straightTotal = -1;
                // Both calls fill the same lists, which are not compared: positions among the
                // singles and among the multiple grids differ. The totals are compared exactly, so
                // both ways have to arrive at the same double.
                TestGrids(Of(singles), record, result, estimated, straightTotal, straight, lists);
                TestGrids(Of(multiple), record, result, estimated, total, counts, lists);
                EXPECT_EQ(counts, straight) << n << " " << round;
                EXPECT_EQ(total, straightTotal) << n << " " << round;
            }
        }
    }
}

TEST_F(SystemTestTest, AFifteenTrebleGridIsTestedWithoutRoomForItsSingles) {
    // Where the limit cannot take hold of operator new, the test would pass without proving
    // anything.
    if (!CAllocationLimit::IsAvailable()) GTEST_SKIP() << "operator new belongs to the sanitizer";
    SetNbMatch(15);
    const CGridList grids = Multiples({"777777777777777"});
    CGrid result = Grid("1N21N21N21N21N2");
    result.SetSignSet(3, 0);
    {
        // 14,348,907 singles would take some 230 MB.
        const CAllocationLimit limit(1024 * 1024);
        // The limit lasts for this block only: the grid and the result are built before it, and
        // the checks that follow may allocate again.
        TestGrids(Of(grids), record, result, false, total, counts, lists);
        EXPECT_EQ(limit.Refused(), 0);
    }
    // The open match is good for all: C(14, k) x 2^(14 - k) x 3 singles with k + 1 good results.
    int64_t binomial = 1;
    for (int k = 0; k <= 14; ++k) {
        EXPECT_EQ(counts[static_cast<size_t>(k + 1)], 3 * binomial * (int64_t{1} << (14 - k))) << k;
        // Multiplying before dividing keeps the value whole: C(14, 1) = 1 x 14 / 1 = 14, then
        // C(14, 2) = 14 x 13 / 2 = 91.
        binomial = binomial * (14 - k) / (k + 1);
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(lists[15], std::vector<int32_t>{0});
}

TEST_F(SystemTestTest, OfficialPayoutsPayEveryCountedGrid) {
    SetNbMatch(4);
    for (int k = 0; k < 5; ++k) record.SetPayout(k, 100.0 / (k + 1));
    // Against 1111 these have 4, 3, 2 and 0 good results. No grid has exactly one, so the 25 of
    // rank N-3 is not paid.
    const CPackedGridList grids = Singles({"1111", "1112", "1122", "2222"});
    TestGrids(Of(grids), record, Grid("1111"), false, total, counts, lists);
    // 100 + 50 + 33.33... + 20 (the grid with four errors is rank N-4).
    EXPECT_NEAR(total, 100 + 50 + 100.0 / 3 + 20, 1e-9);

    SetNbMatch(3);
    // With three matches, no good result at all is rank N-3, so 222 brings 25 and not the 20 of
    // the last rank.
    const CPackedGridList three = Singles({"111", "222"});
    TestGrids(Of(three), record, Grid("111"), false, total, counts, lists);
    EXPECT_NEAR(total, 100 + 25, 1e-9);  // no rank N-4 in a game of three matches
}

TEST_F(SystemTestTest, EstimatesGiveTheWholeJackpotWhenNobodyElseWinsAndNeverMore) {
    SetNbMatch(15);
    MakeLotoFoot(record, 500000);
    const int32_t amount = record.GetEstimator().GetAmount();
    ASSERT_GT(amount, 0);
    // All "2" against 50/30/20 everywhere: nobody else at ranks N and N-1.
    const std::string twos(15, '2');
    const CPackedGridList one = Singles({twos.c_str()});
    TestGrids(Of(one), record, Grid(twos), true, total, counts, lists);
    EXPECT_EQ(total, amount);

    std::string oneWrong = twos;
    oneWrong[0] = '1';
    const CPackedGridList two = Singles({twos.c_str(), oneWrong.c_str()});
    TestGrids(Of(two), record, Grid(twos), true, total, counts, lists);
    EXPECT_EQ(total, amount);  // amount + amount / 2, capped

    // All "1": a fifth rank without estimate adds nothing.
    const std::string ones(15, '1');
    std::string fourWrong = ones;
    for (int m = 0; m < 4; ++m) fourWrong[static_cast<size_t>(m)] = '2';
    CWinningsEstimator::CEstimates e;
    CPackedGrid allOnes = Packed(ones);
    record.GetEstimator().Estimate(allOnes, e);
    // -1 marks a rank without an estimate. Added like money it would make the total e[0] - 1;
    // fourWrong has 11 good results out of 15 and lands on exactly this rank.
    ASSERT_EQ(e[4], -1.0);
    const CPackedGridList mixed = Singles({ones.c_str(), fourWrong.c_str()});
    TestGrids(Of(mixed), record, Grid(ones), true, total, counts, lists);
    EXPECT_DOUBLE_EQ(total, e[0]);
}

TEST_F(SystemTestTest, OfficialPayoutsWinOverEstimates) {
    EXPECT_FALSE(UseEstimatedPayouts(record));  // a grid of the user's own
    MakeLotoFoot(record, 500000);
    EXPECT_TRUE(UseEstimatedPayouts(record));
    // One official payout, here at the last rank alone, is enough to switch the estimates off,
    // although they could still be computed.
    record.SetPayout(4, 2.5);
    EXPECT_FALSE(UseEstimatedPayouts(record));
    EXPECT_TRUE(CanEstimatePayouts(record));
}

TEST_F(SystemTestTest, ASystemNotComputedOrEmptyTestsNothing) {
    CSystemDocument doc;
    for (int k = 0; k < 5; ++k) doc.GetGridInfo().SetPayout(k, 10);
    // Every output starts with an old value and every rank pays 10: the call has to reset all
    // three, and a grid counted by mistake would show in the total.
    counts.fill(7);
    lists[3].push_back(1);
    TestSystem(doc, Grid("111"), false, total, counts, lists);
    EXPECT_EQ(counts, CTestCounts{});
    EXPECT_TRUE(lists[3].empty());
    EXPECT_EQ(total, 0.0);
}

TEST_F(SystemTestTest, TheDocumentIsTestedOnItsMultipleGrids) {
    SetNbMatch(3);
    CSystemDocument doc;
    doc.SetFinalGrids(Multiples({"3N1", "222"}));
    // The count is that of the two multiple grids, not of the three singles 1N1, NN1 and 222,
    // which have 3, 2 and 0 good results.
    const CTestedGrids grids = GetTestedGrids(doc);
    ASSERT_TRUE(grids.IsMultiple());
    EXPECT_EQ(grids.count, 2);
    TestSystem(doc, Grid("1N1"), false, total, counts, lists);
    EXPECT_EQ(counts, (CTestCounts{1, 0, 1, 1}));
}

TEST_F(SystemTestTest, TheTestedOrderRunsFromTheBestAndCountsCumulatively) {
    SetNbMatch(3);
    lists[3] = {4};
    lists[1] = {0, 2};
    lists[0] = {1, 3};
    std::vector<int32_t> order, cumulative;
    // cumulative[k] is the number of grids with k good results or more, with a closing 0 after N.
    // The grids with exactly k fill order from position cumulative[k + 1] up to, but not
    // including, cumulative[k]: for k = 1 these are positions 1 and 2, which hold grids 0 and 2.
    MakeTestedOrder(lists, order, cumulative);
    EXPECT_EQ(order, (std::vector<int32_t>{4, 0, 2, 1, 3}));
    EXPECT_EQ(cumulative, (std::vector<int32_t>{5, 3, 1, 1, 0}));
}

TEST_F(SystemTestTest, AJudgedGridMarksOnlyMatchesWithOneResultSign) {
    SetNbMatch(4);
    for (int k = 0; k < 5; ++k) record.SetPayout(k, 1000.0 / (k + 1));
    const CPackedGridList singles = Singles({"1N21"});
    // A blank mark is not an error. Match 1 is open, and on match 3 the grid's 1 is among the two
    // result signs, so the grid keeps rank N and its 1000.
    const CGridVerdict v = JudgeGrid(Of(singles), 0, record, Grid("1-23"), false);
    using M = CGridVerdict::Mark;
    EXPECT_EQ(v.marks[0], M::kGood);
    EXPECT_EQ(v.marks[1], M::kBlank);
    EXPECT_EQ(v.marks[2], M::kGood);
    EXPECT_EQ(v.marks[3], M::kBlank);  // two result signs
    EXPECT_EQ(v.wrong, 0);
    EXPECT_EQ(v.winnings, 1000.0f);

    const CGridList multiple = Multiples({"3N22"});
    // One verdict stands for both singles: neither 1 nor N is the result 2, so one match is wrong,
    // and the two singles bring 500 each.
    const CGridVerdict m = JudgeGrid(Of(multiple), 0, record, Grid("2N22"), false);
    EXPECT_EQ(m.marks[0], M::kWrong);
    EXPECT_EQ(m.wrong, 1);
    EXPECT_EQ(m.winnings, 1000.0f);  // 1N22 and NN22 both at N-1
    EXPECT_EQ(JudgeGrid(Of(multiple), 1, record, Grid("2N22"), false).wrong, 0);  // past the list
}

TEST_F(SystemTestTest, ACouponOfTheDrawnStakeNumberIsRefundedAndAnOpenMatchIsAnError) {
    SetNbMatch(3);
    SetGridPrice(1.0f);
    for (int k = 0; k < 5; ++k) record.SetPayout(k, 10.0 * (5 - k));
    const CPackedGridList grids = Singles({"111", "112", "122", "222", "11N"});
    CCouponStakeTable table;
    // Four grids to a coupon: positions 0 to 3 go on coupon 0, and 11N is alone on coupon 1.
    table.SplitSingleGrids(grids, grids.size(), 4);
    table.GetEntry(0).stakeNumber = 7;
    record.SetStakeNumber(7);

    // best is the smallest number of errors on the coupon. Its grids have 0, 1, 2 and 3 errors,
    // and the refund adds 4 x 1.0, the price of all its singles.
    CCouponVerdict v = JudgeCoupon(Of(grids), table, 0, record, Grid("111"));
    EXPECT_EQ(v.best, 0);
    EXPECT_EQ(v.singles, 4);
    EXPECT_TRUE(v.refunded);
    EXPECT_FLOAT_EQ(v.winnings, 50 + 40 + 30 + 20 + 4);

    // TestGrids would count 11N as all right against 11-. Here it has one error and is paid 40
    // instead of 50.
    v = JudgeCoupon(Of(grids), table, 1, record, Grid("11-"));
    EXPECT_EQ(v.best, 1);  // the open match counts against the grid here
    EXPECT_FALSE(v.refunded);
    EXPECT_FLOAT_EQ(v.winnings, 40);

    // A table split for a longer system reads no grid that is not there.
    CCouponStakeTable longer;
    // The entry claims positions 0 to 11 while the list ends at 4, so only five grids may be read.
    longer.Add(0, 11, 12, -1);
    EXPECT_EQ(JudgeCoupon(Of(grids), longer, 0, record, Grid("111")).singles, 5);
}

TEST_F(SystemTestTest, RankWinningsAddTheRefundOfTheDrawnStakeNumber) {
    SetGridPrice(2.0f);
    CCouponStakeTable table;
    table.Add(0, 7, 8, 3);
    table.Add(8, 9, 2, 4);
    // The two arrays are multiplied rank by rank: 100 x 1, 10 x 2 and 1 x 3. Stake number 3 is
    // that of the first coupon, whose 8 singles at 2.0 bring back 16; the second has number 4 and
    // gets nothing.
    const CRankWinnings w = ComputeRankWinnings({100, 10, 1, 0, 0}, {1, 2, 3, 0, 0}, table, 3);
    EXPECT_EQ(w.winnings[1], 20.0f);
    EXPECT_EQ(w.total, 100 + 20 + 3 + 16.0f);
    // -1 equals neither stake number in the table, so there is no refund to add.
    EXPECT_EQ(ComputeRankWinnings({}, {}, table, -1).total, 0.0f);
}

}  // namespace
