#include "platform/random.h"

#include <gtest/gtest.h>

TEST(Random, SameSeedSameDrawsInRange) {
    SRand(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Rand());
    SRand(42);
    for (int i = 0; i < 100; ++i) {
        const int r = Rand();
        EXPECT_EQ(r, a[i]);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
    }
    // The classic sequence of seed 1.
    SRand(1);
    EXPECT_EQ(Rand(), 41);
    EXPECT_EQ(Rand(), 18467);
}

TEST(Random, RandBelowReachesAboveTheGeneratorRange) {
    SRand(7);
    int32_t maxSeen = 0;
    for (int i = 0; i < 2000; ++i) {
        const int32_t r = RandBelow(100000);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 100000);
        maxSeen = std::max(maxSeen, r);
    }
    EXPECT_GT(maxSeen, 32768);
    EXPECT_EQ(RandBelow(1), 0);
}
