/*
 * Checks that team names are copied, compared and written to an archive and read back unchanged,
 * and that a failed read leaves the old names in place.
 */
#include "model/team_names.h"

#include <gtest/gtest.h>

#include "platform/archive.h"

namespace {

CTeamNames Sample() {
    CTeamNames t;
    for (int i = 0; i < kMaxMatches; ++i) {
        t.SetHomeName(i, "Home " + std::to_string(i + 1));
        t.SetAwayName(i, "Away " + std::to_string(i + 1));
    }
    t.SetHomeName(0, "Saint-Étienne");
    return t;
}

TEST(TeamNames, AssignCopiesNamesAndIsEqualComparesThem) {
    const CTeamNames a = Sample();
    CTeamNames b;
    EXPECT_FALSE(b.IsEqual(a));
    b.Assign(a);
    EXPECT_TRUE(b.IsEqual(a));
    // Differs only in case and only in the last slot, so the comparison must be exact and reach
    // the end.
    b.SetAwayName(15, "away 16");
    EXPECT_FALSE(b.IsEqual(a));
    b.RemoveAll();
    EXPECT_TRUE(b.IsEqual(CTeamNames()));
}

TEST(TeamNames, SerializeWritesHomeThenAwayPerSlotThenTheReservedText) {
    CTeamNames t;
    t.SetHomeName(0, "é");
    t.SetAwayName(0, "B");
    CArchive out;
    t.Serialize(out);
    const std::vector<uint8_t>& b = out.Bytes();
    // 32 names (two non-empty) plus the reserved text: one length byte each, 3 text bytes.
    ASSERT_EQ(b.size(), 33u + 2u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 0xE9);  // code page 1252
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 'B');

    const CTeamNames sample = Sample();
    // Serialize both writes and reads, depending on the archive, so it cannot be called on the
    // const sample.
    CTeamNames copy = sample;
    CArchive store;
    copy.Serialize(store);
    CArchive load(store.TakeBytes());
    CTeamNames read;
    read.Serialize(load);
    EXPECT_TRUE(read.IsEqual(sample));
    EXPECT_EQ(load.Remaining(), 0u);
}

TEST(TeamNames, ShortStreamRaisesAndKeepsTheNames) {
    CTeamNames t = Sample();
    CArchive store;
    t.Serialize(store);
    std::vector<uint8_t> bytes = store.TakeBytes();
    // Slot 3 lies in the first half, so its stored name is read before the stream runs out. The
    // name survives only if nothing is assigned until everything has been read.
    bytes.resize(bytes.size() / 2);
    CArchive load(std::move(bytes));
    CTeamNames target = Sample();
    target.SetHomeName(3, "kept");
    EXPECT_THROW(target.Serialize(load), CArchiveException);
    EXPECT_EQ(target.GetHomeName(3), "kept");
}

}  // namespace
