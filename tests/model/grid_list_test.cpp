/*
 * Takes CPackedGridList through its states, where a count of -1 means not computed and 0 an empty
 * result. The pointer array stays null-terminated, clones survive the freeing of their source, and
 * shared entries keep the same pointer.
 */
#include "model/grid_list.h"

#include <gtest/gtest.h>

TEST(GridList, StatesAndNullTerminator) {
    CPackedGridList l;
    EXPECT_FALSE(l.IsComputed());
    EXPECT_EQ(l.GetCount(), -1);
    EXPECT_EQ(l.Data(), nullptr);
    l.SetEmpty();
    EXPECT_EQ(l.GetCount(), 0);
    ASSERT_NE(l.Data(), nullptr);
    EXPECT_EQ(l.Data()[0], nullptr);

    CPackedGrid g;
    for (int i = 0; i < 1000; ++i) {
        g.SetSign(0, static_cast<uint8_t>(1 << (i % 3)));
        l.Add(g);
    }
    EXPECT_EQ(l.GetCount(), 1000);
    EXPECT_EQ(l.Data()[1000], nullptr);
    // The signs repeat as 1, 2, 4, so grid 4 has 1 << (4 % 3) = 2.
    EXPECT_EQ(l[4]->GetSign(0), 2);

    CPackedGridList copy = l.Clone();
    l.Free();
    EXPECT_EQ(l.GetCount(), -1);
    EXPECT_EQ(copy.GetCount(), 1000);
    EXPECT_EQ(copy[5]->GetSign(0), 4);

    CPackedGridList shared;
    shared.AddShared(copy[1]);
    EXPECT_EQ(shared[0], copy[1]);
    CPackedGridList moved = std::move(copy);
    EXPECT_EQ(copy.GetCount(), -1);
    EXPECT_EQ(moved.GetCount(), 1000);
    moved.Truncate(10);
    EXPECT_EQ(moved.GetCount(), 10);
    EXPECT_EQ(moved.Data()[10], nullptr);
}

TEST(GridList, ReserveBelowTheCountKeepsTheGrids) {
    CPackedGridList l;
    l.Reserve(64);
    for (int i = 0; i < 64; ++i) l.Add(CPackedGrid());
    // The list already holds 64 grids, more than asked for here.
    l.Reserve(10);  // once asked a huge chunk
    l.Add(CPackedGrid());
    EXPECT_EQ(l.GetCount(), 65);
}
