/*
 * Checks the condition that accepts a grid by its numbers of 1, N and 2 taken together. It keeps a
 * table of the possible splits for the match count, each with an allowed flag, and a grid's counts
 * lead to one entry by a formula. The first tests fix the table order and that formula, the next
 * ones acceptance, and the rest rebuilding, copying and the archive. The table is sized at
 * construction, so a test sets its match count first.
 */
#include "model/condition_combi.h"

#include "condition_fixture.h"
#include "platform/random.h"

using namespace condtest;

namespace {

using CombiTest = ConditionTest;

TEST_F(CombiTest, TableOrderAndIndexForEveryMatchCount) {
    for (int n = 3; n <= 16; ++n) {
        SetNbMatch(n);
        CConditionCombi1X2 c;
        // With k ones there are n - k + 1 choices of draws, and the twos follow. Summed over k
        // this gives (n + 1)(n + 2) / 2, so 10 for 3 matches.
        ASSERT_EQ(c.GetCount(), (n + 1) * (n + 2) / 2) << n;
        for (int32_t i = 0; i < c.GetCount(); ++i) {
            const CCombi1X2& k = c.GetCombination(i);
            EXPECT_EQ(k.ones + k.draws + k.twos, n);
            EXPECT_EQ(CConditionCombi1X2::GetIndex(k.ones, k.draws, n), i) << n << " " << k.GetText();
        }
    }
    SetNbMatch(16);
    EXPECT_EQ(CConditionCombi1X2().GetCount(), 153);
}

TEST_F(CombiTest, ThreeMatches) {
    SetNbMatch(3);
    CConditionCombi1X2 c;
    ASSERT_EQ(c.GetCount(), 10);
    EXPECT_EQ(c.GetCombination(0).GetText(), "0-0-3");
    EXPECT_EQ(c.GetCombination(9).GetText(), "3-0-0");
    EXPECT_EQ(c.GetCombination(7).GetText(), "2-0-1");
    EXPECT_FALSE(c.IsActive());

    // Inactive lets everything through, active with nothing allowed nothing.
    const auto grids = AllSingleGrids(3);
    for (const auto& g : grids) EXPECT_TRUE(c.IsAccepted(g));
    c.SetActive(true);
    for (const auto& g : grids) EXPECT_FALSE(c.IsAccepted(g));

    // Entries are sorted by ones, then by draws. Four entries without a "1" and three with a
    // single one come first, so 2-0-1 has index 7.
    c.SetAllowed(7, true);
    EXPECT_TRUE(c.IsAccepted(MakePacked("112")));
    EXPECT_TRUE(c.IsAccepted(MakePacked("211")));
    EXPECT_FALSE(c.IsAccepted(MakePacked("11N")));
    EXPECT_FALSE(c.IsAccepted(MakePacked("111")));
}

// The index formula against counting signs directly, on every grid of 6 matches.
TEST_F(CombiTest, AcceptsExactlyTheAllowedCombinations) {
    SetNbMatch(6);
    CConditionCombi1X2 c;
    c.SetActive(true);
    SRand(11);
    for (int32_t i = 0; i < c.GetCount(); ++i) c.SetAllowed(i, Rand() % 2 == 0);
    for (const auto& g : AllSingleGrids(6)) {
        // Twos need no counter: they are what is left of 6.
        int ones = 0, draws = 0;
        for (int m = 0; m < 6; ++m) {
            ones += g.GetSign(m) == SIGN_1;
            draws += g.GetSign(m) == SIGN_N;
        }
        bool expected = false;
        for (int32_t i = 0; i < c.GetCount(); ++i)
            if (c.GetCombination(i).ones == ones && c.GetCombination(i).draws == draws) expected = c.IsAllowed(i);
        EXPECT_EQ(c.IsAccepted(g), expected);
    }
}

TEST_F(CombiTest, MatchesOutsideTheGameDoNotCount) {
    SetNbMatch(3);
    CConditionCombi1X2 c;
    c.SetActive(true);
    c.SetAllowed(CConditionCombi1X2::GetIndex(0, 0, 3), true);
    // Only "222" lies within the three matches, which is 0-0-3 at index 0.
    EXPECT_TRUE(c.IsAccepted(MakePacked("222111NNN")));
}

TEST_F(CombiTest, AdaptToMatchCountRebuildsInactive) {
    CConditionCombi1X2 c;
    c.SetActive(true);
    c.SetAllowed(3, true);
    SetNbMatch(13);
    // The new size follows the global count, 14 x 15 / 2 = 105; the argument 15 would give 136.
    c.AdaptToMatchCount(15);
    EXPECT_EQ(c.GetCount(), 105);
    EXPECT_FALSE(c.IsActive());
    for (int32_t i = 0; i < c.GetCount(); ++i) EXPECT_FALSE(c.IsAllowed(i));
}

TEST_F(CombiTest, AssignCloneAndEqual) {
    CConditionCombi1X2 a;
    a.SetActive(true);
    a.SetAllowed(20, true);
    auto b = a.Clone();
    EXPECT_TRUE(a.IsEqual(*b));
    // The clone has its own flags, so this change leaves the source alone until Assign copies it
    // back.
    static_cast<CConditionCombi1X2&>(*b).SetAllowed(21, true);
    EXPECT_FALSE(a.IsEqual(*b));
    a.Assign(*b);
    EXPECT_TRUE(a.IsAllowed(21));
    EXPECT_TRUE(a.IsEqual(*b));
    static_cast<CConditionCombi1X2&>(*b).SetActive(false);
    EXPECT_FALSE(a.IsEqual(*b));
}

TEST_F(CombiTest, SaveLayout) {
    SetNbMatch(3);
    CConditionCombi1X2 c;
    c.SetActive(true);
    c.SetAllowed(1, true);
    c.SetAllowed(7, true);
    Layout expected;
    // The entry count and the active flag come first, then ones, draws, twos and allowed for each
    // entry, 42 int32 in all.
    expected.I32(10).I32(1);
    const int32_t table[10][4] = {{0, 0, 3, 0}, {0, 1, 2, 1}, {0, 2, 1, 0}, {0, 3, 0, 0}, {1, 0, 2, 0},
                                  {1, 1, 1, 0}, {1, 2, 0, 0}, {2, 0, 1, 1}, {2, 1, 0, 0}, {3, 0, 0, 0}};
    for (const auto& row : table) expected.I32(row[0]).I32(row[1]).I32(row[2]).I32(row[3]);
    EXPECT_EQ(Store(c), expected.Bytes());

    CConditionCombi1X2 loaded;
    CArchive in(expected.Bytes());
    loaded.Serialize(in, 7);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(loaded.IsEqual(c));
    EXPECT_TRUE(loaded.IsAccepted(MakePacked("2N2")));
    EXPECT_EQ(Store(loaded), expected.Bytes());
}

TEST_F(CombiTest, DamagedFilesRaiseAndLeaveTheConditionAsItWas) {
    CConditionCombi1X2 held;
    held.SetActive(true);
    held.SetAllowed(4, true);
    // A count of 3 runs out of data after one entry, so the load has to finish before it replaces
    // the held table.
    for (int32_t count : {-1, 273, 100000, 3}) {
        Layout bytes;
        bytes.I32(count).I32(1).I32(0).I32(0).I32(3).I32(1);  // room for one combination only
        auto c = held.Clone();
        CArchive in(bytes.Bytes());
        EXPECT_THROW(c->Serialize(in, 7), CArchiveException) << count;
        EXPECT_TRUE(c->IsEqual(held)) << count;
    }
}

// A table shorter than the game (a file saved inconsistently) refuses what it lacks.
TEST_F(CombiTest, ShortTableFromFileRefusesMissingCombinations) {
    SetNbMatch(3);
    Layout bytes;
    bytes.I32(1).I32(1).I32(0).I32(0).I32(3).I32(1);
    CConditionCombi1X2 c;
    CArchive in(bytes.Bytes());
    c.Serialize(in, 7);
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_TRUE(c.IsAccepted(MakePacked("222")));
    // "111" has index 9, past the single loaded entry, and has to be refused without a lookup.
    EXPECT_FALSE(c.IsAccepted(MakePacked("111")));
}

}  // namespace
