/*
 * Checks the code that turns a table of sign percentages, one row per match, into lists of packed
 * grids. Most tests build a table from one repeated row, run a generator on it, then count signs
 * or distinct words in the list it filled. Because both generators draw from the shared random
 * stream, tests reseed it to rebuild expected counts or to measure how many draws a call used. The
 * last tests read and write the table as text and fill it from a draw record. The number of
 * matches is a shared setting, so a test for a smaller game sets it before building grids.
 */
#include "model/percentage_generator.h"

#include <gtest/gtest.h>
#include <set>

#include "model/grid_info.h"
#include "platform/file.h"
#include "platform/random.h"

namespace {

class PercentageGeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        // Fifteen matches is the starting point of each test. The fixed seed makes the tolerances
        // and counts below repeatable from run to run.
        SetNbMatch(15);
        SRand(1);
    }
    // The match count outlives the test object, so it is put back here for the tests that follow.
    void TearDown() override { ResetGridSettings(); }

    // Rows from n on keep the default, which the file test below shows to be 100, 0, 0. n must not
    // pass the size of the table.
    static CPercentageTable Rows(int n, CPercentageRow row) {
        CPercentageTable t = DefaultPercentages();
        for (int m = 0; m < n; ++m) t[static_cast<size_t>(m)] = row;
        return t;
    }
    // How many grids carry each sign on match m.
    static CPercentageRow SignCounts(const CPackedGridList& grids, int m) {
        CPercentageRow c{};
        for (CPackedGrid* g : grids) {
            const uint8_t s = g->GetSign(m);
            // Columns are in the order 1, N, 2, the same as in a percentage row, so the result can
            // be compared directly with a row of counts. Whatever is neither 1 nor N lands in the
            // third column.
            ++c[s == SIGN_1 ? 0 : s == SIGN_N ? 1 : 2];
        }
        return c;
    }
    // A set drops repeated words, so its size equals the grid count only when no two grids are the
    // same.
    static std::set<uint64_t> Distinct(const CPackedGridList& grids) {
        std::set<uint64_t> words;
        for (CPackedGrid* g : grids) words.insert(g->Word());
        return words;
    }
};

TEST_F(PercentageGeneratorTest, CheckMarksEveryMatchOfTheGame) {
    SetNbMatch(4);
    CPercentageTable t = DefaultPercentages();
    // 50 + 30 + 21 makes 101, one too many, so this row has to be refused.
    t[1] = {50, 30, 21};
    t[2] = {150, -50, 0};  // only the sum counts here
    t[5] = {0, 0, 0};      // outside the game
    std::array<bool, kMaxMatches> ok{};
    // The total answer is false, yet matches 2 and 3 are still marked good after the bad row 1, so
    // the check must not stop at the first error.
    EXPECT_FALSE(CheckPercentages(t, 4, ok));
    EXPECT_TRUE(ok[0]);
    EXPECT_FALSE(ok[1]);
    EXPECT_TRUE(ok[2]);
    EXPECT_TRUE(ok[3]);
    // Row 4 holds a valid default, but it lies past a game of 4 matches and so is not marked good.
    EXPECT_FALSE(ok[4]);
    t[1] = {50, 30, 20};
    EXPECT_TRUE(CheckPercentages(t, 4, ok));
}

TEST_F(PercentageGeneratorTest, BothModesMakeDistinctGridsWithOneOutsideTheGame) {
    SetNbMatch(10);
    CPercentageTable t = Rows(10, {40, 30, 30});
    // With matches 2 and 4 fixed, eight free matches leave 3^8 = 6561 possible grids, so
    // duplicates do not keep a run from reaching 50.
    t[2] = {100, 0, 0};
    t[4] = {0, 0, 100};
    for (auto generate : {&GenerateGridPerGrid, &GenerateWholeSet}) {
        CPackedGridList grids;
        ASSERT_EQ(generate(t, 10, 50, grids), 50);
        ASSERT_EQ(grids.GetCount(), 50);
        EXPECT_EQ(Distinct(grids).size(), 50u);
        for (CPackedGrid* g : grids) {
            EXPECT_EQ(g->GetSign(2), SIGN_1);
            EXPECT_EQ(g->GetSign(4), SIGN_2);
            // Positions past the game hold sign 1, which keeps the packed words of equal grids
            // equal.
            for (int m = 10; m < kMaxMatches; ++m) EXPECT_EQ(g->GetSign(m), SIGN_1);
        }
    }
}

TEST_F(PercentageGeneratorTest, NothingIsDrawnBelowOneGrid) {
    SRand(7);
    // The first number after seed 7 is the witness: if a call that makes no grid used even one
    // draw, the next Rand() would no longer return it.
    const int first = Rand();
    for (int32_t asked : {0, -3}) {
        CPackedGridList grids;
        SRand(7);
        EXPECT_EQ(GenerateGridPerGrid(Rows(15, {50, 25, 25}), 15, asked, grids), 0);
        EXPECT_EQ(grids.GetCount(), 0);
        EXPECT_EQ(Rand(), first);
    }
}

TEST_F(PercentageGeneratorTest, WholeSetCountsHandTheShortfallToSignsThatArePlayed) {
    struct Case {
        CPercentageRow percentages;
        int32_t asked;
        CPercentageRow base;
    };
    // The base is the share rounded down. For 45, 35, 20 and 10 grids the shares are 4.5, 3.5 and
    // 2, giving 4 + 3 + 2 = 9, so one grid is left to hand out.
    const Case cases[] = {
        {{45, 35, 20}, 10, {4, 3, 2}},
        {{0, 50, 50}, 3, {0, 1, 1}},
        {{33, 33, 34}, 1, {0, 0, 0}},
        {{100, 0, 0}, 7, {7, 0, 0}},
        {{33, 33, 34}, 100000, {33000, 33000, 34000}},
    };
    for (const Case& c : cases) {
        std::set<int> receivers;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SRand(seed);
            const CPercentageRow count = WholeSetCounts(c.percentages, c.asked);
            EXPECT_EQ(count[0] + count[1] + count[2], c.asked);
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(count[k], c.base[k]);
                // Three fractions below 1 add up to less than 3, so at most two grids are left
                // over and no sign needs more than one of them.
                EXPECT_LE(count[k], c.base[k] + 1);
                if (count[k] > c.base[k]) receivers.insert(k);
                if (c.percentages[k] == 0) {
                    EXPECT_EQ(count[k], 0);
                }
            }
        }
        // Only the first case asks for 10 grids. Over 60 seeds each sign must receive the spare
        // grid at least once, even sign 2, whose share of exactly 2 has no fraction.
        if (c.asked == 10) {
            EXPECT_EQ(receivers.size(), 3u);  // any played sign may get it
        }
    }
}

TEST_F(PercentageGeneratorTest, WholeSetMeetsItsCountsExactly) {
    // The last grids are forced by the counts left, so a run may end one grid short; every
    // run that does not must carry each sign exactly as often as counted.
    CPercentageTable t = Rows(15, {45, 35, 20});
    t[1] = {0, 50, 50};
    t[3] = {10, 10, 80};
    int complete = 0;
    for (int32_t asked : {10, 37, 200}) {
        for (uint32_t seed : {3u, 11u, 29u, 41u}) {
            SRand(seed);
            std::array<CPercentageRow, 15> expected;
            // The expected counts come from the same seed, in match order. They agree with the
            // generator only as long as it draws its own counts first and in that order, before
            // any sign.
            for (int m = 0; m < 15; ++m) expected[static_cast<size_t>(m)] = WholeSetCounts(t[static_cast<size_t>(m)], asked);
            SRand(seed);
            CPackedGridList grids;
            const int32_t made = GenerateWholeSet(t, 15, asked, grids);
            EXPECT_GE(made, asked - 1);
            // A run that ends short leaves some counts unused, so an exact comparison would fail
            // for it.
            if (made < asked) continue;
            ++complete;
            for (int m = 0; m < 15; ++m) EXPECT_EQ(SignCounts(grids, m), expected[static_cast<size_t>(m)]) << m;
        }
    }
    // Three sizes and four seeds make 12 runs. At least 9 must be complete, or the exact check
    // above would prove little.
    EXPECT_GT(complete, 8);
}

TEST_F(PercentageGeneratorTest, ManyGridsStillFollowTheCounts) {
    // Past 32000 grids the remainders are drawn from a wider range.
    const CPercentageTable t = Rows(15, {40, 30, 30});
    CPackedGridList grids;
    const int32_t made = GenerateWholeSet(t, 15, 40000, grids);
    EXPECT_GT(made, 39000);  // the forced last grids may repeat earlier ones
    // 40 % and 30 % of 40000 are whole numbers, so there is no spare grid and these counts are the
    // exact limits.
    const CPercentageRow full{16000, 12000, 12000};
    for (int m : {0, 7, 14}) {
        const CPercentageRow c = SignCounts(grids, m);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_LE(c[k], full[k]);
            // Each grid not made leaves at most one unit of a sign unused: with 39990 made, sign 1
            // must appear at least 15990 times.
            EXPECT_GE(c[k], full[k] - (40000 - made));
        }
    }
}

TEST_F(PercentageGeneratorTest, GridPerGridFollowsThePercentagesRoughly) {
    const CPercentageTable t = Rows(15, {60, 30, 10});
    CPackedGridList grids;
    ASSERT_EQ(GenerateGridPerGrid(t, 15, 3000, grids), 3000);
    const CPercentageRow c = SignCounts(grids, 7);
    // Each sign is drawn on its own here, so counts vary. For 1800 expected out of 3000 the
    // standard deviation is about 27, which leaves 150 as a wide margin.
    EXPECT_NEAR(c[0], 1800, 150);
    EXPECT_NEAR(c[1], 900, 120);
    EXPECT_NEAR(c[2], 300, 80);
}

TEST_F(PercentageGeneratorTest, ARunEndsShortWhenDuplicatesPileUp) {
    SetNbMatch(3);
    const CPercentageTable t = Rows(3, {50, 50, 0});
    for (auto generate : {&GenerateGridPerGrid, &GenerateWholeSet}) {
        CPackedGridList grids;
        const int32_t made = generate(t, 3, 10, grids);
        // Two signs on three matches give 2^3 = 8 grids, so 10 can't be reached and the run has to
        // end by itself.
        EXPECT_LE(made, 8);
        EXPECT_EQ(Distinct(grids).size(), static_cast<size_t>(made));
        // Drawing grid by grid finds all 8. The whole-set mode is also bound by its sign counts,
        // so only the upper limit is asked of it.
        if (generate == &GenerateGridPerGrid) {
            EXPECT_EQ(made, 8);
        }
    }
}

TEST_F(PercentageGeneratorTest, OneDuplicateEndsTheRunWhenOneGridWasLeft) {
    SetNbMatch(3);
    const CPercentageTable t = Rows(3, {100, 0, 0});  // one possible grid
    SRand(5);
    CPackedGridList grids;
    EXPECT_EQ(GenerateGridPerGrid(t, 3, 2, grids), 1);
    const int next = Rand();
    // Rewinding to the same seed and skipping the expected number of draws must land on the same
    // next number. This measures the draws used without looking inside the generator.
    SRand(5);
    for (int i = 0; i < 6; ++i) Rand();  // two grids of three draws
    EXPECT_EQ(next, Rand());

    // With two left, duplicates count up to the cap instead.
    SRand(5);
    CPackedGridList more;
    EXPECT_EQ(GenerateGridPerGrid(t, 3, 3, more), 1);
    const int after = Rand();
    SRand(5);
    // One kept grid plus 1000 duplicates make 1001 grids of three draws each, so changing the cap
    // on duplicates changes this figure.
    for (int i = 0; i < 3 * 1001; ++i) Rand();
    EXPECT_EQ(after, Rand());
}

TEST_F(PercentageGeneratorTest, GeneratedGridsAreAppended) {
    CPackedGridList grids;
    GenerateGridPerGrid(Rows(15, {34, 33, 33}), 15, 3, grids);
    GenerateGridPerGrid(Rows(15, {34, 33, 33}), 15, 2, grids);
    EXPECT_EQ(grids.GetCount(), 5);
    // The pointer array ends with a null entry just after the last grid, and appending must keep
    // it there.
    EXPECT_EQ(grids.Data()[5], nullptr);
}

TEST_F(PercentageGeneratorTest, FileHoldsOneLinePerMatchOfTheGame) {
    CPercentageTable t = DefaultPercentages();
    t[0] = {45, 35, 20};
    t[1] = {5, 0, 95};
    t[3] = {7, 7, 7};  // outside a 3-match game
    CMemFile file;
    WritePercentages(file, t, 3);
    // Numbers are padded to three digits and lines end with CR LF. Row 2 was never set, so it
    // shows the default.
    EXPECT_EQ(file.GetBytes(), "045,035,020\r\n005,000,095\r\n100,000,000\r\n");

    CMemFile in(file.GetBytes());
    // The 1, 2, 3 rows are markers: row 3 still holding them afterwards shows that reading stops
    // at the size of the game.
    CPercentageTable back = Rows(16, {1, 2, 3});
    ASSERT_EQ(ReadPercentages(in, 3, back), EPercentageRead::Ok);
    EXPECT_EQ(back[0], t[0]);
    EXPECT_EQ(back[1], t[1]);
    EXPECT_EQ(back[2], t[2]);
    EXPECT_EQ(back[3], (CPercentageRow{1, 2, 3}));
}

TEST_F(PercentageGeneratorTest, ReadingRefusesShortFilesAndValuesAbove100) {
    struct Case {
        const char* text;
        EPercentageRead result;
    };
    // Two matches need six numbers, whatever separates them. A lone 101 is Invalid rather than
    // NotEnough, so a value above 100 is reported before the shortage.
    const Case cases[] = {
        {"10,20,70\r\n30,30,40\r\n", EPercentageRead::Ok},
        {"10 20 70 30;30;40 and more 999", EPercentageRead::Ok},  // the rest is ignored
        {"10,20,70\r\n30,30\r\n", EPercentageRead::NotEnough},
        {"", EPercentageRead::NotEnough},
        {"10,20,70\r\n101,0,0\r\n", EPercentageRead::Invalid},
        {"101", EPercentageRead::Invalid},
    };
    for (const Case& c : cases) {
        CMemFile in(c.text);
        CPercentageTable t = DefaultPercentages();
        EXPECT_EQ(ReadPercentages(in, 2, t), c.result) << c.text;
        if (c.result == EPercentageRead::Ok) {
            EXPECT_EQ(t[0], (CPercentageRow{10, 20, 70}));
            EXPECT_EQ(t[1], (CPercentageRow{30, 30, 40}));
        } else {
            // The first row of some refused texts is good, yet it must not reach the table either:
            // a failed read changes nothing.
            EXPECT_EQ(t, DefaultPercentages()) << c.text;
        }
    }
    // A minus sign separates like any other character.
    CMemFile minus("-30,-30,40");
    CPercentageTable t = DefaultPercentages();
    ASSERT_EQ(ReadPercentages(minus, 1, t), EPercentageRead::Ok);
    EXPECT_EQ(t[0], (CPercentageRow{30, 30, 40}));
}

TEST_F(PercentageGeneratorTest, DistributionOfADownloadedLotoFootDraw) {
    struct Case {
        int32_t id;
        const char* type;
        const char* repartition;
        bool usable;
    };
    // An id of -1, an empty distribution or the Stoto type each makes the record unusable on its
    // own; the other fields stay good.
    const Case cases[] = {
        {12, "LF15", "45.4;34.6;20-10;20;70-", true},
        {12, "LF7", "45.4;34.6;20-10;20;70-", true},
        {-1, "LF15", "45.4;34.6;20-10;20;70-", false},
        {12, "LF15", "", false},
        {12, "Stoto", "45.4;34.6;20-10;20;70-", false},
    };
    for (const Case& c : cases) {
        CGridInfo info;
        info.SetAll(c.id, 0, c.type, "Draw", 2, 1.0f, "", "", "", c.repartition, 500000, "");
        EXPECT_EQ(HasLotoFootDistribution(info), c.usable) << c.type << " " << c.id;
    }
    CGridInfo info;
    info.SetAll(12, 0, "LF15", "Draw", 2, 1.0f, "", "", "", "45.4;34.6;20-10;20;70-", 500000, "");
    CPercentageTable t = Rows(16, {1, 2, 3});
    PercentagesFromDistribution(info, 16, t);
    // A dash ends a match and semicolons part its signs. Values round to the nearest whole number:
    // 45.4 gives 45 and 34.6 gives 35.
    EXPECT_EQ(t[0], (CPercentageRow{45, 35, 20}));
    EXPECT_EQ(t[1], (CPercentageRow{10, 20, 70}));
    EXPECT_EQ(t[2], (CPercentageRow{100, 0, 0}));  // past the record's matches
    t = Rows(16, {1, 2, 3});
    PercentagesFromDistribution(info, 1, t);
    // Asked for one match, the call writes row 0 only, although the record holds two.
    EXPECT_EQ(t[1], (CPercentageRow{1, 2, 3}));
}

}  // namespace
