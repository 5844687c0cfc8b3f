/*
 * Checks the behaviour that conditions share through their base class: cloning, comparing, copying
 * back and resetting without knowing the concrete kind. The 1X2 condition serves as the concrete
 * example, and the base class itself as the other kind.
 */
#include "model/condition.h"

#include <gtest/gtest.h>

#include "model/condition_1x2.h"
#include "model/grid.h"
#include "platform/archive.h"

namespace {

class ConditionTest : public testing::Test {
protected:
    // The match count is global, so it is reset on both sides of a test to keep a change such as
    // SetNbMatch(9) from reaching the next one.
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }
};

// The document and the dialogs handle conditions only through the common interface.
TEST_F(ConditionTest, EditingACloneAndCopyingItBack) {
    CCondition1X2 documentCondition;
    std::unique_ptr<CCondition> clone = static_cast<const CCondition&>(documentCondition).Clone();
    ASSERT_NE(clone, nullptr);
    // The static type is the base, so the cast is what proves that the clone kept its concrete
    // kind.
    EXPECT_NE(dynamic_cast<CCondition1X2*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(documentCondition));

    static_cast<CCondition1X2&>(*clone).SetMax(CCondition1X2::STAT_NB_N, 4);
    EXPECT_FALSE(clone->IsEqual(documentCondition));
    CCondition& asBase = documentCondition;
    asBase.Assign(*clone);
    EXPECT_TRUE(asBase.IsEqual(*clone));
    EXPECT_EQ(documentCondition.GetMax(CCondition1X2::STAT_NB_N), 4);

    asBase.ResetAll();
    EXPECT_EQ(documentCondition.GetMax(CCondition1X2::STAT_NB_N), 15);
}

TEST_F(ConditionTest, DefaultsAloneMakeADifference) {
    CCondition1X2 a;
    SetNbMatch(9);
    CCondition1X2 b;
    // Assign has to carry the defaults along with the bounds, because a was built under 15 matches
    // and b under 9.
    b.Assign(a);
    EXPECT_TRUE(b.IsEqual(a));
    b.Reset();  // new defaults, same current bounds
    EXPECT_FALSE(b.IsEqual(a));
}

TEST_F(ConditionTest, OtherKindsNeverCompareEqualNorAssign) {
    CCondition plain;
    CCondition1X2 signs;
    signs.SetMin(CCondition1X2::STAT_NB_1, 2);
    EXPECT_FALSE(signs.IsEqual(plain));
    // Asked in both directions because a derived object is also a base object, and the base must
    // still tell them apart.
    EXPECT_FALSE(plain.IsEqual(signs));
    EXPECT_TRUE(plain.IsEqual(CCondition()));
    signs.Assign(plain);
    EXPECT_EQ(signs.GetMin(CCondition1X2::STAT_NB_1), 2);

    // The base accepts every grid, has no clone and saves nothing.
    EXPECT_TRUE(plain.IsAccepted(CPackedGrid()));
    // Code that clones an arbitrary condition can therefore receive a null pointer.
    EXPECT_EQ(plain.Clone(), nullptr);
    CArchive out;
    plain.Serialize(out, 7);
    EXPECT_TRUE(out.Bytes().empty());
}

}  // namespace
