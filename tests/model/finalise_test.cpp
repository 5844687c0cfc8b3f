/*
 * Exercises edits of a grid in a game of four matches: extra crosses, sign permutations and match
 * reordering, along with the checks that guard them, a label search and a size limit. The game
 * size is a process-wide setting, so the fixture sets it before each test and resets it
 * afterwards. Matches from index 4 on are outside the game, and the edits treat them differently:
 * added crosses are ignored there, while a permutation puts them back to "1".
 */
#include "model/finalise.h"

#include <gtest/gtest.h>

namespace {

class FinaliseTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        SetNbMatch(4);
    }
    void TearDown() override { ResetGridSettings(); }

    static CGrid Parse(const char* text) {
        CGrid g;
        g.ParseText(text);
        return g;
    }
    static std::string Text(const CGrid& g, int n) {
        std::string t;
        for (int m = 0; m < n; ++m) t += g.GetMatchText(m) + " ";
        return t;
    }
};

TEST_F(FinaliseTest, CrossesAreOnlyAdded) {
    CGrid grid;
    grid.SetSignSet(0, SIGN_1);
    grid.SetSignSet(1, SIGN_2);
    CGrid crosses;
    crosses.SetSignSet(0, SIGN_N);
    crosses.SetSignSet(4, SIGN_2);  // outside the game: ignored
    AddCrossesToGrid(grid, crosses, 4);
    EXPECT_EQ(grid.GetSignSet(0), SIGN_1 | SIGN_N);
    EXPECT_EQ(grid.GetSignSet(1), SIGN_2);
    EXPECT_EQ(grid.GetSignSet(4), SIGN_1);
    EXPECT_TRUE(HasCrossInGame(crosses, 4));
    CGrid outside;
    outside.SetSignSet(5, SIGN_ALL);
    EXPECT_FALSE(HasCrossInGame(outside, 4));
}

// The letters of a mapping tell what 1, N and 2 become, in that order. Mapping 1 is 12N, so N
// turns into 2; mapping 9 is 2N2, so the set {1, N} turns into {2, N}. Two signs with the same
// target merge, and the match then holds fewer signs.
TEST_F(FinaliseTest, PermutationsAndMerges) {
    struct Case {
        int mapping;
        uint8_t before, after;
    } cases[] = {
        {0, SIGN_1 | SIGN_2, SIGN_1 | SIGN_2},
        {1, SIGN_N, SIGN_2},                  // 12N
        {3, SIGN_1, SIGN_N},                  // N21
        {6, SIGN_N | SIGN_2, SIGN_N},         // 1NN merges N and 2
        {12, SIGN_ALL, SIGN_1},               // 111
        {9, SIGN_1 | SIGN_N, SIGN_ALL & ~SIGN_1},  // 2N2
    };
    for (const Case& c : cases) {
        CGrid grid;
        grid.SetSignSet(2, c.before);
        grid.SetSignSet(0, SIGN_1);
        std::array<int, kMaxMatches> mappings{};
        mappings[2] = c.mapping;
        PermuteGridSigns(grid, mappings, 4);
        EXPECT_EQ(grid.GetSignSet(2), c.after) << c.mapping;
        EXPECT_EQ(grid.GetSignSet(0), SIGN_1) << c.mapping;
    }
    std::array<int, kMaxMatches> identity{};
    EXPECT_TRUE(IsIdentityMapping(identity, 4));
    // Only the first n entries count: the change at index 3 matters for 4 matches and not for 3.
    identity[3] = 2;
    EXPECT_FALSE(IsIdentityMapping(identity, 4));
    EXPECT_TRUE(IsIdentityMapping(identity, 3));
}

TEST_F(FinaliseTest, RebuiltGridsGetOneOutsideTheGame) {
    CGrid grid = Parse("1N21");
    grid.SetSignSet(10, SIGN_ALL);
    std::array<int, kMaxMatches> mappings{};
    mappings[0] = 1;
    PermuteGridSigns(grid, mappings, 4);
    EXPECT_EQ(grid.GetSignSet(10), SIGN_1);
}

TEST_F(FinaliseTest, ReorderMovesEachMatchToItsPosition) {
    CGrid grid;
    const uint8_t sets[] = {SIGN_1, SIGN_N, SIGN_2, SIGN_ALL};
    for (int m = 0; m < 4; ++m) grid.SetSignSet(m, sets[m]);
    // Entry m is the destination of match m, not its source: match 0 goes to position 3 and match
    // 1 to position 0.
    const std::array<int, kMaxMatches> positions{3, 0, 1, 2};
    ReorderGridMatches(grid, positions, 4);
    EXPECT_EQ(Text(grid, 4), "-N- --2 1N2 1-- ");
    EXPECT_EQ(FirstPositionWithoutMatch(positions, 4), -1);
    EXPECT_FALSE(IsIdentityOrder(positions, 4));
    EXPECT_TRUE(IsIdentityOrder({0, 1, 2, 3}, 4));
}

TEST_F(FinaliseTest, FirstPositionWithoutMatch) {
    // Two matches on position 1 leave position 2 without one.
    EXPECT_EQ(FirstPositionWithoutMatch({0, 1, 1, 3}, 4), 2);
    // A match with position -1 has no place yet, so position 0 stays free.
    EXPECT_EQ(FirstPositionWithoutMatch({-1, 1, 2, 3}, 4), 0);
    EXPECT_EQ(FirstPositionWithoutMatch({3, 2, 1, 0}, 4), -1);
}

// The first label that starts with the typed text wins, whatever the letter case. Text longer than
// a label cannot match it, so "1N21" finds nothing although "1N2" is there.
TEST_F(FinaliseTest, FindItemByPrefix) {
    const std::vector<std::string> labels{"1N2", "12N", "N12", "N21"};
    EXPECT_EQ(FindItemByPrefix(labels, "12n"), 1);
    EXPECT_EQ(FindItemByPrefix(labels, "n"), 2);
    EXPECT_EQ(FindItemByPrefix(labels, "1N2"), 0);
    EXPECT_EQ(FindItemByPrefix(labels, "X"), -1);
    EXPECT_EQ(FindItemByPrefix(labels, "1N21"), -1);
    const std::vector<std::string> positions{"1", "2", "10", "11"};
    EXPECT_EQ(FindItemByPrefix(positions, "1"), 0);
    EXPECT_EQ(FindItemByPrefix(positions, "11"), 3);
}

TEST_F(FinaliseTest, RecomposeLimit) {
    EXPECT_EQ(RecomposeLimit(7), 27);
    EXPECT_EQ(RecomposeLimit(15), 768);
}

}  // namespace
