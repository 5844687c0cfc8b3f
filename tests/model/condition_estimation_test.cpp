/*
 * Checks the condition that compares a grid's estimated amount at each of four ranks with switches
 * and limits. The estimates rest on a distribution table and an amount that UpdateDistribution
 * takes from a CGridInfo, along with a date; until then every grid passes. An estimate of -1 means
 * nobody else wins at that rank, and the limits treat it as higher than any amount.
 * UpdateDistribution leaves the limits alone and ResetAll leaves the distribution, while IsEqual
 * looks at both and HasSameBounds only at limits and switches.
 */
#include "model/condition_estimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/grid_info.h"
#include "platform/archive.h"

namespace {

// Only the matches of the current game are filled, so SetNbMatch has to come before the call.
CPackedGrid AllOf(uint8_t sign) {
    CPackedGrid g;
    for (int m = 0; m < GetNbMatch(); ++m) g.SetSign(m, sign);
    return g;
}

// Every match 50/30/20, so the estimates are known:
//   all "1": 6365.76, 222.28, 17.93, 5.05    all "2": -1, -1, 250000, 97487.24
//   all draws: -1, 250000, 14930.64, 1237.62
CGridInfo Record(int32_t firstRank = 500000, int nbMatch = 15) {
    std::string text;
    for (int m = 0; m < nbMatch; ++m) text += "50;30;20-";
    CGridInfo r;
    r.SetAll(1, 2, "LF15", "draw", nbMatch, 1.0f, "", "", "", text, firstRank, "2024-03-01");
    return r;
}

class ConditionEstimation : public ::testing::Test {
protected:
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }
};

TEST_F(ConditionEstimation, AcceptsEverythingUntilItHasARecord) {
    CConditionEstimation c;
    EXPECT_EQ(c.GetAmount(), -1);
    for (int r = 0; r < 4; ++r) {
        c.SetNoneSwitch(r, true);
        c.SetMinSwitch(r, true);
        // The value is beyond a signed 32-bit integer, as amounts are unsigned. With a record,
        // this minimum would refuse all "1" at every rank; without one it has nothing to compare.
        c.SetMinAmount(r, 4000000000u);
    }
    EXPECT_TRUE(c.IsActive());
    for (const uint8_t s : {SIGN_1, SIGN_N, SIGN_2}) EXPECT_TRUE(c.IsAccepted(AllOf(s)));
}

TEST_F(ConditionEstimation, UpdateDistributionReportsChangesOfTableOrAmount) {
    CConditionEstimation c;
    EXPECT_TRUE(c.UpdateDistribution(Record()));
    EXPECT_EQ(c.GetAmount(), 500000);
    EXPECT_EQ(c.GetDate(), "2024-03-01");
    EXPECT_DOUBLE_EQ(c.GetRepartition().Get(14, 2), 20);
    EXPECT_FALSE(c.UpdateDistribution(Record()));
    EXPECT_TRUE(c.UpdateDistribution(Record(600000)));
    CGridInfo other = Record(600000);
    other.SetRepartition("40;40;20-");
    EXPECT_TRUE(c.UpdateDistribution(other));
    EXPECT_FALSE(c.UpdateDistribution(other));
    // The bounds are not touched.
    EXPECT_EQ(c.GetMaxAmount(3), 100000u);
}

TEST_F(ConditionEstimation, RankRules) {
    // The answers follow from the estimates listed above Record. At rank 3 a minimum of 20 refuses
    // all "1" at 17.93 and accepts the other two. At rank 4 a maximum of 1000 accepts 5.05 and
    // refuses 1237.62 and 97487.24. In these rows -1 passes a minimum and fails a maximum.
    struct Case {
        const char* what;
        int rank;
        enum { NONE, MIN, MAX } kind;
        uint32_t amount;
        bool all1, allN, all2;
    } cases[] = {
        {"none: only grids nobody else wins", 0, Case::NONE, 0, false, true, true},
        {"rank 1 min: -1 is no estimate below it", 0, Case::MIN, 7000, false, true, true},
        {"rank 1 max: -1 is above any max", 0, Case::MAX, 100000, true, false, false},
        {"rank 2 none", 1, Case::NONE, 0, false, false, true},
        {"rank 2 max", 1, Case::MAX, 300000, true, true, false},
        {"rank 3 min", 2, Case::MIN, 20, false, true, true},
        {"rank 3 max", 2, Case::MAX, 20000, true, true, false},
        {"rank 4 min", 3, Case::MIN, 1000, false, true, true},
        {"rank 4 max", 3, Case::MAX, 1000, true, false, false},
        // The none switch of ranks 3 and 4 means nothing.
        {"rank 3 none", 2, Case::NONE, 0, true, true, true},
    };
    for (const Case& c : cases) {
        // A new condition for each row keeps one row's switch from deciding the next.
        CConditionEstimation cond;
        cond.UpdateDistribution(Record());
        if (c.kind == Case::NONE) cond.SetNoneSwitch(c.rank, true);
        if (c.kind == Case::MIN) {
            cond.SetMinSwitch(c.rank, true);
            cond.SetMinAmount(c.rank, c.amount);
        }
        if (c.kind == Case::MAX) {
            cond.SetMaxSwitch(c.rank, true);
            cond.SetMaxAmount(c.rank, c.amount);
        }
        EXPECT_EQ(cond.IsAccepted(AllOf(SIGN_1)), c.all1) << c.what;
        EXPECT_EQ(cond.IsAccepted(AllOf(SIGN_N)), c.allN) << c.what;
        EXPECT_EQ(cond.IsAccepted(AllOf(SIGN_2)), c.all2) << c.what;
    }
}

TEST_F(ConditionEstimation, TheNoneSwitchOverridesTheBoundsOfItsRank) {
    CConditionEstimation c;
    c.UpdateDistribution(Record());
    // All "2" is estimated at -1 on rank 1, which the maximum alone would refuse, so its passing
    // shows that the none switch decides.
    c.SetNoneSwitch(0, true);
    c.SetMaxSwitch(0, true);
    EXPECT_TRUE(c.IsAccepted(AllOf(SIGN_2)));
    EXPECT_FALSE(c.IsAccepted(AllOf(SIGN_1)));
}

TEST_F(ConditionEstimation, WithSevenMatchesRanksThreeAndFourNeverRefuse) {
    SetNbMatch(7);
    CConditionEstimation c;
    c.UpdateDistribution(Record(500000, 7));
    // A minimum of 4000000000 with a maximum of 0 leaves no amount in between, so a grid that
    // passes shows that both ranks are skipped.
    for (int r = 2; r < 4; ++r) {
        c.SetMinSwitch(r, true);
        c.SetMinAmount(r, 4000000000u);
        c.SetMaxSwitch(r, true);
        c.SetMaxAmount(r, 0);
    }
    for (const uint8_t s : {SIGN_1, SIGN_N, SIGN_2}) EXPECT_TRUE(c.IsAccepted(AllOf(s)));
    // Rank 1 still counts: all "1" gives about 40.27.
    c.SetMinSwitch(0, true);
    c.SetMinAmount(0, 41);
    EXPECT_FALSE(c.IsAccepted(AllOf(SIGN_1)));
}

TEST_F(ConditionEstimation, ResetAllKeepsTheDistribution) {
    CConditionEstimation c;
    c.UpdateDistribution(Record());
    c.SetMinSwitch(1, true);
    c.SetMinAmount(1, 5);
    c.SetMaxAmount(2, 6);
    // The switch goes off and the limits 5 and 6 return to 1 and 100000, while the amount taken
    // from the record stays.
    c.ResetAll();
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetMinAmount(1), 1u);
    EXPECT_EQ(c.GetMaxAmount(2), 100000u);
    EXPECT_EQ(c.GetAmount(), 500000);
}

TEST_F(ConditionEstimation, AssignCopiesEverythingAndIsEqualComparesIt) {
    CConditionEstimation a;
    a.UpdateDistribution(Record());
    a.SetNoneSwitch(0, true);
    std::unique_ptr<CCondition> clone = a.Clone();
    auto& b = dynamic_cast<CConditionEstimation&>(*clone);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.GetAmount(), 500000);
    EXPECT_EQ(b.GetDate(), "2024-03-01");
    // Refusing this grid takes both the copied switch and the copied distribution, since without a
    // distribution the clone would accept everything.
    EXPECT_FALSE(b.IsAccepted(AllOf(SIGN_1)));

    // The same bounds on another distribution, amount or date are another condition: the
    // main window drops its filtered grids by this comparison.
    CGridInfo otherTable = Record();
    otherTable.SetRepartition("40;40;20-");
    CGridInfo otherDate = Record();
    // The table text is taken from Record itself, so the date is the only difference.
    otherDate.SetAll(1, 2, "LF15", "draw", 15, 1.0f, "", "", "", Record().GetRepartitionText(), 500000, "2024-03-02");
    const struct {
        const char* what;
        std::function<void(CConditionEstimation&)> change;
        // Switches count as bounds here: turning one off makes HasSameBounds false as well.
        bool equal, sameBounds;
    } cases[] = {
        {"nothing", [](CConditionEstimation&) {}, true, true},
        {"distribution", [&](CConditionEstimation& c) { c.UpdateDistribution(otherTable); }, false, true},
        {"amount", [](CConditionEstimation& c) { c.UpdateDistribution(Record(600000)); }, false, true},
        {"date", [&](CConditionEstimation& c) { c.UpdateDistribution(otherDate); }, false, true},
        {"a bound", [](CConditionEstimation& c) { c.SetMaxAmount(3, 7); }, false, false},
        {"a switch", [](CConditionEstimation& c) { c.SetNoneSwitch(0, false); }, false, false},
    };
    for (const auto& c : cases) {
        // Each change starts from a new copy of a, so differences do not add up from case to case.
        CConditionEstimation changed;
        changed.Assign(a);
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(a), c.equal) << c.what;
        EXPECT_EQ(a.IsEqual(changed), c.equal) << c.what;
        EXPECT_EQ(changed.HasSameBounds(a), c.sameBounds) << c.what;
    }
}

TEST_F(ConditionEstimation, SerializeWritesTheDistributionFourTimesAndTheLastReadStands) {
    CConditionEstimation a;
    a.UpdateDistribution(Record());
    a.SetMinAmount(2, 3000000000u);
    a.SetNoneSwitch(1, true);
    CArchive out;
    a.Serialize(out, 7);
    // Five 4-byte values, 48 doubles, the date with its length byte and the amount make 20 + 384 +
    // 11 + 4 = 419 bytes, so 1676 for the four ranks.
    const size_t perRank = 5 * 4 + 48 * 8 + (1 + 10) + 4;
    EXPECT_EQ(out.Bytes().size(), 4 * perRank);

    CArchive in(out.Bytes());
    CConditionEstimation b;
    b.Serialize(in, 7);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.GetMinAmount(2), 3000000000u);
    EXPECT_EQ(b.GetAmount(), 500000);
    EXPECT_TRUE(b.GetRepartition().IsEqual(a.GetRepartition()));

    // Only the last copy of the distribution, date and amount counts.
    std::vector<uint8_t> bytes = out.TakeBytes();
    // The amount closes each rank's data, so the last one starts at byte 1672. With the low byte
    // first, 7 followed by three zeros reads as 7.
    const size_t lastAmount = 4 * perRank - 4;
    bytes[lastAmount] = 7;
    bytes[lastAmount + 1] = bytes[lastAmount + 2] = bytes[lastAmount + 3] = 0;
    const size_t firstAmount = perRank - 4;
    // Changing the low byte is enough to set the first copy apart; a reader that kept the first
    // amount would not return 7.
    bytes[firstAmount] = 9;
    CArchive patched(bytes);
    CConditionEstimation c;
    c.Serialize(patched, 7);
    EXPECT_EQ(c.GetAmount(), 7);

    // A damaged file leaves the condition as it was.
    bytes.resize(bytes.size() - 1);
    CArchive shortIn(bytes);
    EXPECT_THROW(c.Serialize(shortIn, 7), CArchiveException);
    EXPECT_EQ(c.GetAmount(), 7);

    // Older files have no estimation condition.
    CArchive empty;
    // For version 6 not even a placeholder is written, so the archive stays empty.
    a.Serialize(empty, 6);
    EXPECT_TRUE(empty.Bytes().empty());
}

}  // namespace
