/*
 * Checks how a condition made of grid sets accepts or refuses a packed grid. A set counts the
 * signs that each of its grids shares with the tested grid, calls a grid good when that count lies
 * within the good bounds, and lets its mode decide from the number of good grids. Inactive sets
 * and sets without grids have no say. Later tests cover editing, a changed match count, copying,
 * the saved bytes and loads that fail.
 */
#include "model/condition_gridsets.h"

#include "condition_fixture.h"

using namespace condtest;

namespace {

using GridSetsTest = ConditionTest;

// Three grids of 5 matches; against the tested grid 11111 they share 5, 4 and 1 signs.
class GridSetModesTest : public GridSetsTest {
protected:
    // The base call comes first because it resets the match count, which would undo SetNbMatch(5)
    // if it ran last. With at least 4 shared signs asked for, the first two grids are good and the
    // third is not.
    void SetUp() override {
        GridSetsTest::SetUp();
        SetNbMatch(5);
        CGridSet& set = c.GetSet(c.AddSet());
        set.AddGrid(MakeGrid("11111"));
        set.AddGrid(MakeGrid("1111N"));
        set.AddGrid(MakeGrid("1NNNN"));
        set.SetMinGood(4);
    }
    CGridSet& Set() { return c.GetSet(0); }
    CConditionGridSets c;
    const CPackedGrid tested = MakePacked("11111");
};

TEST_F(GridSetModesTest, Modes) {
    struct Case {
        int32_t mode, minGrids, maxGrids;
        bool accepted;
    } cases[] = {
        {CGridSet::kAtLeastOne, 0, 0, true},
        {CGridSet::kEvery, 0, 0, false},
        {CGridSet::kBetween, 2, 3, true},
        {CGridSet::kBetween, 0, 1, false},
        {CGridSet::kBetween, 3, 3, false},
        {7, 0, 0, true},  // an unknown mode lets the grid through
    };
    // Two of the three grids are good. Mode kAtLeastOne passes although the grid bounds are 0 and
    // 0, so it ignores them; kBetween takes them as inclusive, and 2 lies in 2..3 but not in 0..1
    // or 3..3.
    for (const Case& k : cases) {
        Set().SetMode(k.mode);
        Set().SetMinGrids(k.minGrids);
        Set().SetMaxGrids(k.maxGrids);
        EXPECT_EQ(c.IsAccepted(tested), k.accepted) << k.mode << " " << k.minGrids;
    }
    // Tighter bounds: no grid shares exactly 2 or 3 signs, so mode 0 refuses.
    Set().SetMode(CGridSet::kAtLeastOne);
    Set().SetMinGood(2);
    Set().SetMaxGood(3);
    EXPECT_FALSE(c.IsAccepted(tested));
    Set().SetActive(false);
    EXPECT_TRUE(c.IsAccepted(tested));
    Set().SetActive(true);
    Set().SetMode(CGridSet::kEvery);
    // The shared counts 5, 4 and 1 all lie in 1..5, so kEvery now accepts.
    Set().SetMinGood(1);
    Set().SetMaxGood(5);
    EXPECT_TRUE(c.IsAccepted(tested));
}

TEST_F(GridSetModesTest, EmptyOrInactiveSetsAreSkipped) {
    Set().SetMode(CGridSet::kEvery);
    // Shows that the set refuses while it holds grids, so the acceptances below come from its
    // being empty.
    ASSERT_FALSE(c.IsAccepted(tested));
    Set().RemoveAllGrids();
    for (int32_t mode : {0, 1, 2}) {
        Set().SetMode(mode);
        // An evaluated empty set would have 0 good grids and refuse in mode 2, so acceptance means
        // it was skipped.
        Set().SetMinGrids(1);
        EXPECT_TRUE(c.IsAccepted(tested)) << mode;
    }
    // A second set that refuses decides alone.
    CGridSet& other = c.GetSet(c.AddSet());
    // 22222 shares no sign with 11111, which is below the minimum of 1.
    other.AddGrid(MakeGrid("22222"));
    other.SetMinGood(1);
    EXPECT_FALSE(c.IsAccepted(tested));
    other.SetActive(false);
    EXPECT_TRUE(c.IsAccepted(tested));
}

TEST_F(GridSetsTest, NewSetAndEdits) {
    CConditionGridSets c;
    EXPECT_TRUE(c.IsAccepted(MakePacked("111")));
    CGridSet& set = c.GetSet(c.AddSet());
    EXPECT_EQ(set.GetGridCount(), 0);
    EXPECT_EQ(set.GetName(), "");
    EXPECT_EQ(set.GetMinGood(), 0);
    EXPECT_EQ(set.GetMaxGood(), 15);
    EXPECT_EQ(set.GetMode(), CGridSet::kAtLeastOne);
    EXPECT_EQ(set.GetMinGrids(), 0);
    EXPECT_EQ(set.GetMaxGrids(), 0);
    EXPECT_TRUE(set.IsActive());

    // Replacing and removing grids keeps the tested words in step.
    set.SetMinGood(15);
    set.AddGrid(MakeGrid("222222222222222"));
    set.AddGrid(MakeGrid("NNNNNNNNNNNNNNN"));
    const CPackedGrid ones = MakePacked("111111111111111");
    EXPECT_FALSE(c.IsAccepted(ones));
    set.SetGrid(1, MakeGrid("111111111111111"));
    EXPECT_TRUE(c.IsAccepted(ones));
    set.RemoveGrid(1);
    EXPECT_FALSE(c.IsAccepted(ones));
    // An index past the end is ignored.
    set.RemoveGrid(5);
    EXPECT_EQ(set.GetGridCount(), 1);

    set.SetName("kept");
    set.SetMode(2);
    // Reset empties the set but keeps the object and its name, so the reference taken before stays
    // usable.
    c.Reset();
    EXPECT_EQ(set.GetName(), "kept");
    EXPECT_EQ(set.GetGridCount(), 0);
    EXPECT_EQ(set.GetMode(), 0);
    EXPECT_EQ(set.GetMinGood(), 0);
    c.RemoveSet(0);
    EXPECT_EQ(c.GetCount(), 0);
}

TEST_F(GridSetsTest, AdaptToMatchCountLowersMinGoodOnly) {
    CConditionGridSets c;
    // This reference is used again after the second AddSet, so adding a set must not move the
    // existing ones.
    CGridSet& high = c.GetSet(c.AddSet());
    high.SetMinGood(14);
    CGridSet& low = c.GetSet(c.AddSet());
    low.SetMinGood(12);
    SetNbMatch(13);
    // The argument is the former match count; the new one is already in force through SetNbMatch.
    // A minimum of 14 cannot be reached with 13 matches and drops to 13, while 12 still fits.
    c.AdaptToMatchCount(15);
    EXPECT_EQ(high.GetMinGood(), 13);
    EXPECT_EQ(high.GetMaxGood(), 15);
    EXPECT_EQ(low.GetMinGood(), 12);
}

TEST_F(GridSetsTest, AssignCopiesGridsAndIgnoresNamesInComparison) {
    CConditionGridSets a;
    CGridSet& set = a.GetSet(a.AddSet());
    set.AddGrid(MakeGrid("12N"));
    set.SetName("A");
    auto b = a.Clone();
    auto& bs = static_cast<CConditionGridSets&>(*b).GetSet(0);
    EXPECT_TRUE(a.IsEqual(*b));
    bs.SetName("B");
    EXPECT_TRUE(a.IsEqual(*b));
    bs.SetGrid(0, MakeGrid("12T"));
    EXPECT_FALSE(a.IsEqual(*b));
    set.SetGrid(0, MakeGrid("12T"));
    EXPECT_TRUE(a.IsEqual(*b));
    // The grid bounds are compared even though the set is in mode 0, which does not use them.
    bs.SetMaxGrids(1);
    EXPECT_FALSE(a.IsEqual(*b));
    a.Assign(*b);
    EXPECT_TRUE(a.IsEqual(*b));
    EXPECT_EQ(a.GetSet(0).GetName(), "B");
    bs.AddGrid(MakeGrid("111"));
    EXPECT_EQ(a.GetSet(0).GetGridCount(), 1);  // its own copies
    EXPECT_FALSE(a.IsEqual(*b));
}

TEST_F(GridSetsTest, SaveLayout) {
    CConditionGridSets c;
    CGridSet& s0 = c.GetSet(c.AddSet());
    s0.SetName("Set");
    s0.SetMinGood(10);
    s0.SetMaxGood(14);
    s0.SetMode(2);
    s0.SetMinGrids(1);
    s0.SetMaxGrids(2);
    s0.AddGrid(MakeGrid("1N2"));
    s0.AddGrid(MakeGrid("TTT"));
    CGridSet& s1 = c.GetSet(c.AddSet());
    s1.SetActive(false);

    Layout expected;
    expected.I32(2);
    // The grid count stands ahead of the name, and the grids themselves follow the bounds, mode
    // and active flag. Each grid is saved with 16 matches, and the last one keeps the "1" of a
    // cleared grid.
    expected.I32(2).Str("Set").I32(10).I32(14).I32(2).I32(1).I32(2).I32(1);
    expected.Grid("1N2------------1").Grid("TTT------------1");
    expected.I32(0).Str("").I32(0).I32(15).I32(0).I32(0).I32(0).I32(0);
    EXPECT_EQ(Store(c), expected.Bytes());

    CConditionGridSets loaded;
    CArchive in(expected.Bytes());
    loaded.Serialize(in, 7);
    EXPECT_EQ(in.Remaining(), 0u);
    // Equality ignores names, so the name needs its own check.
    EXPECT_TRUE(loaded.IsEqual(c));
    EXPECT_EQ(loaded.GetSet(0).GetName(), "Set");
    EXPECT_EQ(Store(loaded), expected.Bytes());
}

TEST_F(GridSetsTest, DamagedFilesRaiseAndLeaveTheConditionAsItWas) {
    CConditionGridSets held;
    held.GetSet(held.AddSet()).AddGrid(MakeGrid("12"));
    // A set count the file cannot hold, then a grid count the file cannot hold.
    Layout sets;
    // 50 sets are announced but the fields of just one follow.
    sets.I32(50).I32(0).Str("").I32(0).I32(15).I32(0).I32(0).I32(0).I32(1);
    Layout grids;
    grids.I32(1).I32(1000000).Str("").I32(0).I32(15).I32(0).I32(0).I32(0).I32(1).Grid("1111111111111111");
    Layout negative;
    negative.I32(1).I32(-2).Str("").I32(0).I32(15).I32(0).I32(0).I32(0).I32(1);
    for (const Layout* bytes : {&sets, &grids, &negative}) {
        auto c = held.Clone();
        CArchive in(bytes->Bytes());
        EXPECT_THROW(c->Serialize(in, 7), CArchiveException);
        // The held set has a grid of its own, so a load that cleared or half filled the condition
        // before raising would show here.
        EXPECT_TRUE(c->IsEqual(held));
    }
}

}  // namespace
