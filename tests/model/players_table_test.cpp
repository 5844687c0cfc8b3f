/*
 * Checks a table of ten player entries in memory and through an archive, in both directions.
 * Loading goes into a table already filled by the sample helper, so a successful load shows as old
 * names being replaced, and a refused one as the first name being still there.
 */
#include "model/players_table.h"

#include <gtest/gtest.h>

#include "platform/archive.h"

namespace {

CPlayersTable Sample() {
    CPlayersTable t;
    for (int32_t i = 0; i < t.GetCount(); ++i) {
        CPlayerEntry& e = t.GetEntry(i);
        e.name = "Joueur " + std::to_string(i + 1);
        e.stake = i * 3;
        // Entry 4 gets stake 12 and the block 41 to 49; the copy test reads these values back.
        e.first = i * 10 + 1;
        e.last = i * 10 + 9;
    }
    return t;
}

TEST(PlayersTable, StartsWithTenEmptyEntriesAndSumsTheStakes) {
    CPlayersTable t;
    ASSERT_EQ(t.GetCount(), 10);
    EXPECT_EQ(t.GetEntry(9).name, "");
    EXPECT_EQ(t.GetTotalStake(), 0);
    EXPECT_EQ(Sample().GetTotalStake(), 3 * 45);
}

TEST(PlayersTable, CloneAndCopyFromCopyEveryEntry) {
    const CPlayersTable sample = Sample();
    const std::unique_ptr<CPlayersTable> clone = sample.Clone();
    CPlayersTable copy;
    copy.CopyFrom(sample);
    for (const CPlayersTable* t : {clone.get(), &copy}) {
        ASSERT_EQ(t->GetCount(), 10);
        EXPECT_EQ(t->GetEntry(4).name, "Joueur 5");
        EXPECT_EQ(t->GetEntry(4).last, 49);
        EXPECT_EQ(t->GetTotalStake(), sample.GetTotalStake());
    }
}

TEST(PlayersTable, SerializeRoundTripsInTheFileLayout) {
    CPlayersTable t;
    t.GetEntry(0) = {"Léa", 7, 1, 7};
    CArchive store;
    t.Serialize(store);
    const std::vector<uint8_t>& b = store.Bytes();
    // count, then name ("Léa" in 1252), stake, first, last; nine empty entries of 13 bytes.
    ASSERT_EQ(b.size(), 4u + (1 + 3 + 12) + 9u * 13);
    // Numbers are stored low byte first: bytes 0 to 3 hold the count, 4 the length of the name, 5
    // to 7 its letters and 8 the low byte of the stake.
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[4], 3);
    EXPECT_EQ(b[6], 0xE9);
    EXPECT_EQ(b[8], 7);

    CArchive load(store.TakeBytes());
    CPlayersTable read = Sample();
    read.Serialize(load);
    EXPECT_EQ(read.GetEntry(0).name, "Léa");
    EXPECT_EQ(read.GetEntry(0).stake, 7);
    EXPECT_EQ(read.GetEntry(1).name, "");
    EXPECT_EQ(load.Remaining(), 0u);
}

TEST(PlayersTable, ACountOutsideTheTableIsARejectedFile) {
    for (int32_t count : {11, -1, 1000000}) {
        CArchive store;
        store << count;
        // Eleven whole entries follow, so with a count of 11 the refusal cannot come from the data
        // running out.
        for (int i = 0; i < 11; ++i) store << std::string("x") << int32_t(1) << int32_t(1) << int32_t(1);
        CArchive load(store.TakeBytes());
        CPlayersTable t = Sample();
        EXPECT_THROW(t.Serialize(load), CArchiveException) << count;
        EXPECT_EQ(t.GetEntry(0).name, "Joueur 1") << count;
    }
}

TEST(PlayersTable, NegativeStakesOrGridNumbersAreARejectedFile) {
    // Each case spoils one number and leaves the other two valid, so a missing test on one field
    // cannot hide behind another.
    const struct {
        int32_t stake, first, last;
    } cases[] = {{-5, 1, 9}, {5, -1, 9}, {5, 1, INT32_MIN}};
    for (const auto& c : cases) {
        CArchive store;
        store << int32_t(1) << std::string("x") << c.stake << c.first << c.last;
        CArchive load(store.TakeBytes());
        CPlayersTable t = Sample();
        EXPECT_THROW(t.Serialize(load), CArchiveException) << c.stake << " " << c.first << " " << c.last;
        EXPECT_EQ(t.GetEntry(0).name, "Joueur 1");
    }
}

}  // namespace
