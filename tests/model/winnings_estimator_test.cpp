/*
 * Checks the winnings estimates of a grid against precomputed figures, then the texts, statistics
 * and expected winnings that rest on them. The fixture gives the signs 1, draw and 2 a share of
 * 50, 30 and 20 percent, and its helpers turn one sign into a whole grid and a grid into five
 * estimates, one for each rank. The number of matches is a global setting, so the fixture resets
 * it before and after a test. An estimate of -1 stands for the absence of an amount.
 */
#include "model/winnings_estimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/grid_factory.h"
#include "platform/random.h"

namespace {

using CEstimates = CWinningsEstimator::CEstimates;

class WinningsEstimatorTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        m_rep.SetAll(50, 30, 20);
    }
    void TearDown() override { ResetGridSettings(); }

    // Every match of the game on one sign.
    static CPackedGrid AllOn(uint8_t sign) {
        // The loop runs to the current number of matches, so SetNbMatch has to come before this
        // call. At 7 matches, those from the eighth on keep what a fresh CPackedGrid holds.
        CPackedGrid g;
        for (int m = 0; m < GetNbMatch(); ++m) g.SetSign(m, sign);
        return g;
    }
    static CGrid GridOn(uint8_t sign) {
        CGrid g;
        for (int m = 0; m < GetNbMatch(); ++m) g.SetSignSet(m, sign);
        return g;
    }
    CEstimates EstimateOf(const CPackedGrid& g, int32_t amount = 500000) const {
        CEstimates r;
        CWinningsEstimator(m_rep, amount).Estimate(g, r);
        return r;
    }

    CRepartition m_rep;
};

// Figures worked out from the formulas, to the cent; -1 is exact.
void ExpectEstimates(const CEstimates& got, const CEstimates& want, const std::string& what) {
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == -1)
            EXPECT_EQ(got[i], -1) << what << " rank " << i + 1;
        else
            EXPECT_NEAR(got[i], want[i], 0.005) << what << " rank " << i + 1;
    }
}

TEST_F(WinningsEstimatorTest, EstimatesTheUniformDistributionAtEveryGameLength) {
    // From 14 to 15 matches the figures are multiplied by 100 over the percentage of the 15th
    // sign: for "1", 3182.88 * 100 / 50 = 6365.76. The value 250000, half the amount of 500000, is
    // a ceiling and so stays the same at both lengths. Seven matches fill two ranks.
    struct Case {
        int matches;
        uint8_t sign;
        CEstimates want;
    } cases[] = {
        {15, SIGN_1, {6365.76, 222.28, 17.93, 5.05, -1}},
        {15, SIGN_2, {-1, -1, 250000, 97487.24, 12942.79}},
        {15, SIGN_N, {-1, 250000, 14930.64, 1237.62, -1}},
        // 14 matches: no 15th-match correction.
        {14, SIGN_1, {3182.88, 111.14, 8.96, 2.53, -1}},
        {14, SIGN_2, {-1, -1, 250000, 19497.45, 2588.56}},
        {14, SIGN_N, {-1, 250000, 4479.19, 371.28, -1}},
        {7, SIGN_1, {40.27, 5.12, -1, -1, -1}},
        {7, SIGN_N, {1380.67, 76.79, -1, -1, -1}},
        {7, SIGN_2, {6051.77, 298.86, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SetNbMatch(c.matches);
        ExpectEstimates(EstimateOf(AllOn(c.sign)), c.want,
                        std::to_string(c.matches) + " matches on sign set " + std::to_string(c.sign));
    }
}

TEST_F(WinningsEstimatorTest, TheAmountCapsAndMultipliesTheFirstRank) {
    const CPackedGrid g = AllOn(SIGN_1);  // rank 1 about 6365.76 at 500000
    const CEstimates at500k = EstimateOf(g, 500000);
    // The doubling can be seen only on a figure that is neither -1 nor held at the cap, so both
    // are ruled out first.
    ASSERT_GT(at500k[0], 0);
    ASSERT_LT(at500k[0], 500000);
    const CEstimates at1200k = EstimateOf(g, 1200000);
    EXPECT_DOUBLE_EQ(at1200k[0], at500k[0] * 2);  // 1200000 / 500000 = 2
    EXPECT_EQ(at1200k[1], at500k[1]);
    // An amount below 150000 caps as 150000.
    EXPECT_EQ(EstimateOf(AllOn(SIGN_N), 100000)[1], 75000);
    EXPECT_EQ(EstimateOf(AllOn(SIGN_N), 150000)[1], 75000);
}

TEST_F(WinningsEstimatorTest, ZeroPercentCountsAsOneInTheProductAndAsAHundredOnTheFifteenth) {
    // The two repartitions differ only in the percentage of the sign played on the first match.
    // The row is left summing to 80 or 81, so equal results come from the treatment of zero alone.
    CRepartition zeroOnFirst = m_rep;
    zeroOnFirst.Set(0, 2, 0);
    CRepartition oneOnFirst = m_rep;
    oneOnFirst.Set(0, 2, 1);
    CPackedGrid g = AllOn(SIGN_1);
    g.SetSign(0, SIGN_2);
    CEstimates zero, one;
    CWinningsEstimator(zeroOnFirst, 500000).Estimate(g, zero);
    CWinningsEstimator(oneOnFirst, 500000).Estimate(g, one);
    EXPECT_EQ(zero, one);

    // The 15th percentage divides the result instead of entering the product. Zero is therefore
    // read as 100, which makes the correction 100 / 100 = 1.
    CRepartition zeroOnLast = m_rep;
    zeroOnLast.Set(14, 2, 0);
    CRepartition hundredOnLast = m_rep;
    hundredOnLast.Set(14, 2, 100);
    g = AllOn(SIGN_1);
    g.SetSign(14, SIGN_2);
    CWinningsEstimator(zeroOnLast, 500000).Estimate(g, zero);
    CWinningsEstimator(hundredOnLast, 500000).Estimate(g, one);
    EXPECT_EQ(zero, one);
}

TEST_F(WinningsEstimatorTest, TheUnrolledRecursionGivesTheReferenceValuesExactly) {
    SRand(12345);
    for (int round = 0; round < 200; ++round) {
        CRepartition rep;
        for (int m = 0; m < kMaxMatches; ++m) {
            // Percentages with decimals, zeros now and then, summing near 100.
            const double a = RandBelow(1000) / 10.0, b = RandBelow(1000) / 10.0;
            // Two cuts divide 100 into three parts: 72.3 and 15.0 give 15.0, 57.3 and 27.7. Equal
            // cuts, or a cut at 0, produce a zero percentage.
            const double lo = std::min(a, b), hi = std::max(a, b);
            rep.Set(m, 0, lo);
            rep.Set(m, 1, hi - lo);
            rep.Set(m, 2, 100 - hi);
        }
        const int32_t amount = 100000 + RandBelow(2000000);
        const CWinningsEstimator e(rep, amount);
        CPackedGrid g;
        for (int m = 0; m < kMaxMatches; ++m) g.SetSign(m, static_cast<uint8_t>(1 << RandBelow(3)));
        // Now and then a multiple or empty match, which the percentages also handle.
        if (round % 5 == 0) g.SetSign(RandBelow(15), static_cast<uint8_t>(RandBelow(8)));
        for (int depth = 0; depth <= 4; ++depth) {
            CEstimates fast, reference;
            e.Estimate15(g, depth, fast);
            e.Estimate15Reference(g, depth, reference);
            // Bits are compared, not values, so the unrolled form must keep the order of the
            // floating-point operations: a difference in the last bit fails, and so does 0.0
            // against -0.0.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(std::memcmp(&fast[i], &reference[i], sizeof(double)), 0)
                    << "round " << round << " depth " << depth << " rank " << i + 1;
        }
    }
}

TEST_F(WinningsEstimatorTest, FormatsWithAPrecisionThatFallsAsTheValueGrows) {
    // The decimals are chosen before rounding: two below 1, one below 10, none from there on.
    // Hence 0.999 reads 1.00 and 9.96 reads 10.0. As 1.25 lies exactly halfway, it goes to the
    // even digit, 1.2.
    struct Case {
        int rank;
        double value;
        const char* text;
    } cases[] = {
        {0, 0.5, "0.50 €"},    {0, 0.999, "1.00 €"}, {2, 9.96, "10.0 €"}, {2, 1.25, "1.2 €"},
        {3, 10.0, "10 €"},     {1, 1234.4, "1234 €"}, {0, -1, "Personne"}, {1, -1, "Personne"},
        {2, -1, "-"},          {4, -1, "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(CWinningsEstimator::FormatEstimate(c.rank, c.value), c.text) << c.value;
}

TEST_F(WinningsEstimatorTest, EstimateTextsShowTwoRanksForSevenMatchesElseFour) {
    // Five entries, though at most four are shown here: the others receive a dash, which also
    // replaces the text left by an earlier call.
    std::string texts[5];
    CWinningsEstimator e(m_rep, 500000);
    EXPECT_EQ(e.GetEstimateTexts(AllOn(SIGN_N), texts), 4);
    EXPECT_EQ(texts[0], "Personne");
    EXPECT_EQ(texts[1], "250000 €");
    EXPECT_EQ(texts[4], "-");
    // The estimator already exists at this point and still follows the new length, so it reads the
    // number of matches at the call, not at construction.
    SetNbMatch(7);
    EXPECT_EQ(e.GetEstimateTexts(AllOn(SIGN_N), texts), 2);
    EXPECT_EQ(texts[0], "1381 €");
    EXPECT_EQ(texts[2], "-");
}

TEST_F(WinningsEstimatorTest, StatisticsOverTwoGridsSortIntoClassesAndTakeNobodyAsThePot) {
    CPackedGridList grids = CPackedGridList::MakeEmpty();
    grids.Add(AllOn(SIGN_1));  // 6365.76, 222.28, 17.93, 5.05, -1
    grids.Add(AllOn(SIGN_2));  // -1, -1, 250000, 97487.24, 12942.79
    CWinningsEstimator e(m_rep, 500000);
    EXPECT_EQ(e.ComputeStatistics(grids, 2), 2);
    EXPECT_EQ(e.GetGridCount(), 2);

    // Classes rise with the amount, and nobody falls in the highest one, 10. In the mean, nobody
    // counts as 500000 on the first rank and 250000 on the second, while the maximum shows -1. On
    // the fifth rank -1 enters no class and adds 0, but its grid still counts, hence 12942.79 / 2.
    struct Rank {
        int classOfFirst, classOfSecond;
        double min, max, mean;
    } ranks[] = {
        {7, 10, 6365.76, -1, (6365.76 + 500000) / 2},
        {4, 10, 222.28, -1, (222.28 + 250000) / 2},
        {2, 10, 17.93, 250000, (17.93 + 250000) / 2},
        {1, 9, 5.05, 97487.24, (5.05 + 97487.24) / 2},
        {-1, 8, 0, 12942.79, 12942.79 / 2},  // no estimate for the first grid: minimum 0
    };
    for (int r = 0; r < 5; ++r) {
        const Rank& k = ranks[r];
        int total = 0;
        for (int c = 0; c < CWinningsEstimator::kClasses; ++c) {
            const int expected = (c == k.classOfFirst) + (c == k.classOfSecond);
            EXPECT_EQ(e.GetClassCount(c, r), expected) << "rank " << r + 1 << " class " << c;
            total += e.GetClassCount(c, r);
        }
        EXPECT_EQ(total, k.classOfFirst < 0 ? 1 : 2);
        EXPECT_NEAR(e.GetMinimum(r), k.min, 0.005) << "rank " << r + 1;
        EXPECT_NEAR(e.GetMaximum(r), k.max, 0.005) << "rank " << r + 1;
        EXPECT_NEAR(e.GetMean(r), k.mean, 0.005) << "rank " << r + 1;
    }

    // The same through the multiple grid that develops into both.
    CGridList multiple = CGridList::MakeEmpty();
    // Two signs on the first match and one on the others develop into 2 single grids. Without the
    // loop, fifteen double matches would make 2^15 = 32768.
    CGrid both = GridOn(SIGN_1 | SIGN_2);
    for (int m = 1; m < 15; ++m) both.SetSignSet(m, SIGN_1);
    multiple.Add(both);
    CWinningsEstimator fromMultiple(m_rep, 500000);
    EXPECT_EQ(fromMultiple.ComputeStatisticsOfGrids(multiple, 1), 2);
    EXPECT_EQ(fromMultiple.GetGridCount(), 2);
}

TEST_F(WinningsEstimatorTest, StatisticsOverNothingKeepZeroMeansAndNoFifthRank) {
    CWinningsEstimator e(m_rep, 500000);
    EXPECT_EQ(e.ComputeStatistics(CPackedGridList::MakeEmpty(), 0), 0);
    // With no grid, the minimum keeps its starting value of 500000 and the maximum its 0. The mean
    // must avoid dividing by the count, since 0 / 0 gives NaN and would fail here.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(e.GetMean(r), 0);
        EXPECT_EQ(e.GetMinimum(r), 500000);
        EXPECT_EQ(e.GetMaximum(r), 0);
    }
    EXPECT_EQ(e.GetMinimum(4), -1);
    EXPECT_EQ(e.GetMaximum(4), -1);
    EXPECT_EQ(e.GetMean(4), -1);
    EXPECT_EQ(e.GetLimit(0), 1);
    EXPECT_EQ(e.GetLimit(10), 100000);
}

TEST_F(WinningsEstimatorTest, ExpectedWinningsAverageOverTheSignsOfTheOpenMatch) {
    const CWinningsEstimator e(m_rep, 500000);
    CGrid result = GridOn(SIGN_1);
    result.SetSignSet(14, 0);  // the 15th match is still to play

    // All right so far, "1", draw or "2" still open: the mean of the three first ranks.
    CGrid grid = GridOn(SIGN_1);
    grid.SetSignSet(14, SIGN_ALL);
    double sum = 0;
    for (uint8_t s : {SIGN_1, SIGN_N, SIGN_2}) {
        CPackedGrid completed = AllOn(SIGN_1);
        completed.SetSign(14, s);
        sum += EstimateOf(completed)[0];
    }
    EXPECT_DOUBLE_EQ(e.ExpectedWinnings(result, grid), sum / 3);

    // One error on a played match: the second rank, whatever the grid says there.
    grid = GridOn(SIGN_1);
    grid.SetSignSet(0, SIGN_2);
    grid.SetSignSet(14, SIGN_1 | SIGN_N);
    // The completed grids follow the result on the played matches and the grid on the open one.
    // Two signs are open there, and they weigh the same whatever their percentages.
    sum = 0;
    for (uint8_t s : {SIGN_1, SIGN_N}) {
        CPackedGrid completed = AllOn(SIGN_1);
        completed.SetSign(14, s);
        sum += EstimateOf(completed)[1];
    }
    EXPECT_DOUBLE_EQ(e.ExpectedWinnings(result, grid), sum / 2);

    // Nobody else right: the whole pot, and never more.
    const CGrid allTwo = GridOn(SIGN_2);
    // The first-rank estimate of this grid is -1, so it has to be turned into the pot before it
    // can count as winnings.
    EXPECT_EQ(e.ExpectedWinnings(allTwo, allTwo), 500000);
    // Five errors or more win nothing.
    grid = GridOn(SIGN_2);
    EXPECT_EQ(e.ExpectedWinnings(result, grid), 0);

    // The packed form is the same grid.
    CPackedGrid single = AllOn(SIGN_1);
    single.SetSign(14, SIGN_N);
    CGrid asGrid = GridOn(SIGN_1);
    asGrid.SetSignSet(14, SIGN_N);
    EXPECT_EQ(e.ExpectedWinningsOfPacked(result, single), e.ExpectedWinnings(result, asGrid));
}

}  // namespace
