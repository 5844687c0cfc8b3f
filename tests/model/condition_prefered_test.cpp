/*
 * Checks a condition made of preferences, each a grid with a lower and upper bound on how many
 * matches of the tested grid it covers. Each enabled preference must be satisfied. A preference
 * caches its signs as one word for fast counting, so several tests make sure that word follows the
 * grid after adapting and loading, and one compares the fast count with a match-by-match one.
 */
#include "model/condition_prefered.h"

#include "condition_fixture.h"
#include "platform/random.h"

using namespace condtest;

namespace {

using PreferedTest = ConditionTest;

TEST_F(PreferedTest, NewItemsAndPlaces) {
    CConditionPrefered c;
    EXPECT_EQ(c.GetPlaces(), 16);
    EXPECT_TRUE(c.IsAccepted(MakePacked("111111111111111")));  // no preference accepts all
    const int32_t i = c.AddItem();
    ASSERT_EQ(i, 0);
    const CPreference& p = c.GetItem(0);
    EXPECT_EQ(p.GetName(), "");
    EXPECT_EQ(p.GetMinGood(), 0);
    EXPECT_EQ(p.GetMaxGood(), 15);
    EXPECT_TRUE(p.IsEnabled());
    // A new preference is empty on the 15 matches of the game, while match 15 holds the "1" of a
    // cleared grid.
    for (int m = 0; m < 15; ++m) EXPECT_EQ(p.GetGrid().GetSignSet(m), 0);
    EXPECT_EQ(p.GetGrid().GetSignSet(15), SIGN_1);

    for (int k = 1; k < 16; ++k) c.AddItem();
    // The places have already doubled when the sixteenth item is in, and do not wait for a
    // seventeenth.
    EXPECT_EQ(c.GetPlaces(), 32);
    c.GetItem(5).SetName("five");
    c.RemoveItem(4);
    EXPECT_EQ(c.GetCount(), 15);
    // Removing item 4 closes the gap, so the former item 5 answers at index 4.
    EXPECT_EQ(c.GetItem(4).GetName(), "five");
    c.RemoveItem(99);
    EXPECT_EQ(c.GetCount(), 15);
}

TEST_F(PreferedTest, EmptyMatchesAreNotGood) {
    CConditionPrefered c;
    CPreference& p = c.GetItem(c.AddItem());
    p.SetGrid(MakeGrid("1N2TD----------"));  // signs on 5 of 15 matches
    p.SetMinGood(5);
    // All five signed matches are covered: the draw on match 3 falls in T and the "1" on match 4
    // in D. The next grid has a "2" there, outside D, and reaches 4.
    EXPECT_TRUE(c.IsAccepted(MakePacked("1N2N1222222222222")));
    EXPECT_FALSE(c.IsAccepted(MakePacked("1N2N2222222222222")));
    // Ten matches have no sign to cover, so 5 is the highest possible count and a minimum of 6
    // refuses every grid.
    p.SetMinGood(6);
    for (const char* g : {"1N2N1222222222222", "1N2N1111111111111", "1N2NN" "NNNNNNNNNN"})
        EXPECT_FALSE(c.IsAccepted(MakePacked(g))) << g;
    p.SetEnabled(false);
    EXPECT_TRUE(c.IsAccepted(MakePacked("1N2N1222222222222")));
}

TEST_F(PreferedTest, EveryEnabledPreferenceMustPass) {
    SetNbMatch(4);
    CConditionPrefered c;
    CPreference& a = c.GetItem(c.AddItem());
    a.SetGrid(MakeGrid("1111"));
    a.SetMaxGood(2);
    CPreference& b = c.GetItem(c.AddItem());
    b.SetGrid(MakeGrid("2222"));
    b.SetMinGood(1);
    // Two "1" stay within the first maximum and one "2" meets the second minimum.
    EXPECT_TRUE(c.IsAccepted(MakePacked("112N")));
    EXPECT_FALSE(c.IsAccepted(MakePacked("111N")));  // three "1"
    EXPECT_FALSE(c.IsAccepted(MakePacked("11NN")));  // no "2"
}

// The word-wide count against CGrid::CountErrors, with multiple and empty signs on both sides.
TEST_F(PreferedTest, GoodCountAgreesWithCountErrors) {
    // A fixed seed replays the same grids on every run, so a reported match count and trial can be
    // reproduced.
    SRand(5);
    for (int n : {3, 8, 13, 15, 16}) {
        SetNbMatch(n);
        for (int trial = 0; trial < 400; ++trial) {
            CGrid pref;
            CPackedGrid grid;
            for (int m = 0; m < 16; ++m) {
                pref.SetSignSet(m, static_cast<uint8_t>(Rand() % 8));
                // Every fourth trial draws any four-bit value, which brings in empty and multiple
                // signs and the bit that stands for no sign. The other trials use one sign per
                // match.
                grid.SetSign(m, static_cast<uint8_t>(trial % 4 == 0 ? Rand() % 16 : 1 << (Rand() % 3)));
            }
            // All 16 matches were filled, so the mask is needed to keep those from n upwards out
            // of the count.
            const int good = CountCoveredSigns(pref.GetSignWord(), SingleSignNibbles(grid.Word()) & PackedMatchMask(n));
            ASSERT_EQ(good, n - pref.CountErrors(grid)) << n << " " << trial;
        }
    }
}

TEST_F(PreferedTest, ResetKeepsNames) {
    CConditionPrefered c;
    CPreference& p = c.GetItem(c.AddItem());
    p.SetName("Bob");
    p.SetGrid(MakeGrid("111"));
    p.SetMinGood(2);
    p.SetMaxGood(3);
    p.SetEnabled(false);
    c.Reset();
    EXPECT_EQ(p.GetName(), "Bob");
    EXPECT_EQ(p.GetMinGood(), 0);
    EXPECT_EQ(p.GetMaxGood(), 15);
    EXPECT_TRUE(p.IsEnabled());
    EXPECT_TRUE(p.GetGrid().IsEqual(CGrid()));
    c.ResetAll();
    EXPECT_EQ(c.GetCount(), 0);
}

TEST_F(PreferedTest, AdaptToMatchCountClearsOneOnTheChangedMatches) {
    CConditionPrefered c;
    CPreference& p = c.GetItem(c.AddItem());
    p.SetGrid(MakeGrid("TTTTTTTTTTTTTTT1"));
    // The new count must be in force before the call, which is told the old one. Matches 13 and 14
    // lose their "1" but keep the draw and "2".
    SetNbMatch(13);
    c.AdaptToMatchCount(15);
    for (int m = 0; m < 16; ++m) {
        const uint8_t expected = m == 13 || m == 14 ? SIGN_N | SIGN_2 : m == 15 ? SIGN_1 : SIGN_ALL;
        EXPECT_EQ(p.GetGrid().GetSignSet(m), expected) << m;
    }
    // The cached word follows the grid: match 13 has no "1" any more.
    SetNbMatch(15);
    p.SetMinGood(15);
    EXPECT_FALSE(c.IsAccepted(MakePacked("1111111111111111")));
    EXPECT_TRUE(c.IsAccepted(MakePacked("1111111111111NN1")));
}

TEST_F(PreferedTest, NamesAreNotCompared) {
    CConditionPrefered a;
    a.GetItem(a.AddItem()).SetGrid(MakeGrid("12N"));
    auto b = a.Clone();
    auto& bp = static_cast<CConditionPrefered&>(*b);
    bp.GetItem(0).SetName("renamed");
    EXPECT_TRUE(a.IsEqual(*b));
    bp.GetItem(0).SetMaxGood(3);
    EXPECT_FALSE(a.IsEqual(*b));
    a.Assign(*b);
    EXPECT_TRUE(a.IsEqual(*b));
    EXPECT_EQ(a.GetItem(0).GetName(), "renamed");
    bp.AddItem();
    EXPECT_FALSE(a.IsEqual(*b));
}

TEST_F(PreferedTest, SaveLayout) {
    CConditionPrefered c;
    CPreference& p = c.GetItem(c.AddItem());
    p.SetGrid(MakeGrid("1N2T"));
    p.SetName("Ann");
    p.SetMinGood(2);
    p.SetMaxGood(9);
    CPreference& q = c.GetItem(c.AddItem());
    q.SetEnabled(false);

    Layout expected;
    expected.I32(2);
    // Here the grid comes first, ahead of the name, the bounds and the enabled flag.
    expected.Grid("1N2T-----------1").Str("Ann").I32(2).I32(9).I32(1);
    expected.Grid("---------------1").Str("").I32(0).I32(15).I32(0);
    EXPECT_EQ(Store(c), expected.Bytes());

    CConditionPrefered loaded;
    // An item already present shows that loading replaces the list and does not append to it.
    loaded.AddItem();
    CArchive in(expected.Bytes());
    loaded.Serialize(in, 7);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(loaded.IsEqual(c));
    EXPECT_EQ(loaded.GetItem(0).GetName(), "Ann");
    // After a load the places equal the number of items read.
    EXPECT_EQ(loaded.GetPlaces(), 2);
    EXPECT_EQ(Store(loaded), expected.Bytes());
    // The loaded grid's sign word is in step with the grid.
    EXPECT_TRUE(loaded.IsAccepted(MakePacked("1N21NNNNNNNNNNN")));
    EXPECT_FALSE(loaded.IsAccepted(MakePacked("N111NNNNNNNNNNN")));
}

TEST_F(PreferedTest, DamagedFilesRaiseAndLeaveTheConditionAsItWas) {
    CConditionPrefered held;
    held.GetItem(held.AddItem()).SetGrid(MakeGrid("N2"));
    // With a count of 2 the first item reads completely and the second finds no bytes, so even a
    // finished item must not reach the condition.
    for (int32_t count : {-5, 2, 1 << 30}) {
        Layout bytes;
        bytes.I32(count).Grid("1111111111111111").Str("x").I32(0).I32(15).I32(1);
        auto c = held.Clone();
        CArchive in(bytes.Bytes());
        EXPECT_THROW(c->Serialize(in, 7), CArchiveException) << count;
        EXPECT_TRUE(c->IsEqual(held)) << count;
    }
}

}  // namespace
