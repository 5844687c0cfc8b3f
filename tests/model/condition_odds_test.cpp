/*
 * Exercises the odds condition: an enabled row adds or multiplies the weights that a grid's signs
 * pick on the row's flagged matches, and accepts the grid when the result lies between the row's
 * minimum and maximum. A grid must satisfy every enabled row. The tests fill rows through AddRow
 * and GetRow, ask IsAccepted about packed grids, and compare stored bytes with a Layout written by
 * hand. The fixture resets the process-wide match count around each test, so a test may change it
 * freely.
 */
#include "model/condition_odds.h"

#include <cmath>
#include <limits>

#include "condition_fixture.h"
#include "platform/file.h"

using namespace condtest;

namespace {

using OddsTest = ConditionTest;

// Weights 1.5 / 3 / 5 on every match.
void SetTypicalOdds(COddsFilter& row) {
    // Fills all 16 slots, one more than the default game of 15 uses, because resetting and
    // comparing a row also cover match 15.
    for (int m = 0; m < 16; ++m) {
        row.SetOdd(m, 0, 1.5);
        row.SetOdd(m, 1, 3.0);
        row.SetOdd(m, 2, 5.0);
    }
}

const CPackedGrid kAllOnes = MakePacked("1111111111111111");

TEST_F(OddsTest, NoFlaggedMatch) {
    CConditionOdds c;
    COddsFilter& row = c.GetRow(c.AddRow());
    EXPECT_TRUE(row.IsEnabled());
    EXPECT_EQ(row.GetName(), "");
    row.SetMatchFlag(15, true);  // outside the game: still no flagged match
    EXPECT_TRUE(c.IsAccepted(kAllOnes));  // sum 0 within 0..0
    row.SetProductMode(true);
    EXPECT_FALSE(c.IsAccepted(kAllOnes));  // product 1 above 0
    row.SetMax(1.0);
    EXPECT_TRUE(c.IsAccepted(kAllOnes));
}

TEST_F(OddsTest, SumAndProductBoundsAreInclusive) {
    SetNbMatch(4);
    struct Case {
        bool product;
        double min, max;
        const char* grid;
        bool accepted;
    } cases[] = {
        // flags on matches 0, 1 and 3
        {false, 9.5, 9.5, "1N22", true},     // 1.5 + 3 + 5
        {false, 9.6, 20.0, "1N22", false},
        {false, 0.0, 9.4, "1N22", false},
        {false, 6.0, 6.0, "11NN", true},     // 1.5 + 1.5 + 3, match 2 not flagged
        {true, 22.5, 22.5, "1N12", true},    // 1.5 * 3 * 5
        {true, 0.0, 22.4, "1N12", false},
        {true, 22.6, 100.0, "1N12", false},
        {true, 3.375, 3.375, "1121", true},  // 1.5^3
    };
    // A new condition for every case keeps flags and bounds from leaking into the next one.
    for (const Case& k : cases) {
        CConditionOdds c;
        COddsFilter& row = c.GetRow(c.AddRow());
        SetTypicalOdds(row);
        for (int m : {0, 1, 3}) row.SetMatchFlag(m, true);
        row.SetProductMode(k.product);
        row.SetMin(k.min);
        row.SetMax(k.max);
        EXPECT_EQ(c.IsAccepted(MakePacked(k.grid)), k.accepted) << k.product << " " << k.grid << " " << k.min;
        // A disabled row refuses nothing, so even the cases outside the bounds are accepted now.
        row.SetEnabled(false);
        EXPECT_TRUE(c.IsAccepted(MakePacked(k.grid)));
    }
}

TEST_F(OddsTest, NotANumberRefuses) {
    CConditionOdds c;
    COddsFilter& row = c.GetRow(c.AddRow());
    // Infinite bounds let every number through, so a refusal below can only come from a result
    // that is NaN.
    row.SetMin(-std::numeric_limits<double>::infinity());
    row.SetMax(std::numeric_limits<double>::infinity());
    row.SetMatchFlag(0, true);
    row.SetOdd(0, 0, std::nan(""));
    EXPECT_FALSE(c.IsAccepted(kAllOnes));
    // The draw picks another weight of match 0, still 0, so the NaN stored for "1" never enters
    // the sum.
    EXPECT_TRUE(c.IsAccepted(MakePacked("N")));
    // 0 x infinity in product mode
    row.SetProductMode(true);
    // Sign "1" picks 0 on match 0 and infinity on match 1; their product is NaN in IEEE
    // arithmetic.
    row.SetOdd(0, 0, 0.0);
    row.SetMatchFlag(1, true);
    row.SetOdd(1, 0, std::numeric_limits<double>::infinity());
    EXPECT_FALSE(c.IsAccepted(kAllOnes));
}

TEST_F(OddsTest, PercentagesThatAreNoNumberAreNotConverted) {
    // A file line whose total would be no number, or beyond every float.
    for (const char* line : {"1;nan;30;30;\r\n", "1;30;inf;30;\r\n", "1;30;30;1e300;\r\n"}) {
        CMemFile file(line);
        COddsFilter row;
        row.SetMatchFlag(0, true);
        ReadOddsFile(file, 15, row);
        const COddsConversion done = ConvertPercentagesToOdds(row, 15);
        // The flagged match is counted even though its conversion is refused, so a caller can tell
        // the two numbers apart.
        EXPECT_EQ(done.flagged, 1) << line;
        EXPECT_EQ(done.converted, 0) << line;
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(row.GetOdd(0, k))) << line;
    }
    // The same values set directly are refused too.
    COddsFilter row;
    row.SetMatchFlag(0, true);
    row.SetOdd(0, 0, 40);
    row.SetOdd(0, 1, std::nan(""));
    row.SetOdd(0, 2, 30);
    EXPECT_EQ(ConvertPercentagesToOdds(row, 15).converted, 0);
    // A refused match keeps its values as they were: the NaN is still there.
    EXPECT_TRUE(std::isnan(row.GetOdd(0, 1)));
}

TEST_F(OddsTest, EveryEnabledRowMustPass) {
    CConditionOdds c;
    // Row k looks at match k alone with a maximum of 2, so "1" passes with 1.5 and a draw fails
    // with 3.
    for (int k = 0; k < 2; ++k) {
        COddsFilter& row = c.GetRow(c.AddRow());
        SetTypicalOdds(row);
        row.SetMatchFlag(k, true);
        row.SetMax(2.0);
    }
    EXPECT_TRUE(c.IsAccepted(kAllOnes));
    EXPECT_FALSE(c.IsAccepted(MakePacked("1N")));
    EXPECT_FALSE(c.IsAccepted(MakePacked("N1")));
    c.GetRow(1).SetEnabled(false);
    // Row 0 still sees 1.5 on match 0; the draw on match 1 would fail row 1, which is now
    // disabled.
    EXPECT_TRUE(c.IsAccepted(MakePacked("1N")));
    c.RemoveRow(0);
    EXPECT_EQ(c.GetCount(), 1);
    // The disabled state shows that the survivor is the former row 1, moved down to index 0.
    EXPECT_FALSE(c.GetRow(0).IsEnabled());
}

TEST_F(OddsTest, ResetAndAdaptToMatchCount) {
    CConditionOdds c;
    COddsFilter& row = c.GetRow(c.AddRow());
    row.SetName("r");
    SetTypicalOdds(row);
    for (int m = 0; m < 16; ++m) row.SetMatchFlag(m, true);
    SetNbMatch(13);
    // The argument is the former match count. Going from 15 to 13 clears the flags of matches 13
    // and 14 only; match 15 was outside the game before too and keeps its flag.
    c.AdaptToMatchCount(15);
    for (int m = 0; m < 16; ++m) EXPECT_EQ(row.GetMatchFlag(m), m != 13 && m != 14) << m;

    row.SetEnabled(false);
    row.SetProductMode(true);
    row.SetMin(1.0);
    row.SetMax(2.0);
    // Reset keeps the row and its name and puts the rest back to defaults, so the reference taken
    // above is still used. ResetAll further down removes the rows, and row is not touched after
    // it.
    c.Reset();
    EXPECT_EQ(row.GetName(), "r");
    EXPECT_TRUE(row.IsEnabled());
    EXPECT_FALSE(row.IsProductMode());
    EXPECT_EQ(row.GetMin(), 0.0);
    EXPECT_EQ(row.GetMax(), 0.0);
    for (int m = 0; m < 16; ++m) {
        EXPECT_FALSE(row.GetMatchFlag(m));
        for (int s = 0; s < 3; ++s) EXPECT_EQ(row.GetOdd(m, s), 0.0);
    }
    EXPECT_TRUE(c.IsAccepted(kAllOnes));
    c.ResetAll();
    EXPECT_EQ(c.GetCount(), 0);
}

TEST_F(OddsTest, NamesAreNotCompared) {
    CConditionOdds a;
    SetTypicalOdds(a.GetRow(a.AddRow()));
    auto b = a.Clone();
    auto& bo = static_cast<CConditionOdds&>(*b);
    EXPECT_TRUE(a.IsEqual(*b));
    bo.GetRow(0).SetName("other");
    EXPECT_TRUE(a.IsEqual(*b));
    // Match 15 lies outside the 15-match game, yet a change of its weight makes the conditions
    // unequal.
    bo.GetRow(0).SetOdd(15, 2, 5.5);
    EXPECT_FALSE(a.IsEqual(*b));
    // Assign carries the name over as well, although IsEqual ignores it.
    a.Assign(*b);
    EXPECT_TRUE(a.IsEqual(*b));
    EXPECT_EQ(a.GetRow(0).GetName(), "other");
    bo.GetRow(0).SetMatchFlag(3, true);
    EXPECT_FALSE(a.IsEqual(*b));
}

TEST_F(OddsTest, SaveLayout) {
    CConditionOdds c;
    COddsFilter& row = c.GetRow(c.AddRow());
    row.SetName("LF");
    row.SetMin(2.5);
    row.SetMax(40.0);
    row.SetProductMode(true);
    row.SetMatchFlag(1, true);
    row.SetOdd(1, 0, 1.25);
    row.SetOdd(1, 1, 3.5);
    row.SetOdd(1, 2, 6.0);
    row.SetOdd(15, 2, 9.0);

    Layout expected;
    // Row count, then name, a flag, minimum, maximum and another flag. The enabled and product
    // flags are both 1 here.
    expected.I32(1).Str("LF").I32(1).F64(2.5).F64(40.0).I32(1);
    for (int m = 0; m < 16; ++m) {
        if (m == 1)
            expected.I32(1).F64(1.25).F64(3.5).F64(6.0);
        else if (m == 15)
            expected.I32(0).F64(0).F64(0).F64(9.0);
        else
            expected.I32(0).F64(0).F64(0).F64(0);
    }
    EXPECT_EQ(Store(c), expected.Bytes());

    CConditionOdds loaded;
    CArchive in(expected.Bytes());
    loaded.Serialize(in, 7);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(loaded.IsEqual(c));
    EXPECT_EQ(loaded.GetRow(0).GetName(), "LF");
    EXPECT_EQ(Store(loaded), expected.Bytes());
    // The loaded flags are live: match 1 weighs 3.5 for a draw.
    EXPECT_TRUE(loaded.IsAccepted(MakePacked("1N")));
    // The row multiplies within 2.5..40, so a draw on match 1 gives 3.5 and passes, while "1"
    // gives 1.25 and fails.
    EXPECT_FALSE(loaded.IsAccepted(MakePacked("11")));
}

TEST_F(OddsTest, DamagedFilesRaiseAndLeaveTheConditionAsItWas) {
    CConditionOdds held;
    SetTypicalOdds(held.GetRow(held.AddRow()));
    // A negative count, a single row cut off after its bounds, and a count far beyond what the
    // bytes could hold.
    for (int32_t count : {-1, 1, 1000000}) {
        Layout bytes;
        bytes.I32(count).Str("short").I32(1).F64(0).F64(1);
        auto c = held.Clone();
        CArchive in(bytes.Bytes());
        EXPECT_THROW(c->Serialize(in, 7), CArchiveException) << count;
        EXPECT_TRUE(c->IsEqual(held)) << count;
    }
}

}  // namespace
