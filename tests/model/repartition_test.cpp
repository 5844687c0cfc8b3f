/*
 * Checks a 16 by 3 table of doubles: equality spans the whole table, and its archive form is 48
 * doubles, match by match.
 */
#include "model/repartition.h"

#include <gtest/gtest.h>

#include "platform/archive.h"

namespace {

TEST(Repartition, SetAllAndIsEqualCoverEveryMatch) {
    CRepartition a, b;
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_EQ(a.Get(15, 2), 0.0);
    a.SetAll(50, 30, 20);
    EXPECT_FALSE(a.IsEqual(b));
    b.SetAll(50, 30, 20);
    EXPECT_TRUE(a.IsEqual(b));
    b.Set(15, 2, 20.5);
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_EQ(a.Get(15, 0), 50.0);
}

TEST(Repartition, SerializeIsFortyEightDoublesInMatchOrder) {
    CRepartition r;
    // Each cell holds its own position plus 0.25, so match 2, sign 1 is 7.25 and a swapped order
    // shows.
    for (int m = 0; m < kMaxMatches; ++m)
        for (int s = 0; s < 3; ++s) r.Set(m, s, m * 3 + s + 0.25);
    CArchive store;
    r.Serialize(store);
    ASSERT_EQ(store.Bytes().size(), 48u * 8);
    CArchive check(store.Bytes());
    for (int i = 0; i < 48; ++i) EXPECT_EQ(check.ReadDouble(), i + 0.25);

    CArchive load(store.TakeBytes());
    CRepartition read;
    read.Serialize(load);
    EXPECT_TRUE(read.IsEqual(r));

    // 100 bytes end inside the thirteenth double; the failed read must not alter earlier values.
    CArchive shortStream(std::vector<uint8_t>(100, 0));
    CRepartition kept = r;
    EXPECT_THROW(kept.Serialize(shortStream), CArchiveException);
    EXPECT_TRUE(kept.IsEqual(r));
}

}  // namespace
