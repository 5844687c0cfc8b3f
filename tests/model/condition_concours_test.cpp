/*
 * Checks the condition that judges a grid by how many contest players would do well if it were the
 * result. UpdatePlayers takes the players from a CGridInfo, and while the condition is inactive it
 * also sets the default bounds. Rank r stands for N - r good results, N being the match count,
 * with bounds on the exact and the at-least number of players; two more bound the mean. A bound
 * acts only with its switch on, and the tests call UpdateActive between setting a switch and
 * asking IsAccepted.
 */
#include "model/condition_concours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grid_info.h"
#include "platform/archive.h"
#include "platform/random.h"

namespace {

using Bound = CConditionConcoursLF::Bound;

// Any letter other than 1 or N becomes a 2, so an empty match cannot be written this way.
CPackedGrid Packed(const std::string& signs) {
    CPackedGrid g;
    for (size_t m = 0; m < signs.size(); ++m)
        g.SetSign(static_cast<int>(m), signs[m] == '1' ? SIGN_1 : signs[m] == 'N' ? SIGN_N : SIGN_2);
    return g;
}

CGrid Prediction(const std::string& signs) {
    CGrid g;
    g.SetFromPacked(Packed(signs));
    return g;
}

// A record whose players predicted the given 3-match grids.
CGridInfo Record(const std::vector<std::string>& predictions) {
    CGridInfo r;
    r.SetDownloadDate("today");
    for (size_t i = 0; i < predictions.size(); ++i)
        r.GetPlayers().Add(static_cast<int32_t>(i), "p" + std::to_string(i), Prediction(predictions[i]));
    return r;
}

class ConditionConcours : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        // This must follow the reset, which would undo it.
        SetNbMatch(3);
    }
    void TearDown() override { ResetGridSettings(); }
};

TEST_F(ConditionConcours, DefaultsFollowPlayersAndMatches) {
    CConditionConcoursLF c;
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(c.UpdatePlayers(Record({"111", "222"})));
    EXPECT_EQ(c.GetDownloadDate(), "today");
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(c.GetBound(r, Bound::EXACT_MIN), 0);
        EXPECT_EQ(c.GetBound(r, Bound::EXACT_MAX), 2);
        EXPECT_EQ(c.GetBound(r, Bound::AT_LEAST_MAX), 2);
    }
    // The default mean bounds lie 0.01 inside the range from 0 to the match count, hence 2.99 here
    // and 14.99 for 15 matches.
    EXPECT_DOUBLE_EQ(c.GetMeanMin(), 0.01);
    EXPECT_DOUBLE_EQ(c.GetMeanMax(), 2.99);
    EXPECT_FALSE(c.UpdatePlayers(Record({"111", "222"})));
    SetNbMatch(15);
    c.AdaptToMatchCount(3);  // the number before the change
    EXPECT_DOUBLE_EQ(c.GetMeanMax(), 14.99);
}

TEST_F(ConditionConcours, WithoutASwitchEveryGridPasses) {
    CConditionConcoursLF c;
    c.UpdatePlayers(Record({"111"}));
    // No count or mean is negative, so either bound would refuse every grid if it were looked at.
    c.SetBound(0, Bound::EXACT_MAX, -5);
    c.SetMeanMax(-1);
    EXPECT_TRUE(c.IsAccepted(Packed("111")));
}

TEST_F(ConditionConcours, EachBoundRefusesOnItsSide) {
    // Against "111": the players have 3, 2, 2, 1 and 0 good results; mean 8/5.
    const CGridInfo record = Record({"111", "11N", "N11", "N21", "222"});
    // Rank 0 means 3 good results, which one player has. Two have exactly 2 and three at least 2,
    // four have at least 1, and one has none. Each refused value is one past that number and each
    // accepted one is equal to it or leaves room, so the bounds are inclusive.
    struct Case {
        const char* what;
        int rank;
        Bound bound;
        int32_t value;
        bool accepted;
    } cases[] = {
        {"exact max N", 0, Bound::EXACT_MAX, 0, false},
        {"exact max N", 0, Bound::EXACT_MAX, 1, true},
        {"exact min N-1", 1, Bound::EXACT_MIN, 3, false},
        {"exact min N-1", 1, Bound::EXACT_MIN, 2, true},
        {"at least min N-1", 1, Bound::AT_LEAST_MIN, 4, false},
        {"at least min N-1", 1, Bound::AT_LEAST_MIN, 3, true},
        {"at least max N-2", 2, Bound::AT_LEAST_MAX, 3, false},
        {"at least max N-2", 2, Bound::AT_LEAST_MAX, 4, true},
        {"exact min N-3", 3, Bound::EXACT_MIN, 2, false},
        {"exact max N-3", 3, Bound::EXACT_MAX, 1, true},
    };
    for (const Case& c : cases) {
        CConditionConcoursLF cond;
        cond.UpdatePlayers(record);
        cond.SetBound(c.rank, c.bound, c.value);
        cond.SetSwitch(c.rank, c.bound, true);
        cond.UpdateActive();
        EXPECT_EQ(cond.IsAccepted(Packed("111")), c.accepted) << c.what << " " << c.value;
    }
}

TEST_F(ConditionConcours, MeanBounds) {
    CConditionConcoursLF c;
    c.UpdatePlayers(Record({"111", "11N", "N11", "N21", "222"}));
    c.SetMeanMinSwitch(true);
    c.UpdateActive();
    // Bounds changed after UpdateActive count at once. 1.6 is exactly the mean of 8/5 and still
    // passes.
    c.SetMeanMin(1.6);
    EXPECT_TRUE(c.IsAccepted(Packed("111")));
    c.SetMeanMin(1.61);
    EXPECT_FALSE(c.IsAccepted(Packed("111")));
    c.SetMeanMinSwitch(false);
    c.SetMeanMaxSwitch(true);
    c.UpdateActive();
    c.SetMeanMax(1.59);
    EXPECT_FALSE(c.IsAccepted(Packed("111")));
    // Against "222" the players have 0, 0, 0, 1 and 3 good results, a mean of 0.8.
    EXPECT_TRUE(c.IsAccepted(Packed("222")));
}

TEST_F(ConditionConcours, NoPlayerWithEveryResultRight) {
    SetNbMatch(15);
    SRand(11);
    std::vector<std::string> predictions;
    for (int p = 0; p < 100; ++p) {
        std::string s;
        for (int m = 0; m < 15; ++m) s += "1N2"[RandBelow(3)];
        predictions.push_back(s);
    }
    CConditionConcoursLF c;
    c.UpdatePlayers(Record(predictions));
    // With no player allowed all 15 right, a grid is refused exactly when someone predicted it.
    c.SetBound(0, Bound::EXACT_MAX, 0);
    c.SetSwitch(0, Bound::EXACT_MAX, true);
    c.UpdateActive();
    for (const std::string& p : predictions) EXPECT_FALSE(c.IsAccepted(Packed(p)));
    for (int trial = 0; trial < 200; ++trial) {
        std::string s;
        for (int m = 0; m < 15; ++m) s += "1N2"[RandBelow(3)];
        const bool predicted = std::find(predictions.begin(), predictions.end(), s) != predictions.end();
        EXPECT_EQ(c.IsAccepted(Packed(s)), !predicted);
    }
}

TEST_F(ConditionConcours, NewPlayersResetTheBoundsOnlyOfAnInactiveCondition) {
    CConditionConcoursLF c;
    c.UpdatePlayers(Record({"111"}));
    c.SetBound(2, Bound::EXACT_MIN, 1);
    // No switch is on, so the new players bring new bounds: the minimum returns to 0 and the
    // maximum becomes 3.
    EXPECT_TRUE(c.UpdatePlayers(Record({"111", "222", "NNN"})));
    EXPECT_EQ(c.GetBound(2, Bound::EXACT_MIN), 0);
    EXPECT_EQ(c.GetBound(2, Bound::EXACT_MAX), 3);

    c.SetBound(2, Bound::EXACT_MIN, 1);
    c.SetSwitch(2, Bound::EXACT_MIN, true);
    c.UpdateActive();
    // With a switch on, the bounds stay as set, even a maximum of 3 for the one player left; only
    // the players are replaced.
    EXPECT_TRUE(c.UpdatePlayers(Record({"111"})));
    EXPECT_EQ(c.GetBound(2, Bound::EXACT_MIN), 1);
    EXPECT_EQ(c.GetBound(2, Bound::EXACT_MAX), 3);
    EXPECT_EQ(c.GetPlayers().GetCount(), 1);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(ConditionConcours, AssignCloneAndIsEqual) {
    CConditionConcoursLF a;
    a.UpdatePlayers(Record({"111", "N21"}));
    // Against "111" both players have at least one good result.
    a.SetSwitch(2, Bound::AT_LEAST_MAX, true);
    a.SetBound(2, Bound::AT_LEAST_MAX, 1);
    a.UpdateActive();
    std::unique_ptr<CCondition> clone = a.Clone();
    auto& b = dynamic_cast<CConditionConcoursLF&>(*clone);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(b.GetDownloadDate(), "today");
    EXPECT_FALSE(b.IsAccepted(Packed("111")));

    // The date is not part of equality here, so the same players under another date still compare
    // equal.
    CGridInfo otherDate = Record({"111", "N21"});
    otherDate.SetDownloadDate("tomorrow");
    b.UpdatePlayers(otherDate);
    EXPECT_TRUE(b.IsEqual(a));
    // b is active and keeps its bounds, so the player list alone makes the difference.
    b.UpdatePlayers(Record({"111"}));
    EXPECT_FALSE(b.IsEqual(a));
    CConditionConcoursLF c;
    c.Assign(a);
    c.SetMeanMin(0.5);
    EXPECT_FALSE(c.IsEqual(a));
}

TEST_F(ConditionConcours, SerializeRoundTripsAndSetsActive) {
    CConditionConcoursLF a;
    a.UpdatePlayers(Record({"111", "N21"}));
    a.SetBound(3, Bound::AT_LEAST_MIN, 7);
    a.SetMeanMaxSwitch(true);
    a.UpdateActive();
    CArchive out;
    a.Serialize(out, 7);
    // 4 ranks x 8 int32, two doubles, two int32, the date, then the players.
    EXPECT_EQ(out.Bytes().size(), 4u * 8 * 4 + 16 + 8 + (1 + 5) + 4 + 2 * (4 + 3 + 64));
    // Rank by rank: the fourth rank's at-least min is its third value.
    EXPECT_EQ(out.Bytes()[(3 * 8 + 2) * 4], 7);
    CArchive in(out.TakeBytes());
    CConditionConcoursLF b;
    b.Serialize(in, 7);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(b.GetDownloadDate(), "today");

    // Twenty bytes are only five int32, so the read fails inside the first rank.
    CArchive shortIn(std::vector<uint8_t>(20, 0));
    EXPECT_THROW(b.Serialize(shortIn, 7), CArchiveException);
    EXPECT_TRUE(b.IsEqual(a));
}

}  // namespace
