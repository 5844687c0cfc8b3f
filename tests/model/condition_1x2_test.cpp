/*
 * Checks the condition that holds a grid to minimum and maximum bounds on twelve statistics, such
 * as sign counts, runs and distinct windows. ComputeStatistics is first pinned to grids with known
 * values, and a later test uses it as the reference that IsAccepted must agree with. Bounds exist
 * twice, as current values and as defaults derived from the global match count, so SetNbMatch has
 * to come before a condition is built or adapted. Serialize stores both sets, in a size that
 * depends on the version.
 */
#include "model/condition_1x2.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "model/grid.h"
#include "platform/archive.h"

namespace {

using Stats = std::array<int32_t, CCondition1X2::kStatCount>;

// A new condition takes its defaults from the global match count, so a count left over from
// another test would shift them.
class Condition1X2Test : public testing::Test {
protected:
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }
};

// One letter per match: 1, N, 2, or '-' for an empty match.
CPackedGrid Packed(const std::string& letters) {
    CPackedGrid g;
    for (size_t m = 0; m < letters.size(); ++m) {
        const char c = letters[m];
        g.SetSign(static_cast<int>(m), c == '1' ? SIGN_1 : c == 'N' ? SIGN_N : c == '2' ? SIGN_2 : 0);
    }
    return g;
}

Stats StatisticsOf(const CPackedGrid& g, int n) {
    Stats s{};
    CCondition1X2::ComputeStatistics(g, n, s.data());
    return s;
}

TEST_F(Condition1X2Test, StatisticsOfKnownGrids) {
    struct Case {
        const char* grid;
        Stats expected;  // counts 1 N 2, runs 1 N 2, alternations, symmetrical, diagonals, pairs, triples, quadruples
    };
    // In 1N2N1 the sign changes four times, both mirrored pairs are equal, and 1N2 and 2N1 are the
    // two diagonals. Its distinct windows are 1N, N2, 2N, N1, then 1N2, N2N, 2N1, then 1N2N, N2N1:
    // 4, 3 and 2. An absent sign still has a run of 1, as the row of fifteen "1" shows. In 11-11
    // the steps into and out of the empty match count as two alternations.
    const Case cases[] = {
        {"1N2N1", {2, 2, 1, 1, 1, 1, 4, 2, 2, 4, 3, 2}},
        {"111111111111111", {15, 0, 0, 15, 1, 1, 0, 7, 0, 1, 1, 1}},
        {"2222222222222222", {0, 0, 16, 1, 1, 16, 0, 8, 0, 1, 1, 1}},
        // A run at the start and one at the end.
        {"NNN1212222", {2, 3, 5, 1, 3, 4, 4, 0, 0, 5, 7, 7}},
        {"1N2N1N2", {2, 3, 2, 1, 1, 1, 6, 1, 3, 4, 4, 4}},
        {"12N", {1, 1, 1, 1, 1, 1, 2, 0, 0, 2, 1, 0}},
        // A run of "1" at each end, every window of three and four different.
        {"11N2N1221N11", {6, 3, 3, 2, 1, 2, 8, 3, 2, 8, 10, 9}},
        // An empty match counts for no sign and breaks every run and window.
        {"11-11", {4, 0, 0, 2, 1, 1, 2, 2, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(std::string(c.grid).size());
        EXPECT_EQ(StatisticsOf(Packed(c.grid), n), c.expected) << c.grid;
        SetNbMatch(n);
        Stats viaGlobal{};
        CCondition1X2::ComputeStatistics(Packed(c.grid), viaGlobal.data());
        EXPECT_EQ(viaGlobal, c.expected) << c.grid;
        // Signs outside the game do not count.
        CPackedGrid outside = Packed(c.grid);
        if (n < kMaxMatches) outside.SetSign(n, SIGN_2);
        EXPECT_EQ(StatisticsOf(outside, n), c.expected) << c.grid;
    }
}

TEST_F(Condition1X2Test, DefaultBounds) {
    struct Case {
        int n;
        Stats min, max;
    };
    // The maxima follow from n: 7 matches allow 6 alternations, 3 mirrored pairs, 3 diagonals and
    // 6, 5 and 4 windows. Pairs stop at 9 because three signs form no more. With 3 matches there
    // is no window of four, so both its bounds are 0.
    const Case cases[] = {
        {3, {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0}, {3, 3, 3, 3, 3, 3, 2, 1, 1, 2, 1, 0}},
        {7, {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1}, {7, 7, 7, 7, 7, 7, 6, 3, 3, 6, 5, 4}},
        {15, {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1}, {15, 15, 15, 15, 15, 15, 14, 7, 7, 9, 13, 12}},
        {16, {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1}, {16, 16, 16, 16, 16, 16, 15, 8, 7, 9, 14, 13}},
    };
    for (const Case& c : cases) {
        SetNbMatch(c.n);
        const CCondition1X2 cond;
        for (int k = 0; k < CCondition1X2::kStatCount; ++k) {
            EXPECT_EQ(cond.GetDefaultMin(k), c.min[k]) << c.n << " k=" << k;
            EXPECT_EQ(cond.GetDefaultMax(k), c.max[k]) << c.n << " k=" << k;
            EXPECT_EQ(cond.GetMin(k), c.min[k]) << c.n << " k=" << k;
            EXPECT_EQ(cond.GetMax(k), c.max[k]) << c.n << " k=" << k;
        }
    }
}

// The defaults refuse no single grid.
TEST_F(Condition1X2Test, DefaultsAcceptEverySingleGrid) {
    for (int n : {3, 4, 7}) {
        SetNbMatch(n);
        const CCondition1X2 cond;
        int total = 1;
        for (int m = 0; m < n; ++m) total *= 3;
        for (int code = 0; code < total; ++code) {
            CPackedGrid g;
            // The code is read as n digits in base 3, lowest digit first, and digit d becomes the
            // mask 1 << d. With n = 3, code 5 has the digits 2, 1, 0 and gives the masks 4, 2, 1.
            for (int m = 0, c = code; m < n; ++m, c /= 3) g.SetSign(m, static_cast<uint8_t>(1 << (c % 3)));
            ASSERT_TRUE(cond.IsAccepted(g)) << "n=" << n << " code=" << code;
        }
    }
}

// The fast test answers as the statistics do, bound by bound, also on grids with
// matches that hold no single sign.
TEST_F(Condition1X2Test, AcceptsExactlyWhatTheStatisticsAllow) {
    std::mt19937 rng(11);
    for (int n = 3; n <= 16; ++n) {
        SetNbMatch(n);
        CCondition1X2 cond;
        for (int round = 0; round < 3000; ++round) {
            CPackedGrid g;
            // All matches are filled, not just the first n, so the fast test also has to ignore
            // signs outside the game.
            for (int m = 0; m < kMaxMatches; ++m) {
                const uint32_t r = rng() % 20;
                g.SetSign(m, r < 18 ? static_cast<uint8_t>(1 << (r % 3)) : static_cast<uint8_t>(rng() % 16));
            }
            Stats s{};
            CCondition1X2::ComputeStatistics(g, s.data());
            // Bounds around the grid's own values, so each one decides now and then.
            bool expected = true;
            for (int k = 0; k < CCondition1X2::kStatCount; ++k) {
                // A minimum exceeds the statistic only when the first draw is 0 and the second
                // adds 1, one time in 36; a maximum falls short just as rarely. Over 24 bounds
                // about half of the grids are still accepted, so both answers get tested.
                const int32_t lo = s[k] - static_cast<int32_t>(rng() % 3) + (rng() % 12 == 0 ? 1 : 0);
                const int32_t hi = s[k] + static_cast<int32_t>(rng() % 3) - (rng() % 12 == 0 ? 1 : 0);
                cond.SetMin(k, lo);
                cond.SetMax(k, hi);
                expected = expected && lo <= s[k] && s[k] <= hi;
            }
            ASSERT_EQ(cond.IsAccepted(g), expected) << "n=" << n << " round=" << round;
        }
    }
}

TEST_F(Condition1X2Test, NewMatchCountChangesOnlyTheDefaults) {
    CCondition1X2 cond;
    // Ten "1" are possible with 15 matches but not with 7, so once the count changes this bound
    // refuses every grid until the reset.
    cond.SetMin(CCondition1X2::STAT_NB_1, 10);
    SetNbMatch(7);
    cond.AdaptToMatchCount(15);  // the number before the change
    EXPECT_EQ(cond.GetDefaultMax(CCondition1X2::STAT_NB_1), 7);
    EXPECT_EQ(cond.GetMax(CCondition1X2::STAT_NB_1), 15);
    EXPECT_EQ(cond.GetMax(CCondition1X2::STAT_QUADRUPLES), 12);
    // Still tested against the old bounds: seven "1" are fewer than ten.
    EXPECT_FALSE(cond.IsAccepted(Packed("1111111")));
    cond.ResetToDefaults();
    EXPECT_EQ(cond.GetMax(CCondition1X2::STAT_NB_1), 7);
    EXPECT_EQ(cond.GetMin(CCondition1X2::STAT_NB_1), 0);
    EXPECT_TRUE(cond.IsAccepted(Packed("1111111")));
}

std::vector<int32_t> Ints(const std::vector<uint8_t>& bytes) {
    CArchive in(bytes);
    std::vector<int32_t> v;
    while (in.Remaining() >= 4) v.push_back(in.ReadInt32());
    return v;
}

TEST_F(Condition1X2Test, StoresFourBlocksSizedByVersion) {
    CCondition1X2 cond;
    for (int k = 0; k < CCondition1X2::kStatCount; ++k) {
        cond.SetMin(k, 100 + k);
        cond.SetMax(k, 200 + k);
    }
    for (int version : {1, 2, 3, 7}) {
        // Version 1 stores 8 statistics, version 2 stores 9, versions 3 and 7 all 12. The blocks
        // follow each other as min, max, default min and default max, so in version 2 the maxima
        // start at value 9 and the default minima at 18.
        const int stored = version == 1 ? 8 : version == 2 ? 9 : 12;
        CArchive out;
        cond.Serialize(out, version);
        const std::vector<int32_t> v = Ints(out.Bytes());
        ASSERT_EQ(v.size(), size_t(4 * stored)) << version;
        for (int k = 0; k < stored; ++k) {
            EXPECT_EQ(v[size_t(k)], 100 + k);
            EXPECT_EQ(v[size_t(stored + k)], 200 + k);
            EXPECT_EQ(v[size_t(2 * stored + k)], cond.GetDefaultMin(k));
            EXPECT_EQ(v[size_t(3 * stored + k)], cond.GetDefaultMax(k));
        }
    }
}

TEST_F(Condition1X2Test, OlderBlocksLeaveTheLastStatisticsAtTheirDefaults) {
    SetNbMatch(7);
    CArchive out;
    // The value tells its block and statistic: block 1, statistic 3 is 63, a maximum.
    for (int block = 0; block < 4; ++block)
        for (int k = 0; k < 9; ++k) out << int32_t{10 * (block + 5) + k};
    CCondition1X2 cond;
    cond.SetMin(CCondition1X2::STAT_QUADRUPLES, 3);  // overwritten by the defaults at load
    CArchive in(out.TakeBytes());
    cond.Serialize(in, 2);
    EXPECT_EQ(in.Remaining(), 0u);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(cond.GetMin(k), 50 + k);
        EXPECT_EQ(cond.GetMax(k), 60 + k);
        EXPECT_EQ(cond.GetDefaultMin(k), 70 + k);
        EXPECT_EQ(cond.GetDefaultMax(k), 80 + k);
    }
    const CCondition1X2 fresh;
    // The three statistics missing from the file take the defaults for 7 matches instead of what
    // the condition held, so the 3 set above gives way to 1.
    for (int k = 9; k < 12; ++k) {
        EXPECT_EQ(cond.GetMin(k), fresh.GetMin(k)) << k;
        EXPECT_EQ(cond.GetMax(k), fresh.GetMax(k)) << k;
        EXPECT_EQ(cond.GetDefaultMin(k), fresh.GetDefaultMin(k)) << k;
        EXPECT_EQ(cond.GetDefaultMax(k), fresh.GetDefaultMax(k)) << k;
    }
    EXPECT_EQ(cond.GetMax(CCondition1X2::STAT_QUADRUPLES), 4);
}

TEST_F(Condition1X2Test, RoundTripAndShortFile) {
    CCondition1X2 cond;
    cond.SetMin(CCondition1X2::STAT_ALTERNATIONS, 4);
    cond.SetMax(CCondition1X2::STAT_QUADRUPLES, 9);
    CArchive out;
    cond.Serialize(out, 7);
    std::vector<uint8_t> bytes = out.TakeBytes();

    CCondition1X2 loaded;
    CArchive in(bytes);
    loaded.Serialize(in, 7);
    EXPECT_TRUE(loaded.IsEqual(cond));

    // A damaged file raises the read error and leaves the bounds as they were.
    bytes.resize(bytes.size() - 2);
    CCondition1X2 untouched;
    untouched.SetMin(CCondition1X2::STAT_NB_2, 3);
    CArchive shortIn(bytes);
    EXPECT_THROW(untouched.Serialize(shortIn, 7), CArchiveException);
    EXPECT_EQ(untouched.GetMin(CCondition1X2::STAT_NB_2), 3);
    EXPECT_EQ(untouched.GetMin(CCondition1X2::STAT_ALTERNATIONS), 0);
}

}  // namespace
