/*
 * Deals small games out between players according to their stakes, then checks both the split and
 * the later verification of a stored one. The games come from a helper whose grids have a known
 * number of singles, so the expected block bounds can be worked out by hand. A split writes first
 * and last into the entries and may replace the grids of the game; the verification must then be
 * given that same changed list, since the bounds number its grids from 1, both ends included.
 */
#include "model/players_split.h"

#include <gtest/gtest.h>

#include "model/grid_factory.h"

namespace {

class PlayersSplitTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        SetNbMatch(5);
    }
    void TearDown() override { ResetGridSettings(); }

    // Grids of a doubles, each developing into 2^a singles, distinct from each other.
    static CGridList Game(int grids, int doubles) {
        CGridList list = CGridList::MakeEmpty();
        for (int g = 0; g < grids; ++g) {
            CGrid grid;
            for (int m = 0; m < 5; ++m) grid.SetSignSet(m, m < doubles ? SIGN_1 | SIGN_N : SIGN_2);
            // Grid number g written in base 3 on the last matches keeps the grids apart.
            int v = g;
            // With 2 doubles and g = 5, match 4 gets 1 << 2, match 3 gets 1 << 1 and match 2 gets
            // 1 << 0. The grids stay distinct up to 3^(5 - doubles) of them, which is 27 for 2
            // doubles and enough for the games of 25.
            for (int m = 4; m >= doubles; --m, v /= 3) grid.SetSignSet(m, static_cast<uint8_t>(1 << (v % 3)));
            list.Add(grid);
        }
        return list;
    }
    static void SetStakes(CPlayersTable& t, std::initializer_list<int32_t> stakes) {
        int i = 0;
        for (int32_t s : stakes) t.GetEntry(i++).stake = s;
    }
};

TEST_F(PlayersSplitTest, NoStakeGivesTheWholeGameToTheFirstPlayer) {
    const CGridList game = Game(3, 2);
    CPlayersTable t;
    // With no stake set, the check itself writes the first entry, so the same call answers kOk the
    // second time.
    EXPECT_EQ(CheckPlayersSplit(t, game, 12), ESplitStatus::kFilled);
    EXPECT_EQ(t.GetEntry(0).stake, 12);
    EXPECT_EQ(t.GetEntry(0).first, 1);
    EXPECT_EQ(t.GetEntry(0).last, 3);
    EXPECT_EQ(CheckPlayersSplit(t, game, 12), ESplitStatus::kOk);
}

TEST_F(PlayersSplitTest, ABlockWhoseSizeWouldWrapIsNoMatch) {
    const CGridList game = Game(3, 2);  // 12 single grids
    CPlayersTable t;
    SetStakes(t, {12});
    // last - first + 1 below INT32_MIN: in 32 bits it wraps to the largest block.
    t.GetEntry(0).first = 3;
    // INT32_MIN + 1 - 3 + 1 is INT32_MIN - 1, which would wrap to INT32_MAX.
    t.GetEntry(0).last = INT32_MIN + 1;
    EXPECT_EQ(CheckPlayersSplit(t, game, 12), ESplitStatus::kBlockMismatch);
    t.GetEntry(0).first = 1;
    t.GetEntry(0).last = 3;
    EXPECT_EQ(CheckPlayersSplit(t, game, 12), ESplitStatus::kOk);
}

TEST_F(PlayersSplitTest, SinglesSplitInConsecutiveBlocks) {
    CGridList game = Game(25, 2);  // 100 single grids
    CPlayersTable t;
    SetStakes(t, {40, 0, 60});
    ASSERT_EQ(SplitGridsBetweenPlayers(t, game, 100, false, false), ESplitStatus::kOk);
    EXPECT_EQ(game.size(), 100);
    EXPECT_EQ(t.GetEntry(0).first, 1);
    EXPECT_EQ(t.GetEntry(0).last, 40);
    // A player without a stake gets 0 and 0 and uses up no grid: the next block starts at 41.
    EXPECT_EQ(t.GetEntry(1).first, 0);
    EXPECT_EQ(t.GetEntry(1).last, 0);
    EXPECT_EQ(t.GetEntry(2).first, 41);
    EXPECT_EQ(t.GetEntry(2).last, 100);
    EXPECT_EQ(CheckPlayersSplit(t, game, 100), ESplitStatus::kOk);
}

TEST_F(PlayersSplitTest, RecomposedBlocksFollowEachOther) {
    CGridList game = Game(25, 2);
    CPlayersTable t;
    SetStakes(t, {40, 60});
    ASSERT_EQ(SplitGridsBetweenPlayers(t, game, 100, true, false), ESplitStatus::kOk);
    const CPlayerEntry &a = t.GetEntry(0), &b = t.GetEntry(1);
    EXPECT_LT(a.last - a.first + 1, 40);
    EXPECT_EQ(b.first, a.last + 1);
    EXPECT_EQ(b.last, game.size());
    // The range is zero-based with its end excluded, so a block 1 to 9 is passed as 0 to 9.
    EXPECT_EQ(CountSingleGridsOfRange(game, a.first - 1, a.last), 40);
    EXPECT_EQ(CountSingleGridsOfRange(game, b.first - 1, b.last), 60);
    EXPECT_EQ(CheckPlayersSplit(t, game, 100), ESplitStatus::kOk);
}

TEST_F(PlayersSplitTest, StakesThatDoNotAddUpChangeNothing) {
    CGridList game = Game(25, 2);
    CPlayersTable t;
    SetStakes(t, {40, 59});
    // 7 is only a marker, to show that a refused split leaves the stored bounds alone.
    t.GetEntry(0).first = 7;
    EXPECT_EQ(SplitGridsBetweenPlayers(t, game, 100, false, false), ESplitStatus::kTotalMismatch);
    EXPECT_EQ(game.size(), 25);
    EXPECT_EQ(t.GetEntry(0).first, 7);
    EXPECT_EQ(CheckPlayersSplit(t, game, 100), ESplitStatus::kTotalMismatch);
}

TEST_F(PlayersSplitTest, StoredSplitThatNoLongerFits) {
    const CGridList game = Game(25, 2);  // 4 singles a grid
    CPlayersTable t;
    SetStakes(t, {40, 60});
    t.GetEntry(0).first = 1;
    t.GetEntry(0).last = 9;  // 36 singles, not 40
    t.GetEntry(1).first = 10;
    // 16 grids of 4 make 64 singles, so the total is still 100 and only counting block by block
    // shows the mismatch.
    t.GetEntry(1).last = 25;
    EXPECT_EQ(CheckPlayersSplit(t, game, 100), ESplitStatus::kBlockMismatch);
}

TEST_F(PlayersSplitTest, DuplicateSinglesStayPaidForWhenRecomposing) {
    // The same single grid twice: recomposition would keep it once.
    CGridList game = Game(1, 0);
    game.Add(*game[0]);
    CPlayersTable t;
    SetStakes(t, {2});
    ASSERT_EQ(SplitGridsBetweenPlayers(t, game, 2, true, false), ESplitStatus::kOk);
    EXPECT_EQ(game.size(), 2);
    EXPECT_EQ(CountSingleGridsOfArray(game), 2);
}

}  // namespace
