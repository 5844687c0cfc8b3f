/*
 * Builds small system files byte by byte, loads them and checks the table of stored systems, the
 * larger ones derived from it and the reduced grids made from a played grid. Load reads the table,
 * while Expand goes back to the file for the grids, so a test's file has to stay in place as long
 * as its library expands. Damage shows in two ways: an exception where the bytes run out, and
 * false where a value is out of bounds. The last test turns to the file in the data folder and
 * compares its smaller systems with every single grid they stand for.
 */
#include "model/systems_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include <unistd.h>

#include "base/text_manager.h"
#include "model/grid_factory.h"
#include "platform/archive.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

// One system as it goes into a file. Each code is one reduced grid and holds two bits per multiple
// match.
struct StoredSystem {
    int32_t level, trebles, doubles;
    std::vector<uint32_t> codes;
};

// The whole table comes first, then the codes of all systems. The count takes 4 bytes, an entry 16
// and a code 4, so with one system the first code lies at 4 + 16 = 20. The tests that cut or check
// files work out their offsets this way.
std::vector<uint8_t> FileBytes(const std::vector<StoredSystem>& systems) {
    CArchive ar;
    ar << static_cast<int32_t>(systems.size());
    for (const auto& s : systems) ar << s.level << s.trebles << s.doubles << static_cast<int32_t>(s.codes.size());
    for (const auto& s : systems)
        for (uint32_t c : s.codes) ar << c;
    return ar.TakeBytes();
}

// A grid of the game with the given sign sets on its first matches and "1" after them.
CGrid MakeGrid(std::initializer_list<uint8_t> sets) {
    CGrid g;
    g.Clear();
    for (int m = 0; m < GetNbMatch(); ++m) g.SetSignSet(m, SIGN_1);
    int m = 0;
    for (uint8_t s : sets) g.SetSignSet(m++, s);
    return g;
}

std::string Signs(const CPackedGrid& p) {
    std::string s;
    for (int m = 0; m < GetNbMatch(); ++m) s += p.GetSignText(m);
    return s;
}

// Every single grid of the system lies within level differences of a reduced grid.
bool IsCover(const CGrid& system, const CPackedGridList& reduced, int level) {
    // Each single is compared with the reduced grids until one is near enough, so the work can
    // grow to the product of the two sizes.
    const CPackedGridList all = DevelopGrid(system, false);
    for (const CPackedGrid* s : all) {
        bool covered = false;
        for (const CPackedGrid* r : reduced)
            if (s->IsWithinPacked(*r, level)) {
                covered = true;
                break;
            }
        if (!covered) return false;
    }
    return true;
}

class SystemsLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        // The box is a member of the fixture, so TearDown has to unregister it before the fixture
        // is destroyed.
        SetMessageBox(&box);
        CTextManager::DeleteInstance();
        // The process id and the test name keep apart the folders of test programs that run at the
        // same time.
        dir = fs::temp_directory_path() / ("korvella_sl_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        path = (dir / "Korvella.dat").string();
    }
    void TearDown() override {
        fs::remove_all(dir);
        SetMessageBox(nullptr);
        ResetGridSettings();
    }
    bool LoadBytes(const std::vector<uint8_t>& bytes) {
        CArchive::WriteFile(path, bytes);
        return lib.Load(path);
    }
    bool LoadSystems(const std::vector<StoredSystem>& systems) { return LoadBytes(FileBytes(systems)); }

    // Three doubles at N-1: 000 and 111.
    static StoredSystem ThreeDoubles() { return {1, 0, 3, {0b000000, 0b010101}}; }

    CRecordingMessageBox box;
    CSystemsLibrary lib;
    fs::path dir;
    std::string path;
};

TEST_F(SystemsLibraryTest, EmptyFileLoadsAndDerivesNothing) {
    ASSERT_TRUE(LoadSystems({}));
    EXPECT_TRUE(lib.GetStoredEntries().empty());
    EXPECT_TRUE(lib.GetDerivedEntries().empty());
    int32_t singles;
    EXPECT_EQ(lib.GetGridCount(0, 1, 0, 3, singles), -1);
    EXPECT_EQ(singles, -1);
}

TEST_F(SystemsLibraryTest, DoublesAreDerivedFromTheLargestStoredSystemBelow) {
    // Among three doubles at least two choices are equal, so every single differs from 000 or from
    // 111 in one match at most. That is why two grids are enough for eight singles.
    ASSERT_TRUE(LoadSystems({ThreeDoubles()}));
    ASSERT_EQ(lib.GetStoredEntries().size(), 1u);
    EXPECT_EQ(lib.GetStoredEntries()[0].offset, 4 + 16);
    // One derived entry for each size from 4 to 16 doubles.
    EXPECT_EQ(lib.GetDerivedEntries().size(), 13u);
    for (int n = 1; n <= 16; ++n) {
        const CSystemEntry* e = lib.FindEntry(1, 0, n, true);
        if (n < 3) {
            EXPECT_EQ(e, nullptr) << n;
        } else if (n == 3) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->base, nullptr);
        } else {
            ASSERT_NE(e, nullptr) << n;
            // Each further double is developed in full and so doubles the grids: 2 for three
            // doubles, 4 for four, 16,384 for sixteen. A derived entry has no grids of its own in
            // the file, hence offset -1, and points to the stored entry it builds on.
            EXPECT_EQ(e->grids, 2 << (n - 3)) << n;
            EXPECT_EQ(e->offset, -1);
            EXPECT_EQ(e->base, lib.FindEntry(1, 0, 3, false));
            EXPECT_EQ(lib.FindEntry(1, 0, n, false), nullptr);
        }
    }
    EXPECT_EQ(lib.FindEntry(2, 0, 5, true), nullptr);  // other levels have no base
}

TEST_F(SystemsLibraryTest, DamagedFilesFailWithoutCrashing) {
    std::vector<uint8_t> cut = FileBytes({ThreeDoubles(), ThreeDoubles()});
    // Two entries need 4 + 32 = 36 bytes, and only 28 are left.
    cut.resize(4 + 16 + 8);  // the second entry is cut short
    EXPECT_THROW(LoadBytes(cut), CArchiveException);
    EXPECT_TRUE(lib.GetStoredEntries().empty());

    std::vector<uint8_t> gridsCut = FileBytes({ThreeDoubles()});
    gridsCut.pop_back();  // the last grid lacks a byte
    EXPECT_THROW(LoadBytes(gridsCut), CArchiveException);

    CArchive count;
    count << int32_t{5000};
    // A count that can be read but is out of range gives false. With only two bytes, as further
    // down, the count itself cannot be read, and that raises.
    EXPECT_FALSE(LoadBytes(count.TakeBytes()));
    CArchive negative;
    negative << int32_t{-1};
    EXPECT_FALSE(LoadBytes(negative.TakeBytes()));
    EXPECT_THROW(LoadBytes({1, 0}), CArchiveException);

    // The second entry's grids would start past 2 MiB.
    CArchive far;
    // 600,000 grids of 4 bytes end past 2,097,152. They are still fewer than the 3^12 x 2^2 =
    // 2,125,764 singles of that system, so its size alone is no reason to refuse it. The grids are
    // not in the file either, yet the answer has to be false and not an exception.
    far << int32_t{2} << int32_t{1} << int32_t{12} << int32_t{2} << int32_t{600000};
    far << int32_t{1} << int32_t{0} << int32_t{4} << int32_t{1};
    EXPECT_FALSE(LoadBytes(far.TakeBytes()));

    CArchive negativeGrids;
    negativeGrids << int32_t{1} << int32_t{1} << int32_t{0} << int32_t{3} << int32_t{-5};
    EXPECT_FALSE(LoadBytes(negativeGrids.TakeBytes()));

    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<uint8_t> noise(static_cast<size_t>(rng() % 20000));
        for (auto& b : noise) b = static_cast<uint8_t>(rng());
        // Either outcome is accepted for noise. What matters is that a loaded table has at most
        // 1000 entries and that a read that raises leaves none. The fixed seed makes a failure
        // repeatable.
        try {
            if (LoadBytes(noise)) {
                EXPECT_LE(lib.GetStoredEntries().size(), 1000u);
            }
        } catch (const CArchiveException&) {
            EXPECT_TRUE(lib.GetStoredEntries().empty());
        }
    }

    EXPECT_THROW(lib.Load((dir / "missing.dat").string()), CFileException);
}

// One entry whose fields no grid of the game can use, each as the file would hold it.
TEST_F(SystemsLibraryTest, EntriesOutsideTheGameOrLargerThanTheirDevelopmentAreRefused) {
    // Fields have to be checked one by one, since a sum can hide a bad one: 5 trebles and -1
    // doubles make a plausible 4, and INT32_MAX + 1 does not fit in 32 bits. The number of grids
    // is held against the full development: one double gives 2 singles, and 3 trebles with 2
    // doubles give 27 x 4 = 108, so 109 is one too many.
    const struct {
        const char* why;
        int32_t level, trebles, doubles, grids;
    } cases[] = {
        {"trebles and doubles overflow 32 bits", 1, INT32_MAX, 1, 1},
        {"17 multiples", 1, 3, 14, 1},
        {"17 doubles", 1, 0, 17, 1},
        {"negative doubles", 1, 5, -1, 1},
        {"trebles below -1", 1, -2, 0, 1},
        {"the last-resort entry with doubles", 1, -1, 3, 1},
        {"more grids than one double develops into", 1, 0, 1, 65535},
        {"more grids than 3 trebles and 2 doubles", 2, 3, 2, 109},
        {"level 0", 0, 0, 3, 1},
        {"level 4", 4, 0, 3, 1},
    };
    for (const auto& c : cases) {
        CArchive ar;
        ar << int32_t{1} << c.level << c.trebles << c.doubles << c.grids;
        // Only the table is damaged: the file is as long as the entry says.
        std::vector<uint8_t> bytes = ar.TakeBytes();
        bytes.resize(bytes.size() + 4 * static_cast<size_t>(std::min(c.grids, 100000)));
        EXPECT_FALSE(LoadBytes(bytes)) << c.why;
        EXPECT_TRUE(lib.GetStoredEntries().empty()) << c.why;
        EXPECT_TRUE(lib.GetDerivedEntries().empty()) << c.why;
    }
    // At the limits: a system as large as its development, and the entry that the format
    // keeps as a last resort.
    CArchive ar;
    // The first entry keeps both singles of its one double, 2 out of 2. The second has -1 trebles
    // and no doubles; the same value together with three doubles is refused above.
    ar << int32_t{2} << int32_t{3} << int32_t{0} << int32_t{1} << int32_t{2} << int32_t{1} << int32_t{-1}
       << int32_t{0} << int32_t{0};
    ar << uint32_t{0} << uint32_t{1};
    EXPECT_TRUE(LoadBytes(ar.TakeBytes()));
    EXPECT_EQ(lib.GetStoredEntries().size(), 2u);
}

TEST_F(SystemsLibraryTest, ExpandDecodesDoublesThenTreblesInMatchOrder) {
    // Trebles on matches 0 and 3, doubles "1N" on 1 and "N2" on 4.
    const CGrid grid = MakeGrid({SIGN_ALL, SIGN_1 | SIGN_N, SIGN_2, SIGN_ALL, SIGN_N | SIGN_2});
    // Two bits each: double 1, double 4, treble 0, treble 3.
    const uint32_t first = 0b00'00'00'00, second = 0b11'10'01'01;
    // Read from the lowest bits up, the second code gives 1, 1, 2, 3: the second sign of each
    // double (N on match 1, 2 on match 4), the third sign of the treble on match 0, and for match
    // 3 a value past the three signs, which leaves that match empty.
    ASSERT_TRUE(LoadSystems({{1, 2, 2, {first, second}}}));
    int32_t count;
    const CPackedGridList list = lib.Expand(grid, 1, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(Signs(*list[0]), "1121N1111111111");
    EXPECT_EQ(Signs(*list[1]), "2N2-21111111111");  // treble value 3 is no sign
}

TEST_F(SystemsLibraryTest, ExpandCoversTheGeneratorGrid) {
    const CGrid grid = MakeGrid({SIGN_1, SIGN_1 | SIGN_N, SIGN_1, SIGN_N | SIGN_2, SIGN_1 | SIGN_2});
    ASSERT_TRUE(LoadSystems({ThreeDoubles()}));
    int32_t count;
    // A code says which sign of a double to take, not the sign itself: 000 takes the first ones,
    // 1, N and 1 on matches 1, 3 and 4, and 111 the second ones, N, 2 and 2.
    const CPackedGridList list = lib.Expand(grid, 1, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(Signs(*list[0]), "111N11111111111");
    EXPECT_EQ(Signs(*list[1]), "1N1221111111111");
    EXPECT_TRUE(IsCover(grid, list, 1));
    // Two grids cannot equal all eight singles, so this also shows that IsCover is able to say no.
    EXPECT_FALSE(IsCover(grid, list, 0));

    // Level 0 is the whole development.
    EXPECT_EQ(lib.Expand(grid, 0, count).GetCount(), 8);
    EXPECT_EQ(count, 8);
    // No system of 2 doubles.
    EXPECT_FALSE(lib.Expand(MakeGrid({SIGN_1 | SIGN_N, SIGN_1 | SIGN_N}), 1, count).IsComputed());
    EXPECT_EQ(count, -1);
}

TEST_F(SystemsLibraryTest, ExpandOfAFileCutSinceLoadGivesNoListAndSaysSo) {
    ASSERT_TRUE(LoadSystems({ThreeDoubles()}));
    // The second code is gone from the file while the library still holds the table it read
    // before. Expand must not let the read error out: it shows a message with the path, returns a
    // list that is not computed and sets the count to -1.
    fs::resize_file(path, 4 + 16 + 4);
    int32_t count = 0;
    const CPackedGridList list = lib.Expand(MakeGrid({SIGN_1 | SIGN_N, SIGN_1 | SIGN_N, SIGN_1 | SIGN_N}), 1, count);
    EXPECT_FALSE(list.IsComputed());
    EXPECT_EQ(count, -1);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_NE(box.shown[0].text.find(path), std::string::npos);
    fs::remove(path);
    EXPECT_FALSE(lib.Expand(MakeGrid({SIGN_1 | SIGN_N, SIGN_1 | SIGN_N, SIGN_1 | SIGN_N}), 1, count).IsComputed());
}

TEST_F(SystemsLibraryTest, DerivedExpansionDevelopsTheLastDoublesAroundTheBase) {
    ASSERT_TRUE(LoadSystems({ThreeDoubles()}));
    const uint8_t d = SIGN_1 | SIGN_N;
    const CGrid grid = MakeGrid({d, d, SIGN_2, d, d, d});
    int32_t count;
    // Matches 0, 1 and 3 follow the stored system, and the doubles on 4 and 5 develop into 4
    // singles, so there are 4 x 2 = 8 grids. Every combination of those last two is present, so
    // the one difference that level 1 allows is left for the base.
    const CPackedGridList list = lib.Expand(grid, 1, count);
    ASSERT_EQ(count, 8);
    // Rest singles in development order (match 4 fastest), base grids in file order inside.
    const char* expected[] = {"1121111111111111", "NN2N11111111111", "1121N1111111111", "NN2NN1111111111",
                              "11211N111111111", "NN2N1N111111111", "1121NN111111111", "NN2NNN111111111"};
    // The expected strings hold 16 signs and are cut to the 15 matches of the default game.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Signs(*list[i]), std::string(expected[i]).substr(0, 15)) << i;
    EXPECT_TRUE(IsCover(grid, list, 1));
}

TEST_F(SystemsLibraryTest, SplitKeepsTheLastMultiplesWhole) {
    const uint8_t d = SIGN_1 | SIGN_N;
    // 15 matches, level 2, kind 1, 4 doubles and 2 trebles: 144 singles, nothing kept.
    const CGrid small = MakeGrid({d, SIGN_ALL, d, d, SIGN_ALL, d});
    EXPECT_EQ(CSystemsLibrary::KeptMultiples(2, 2, 4), 0);
    EXPECT_TRUE(lib.Split(1, small, 2).IsEqual(small));
    ASSERT_TRUE(LoadSystems({{2, 2, 4, {0, 0b10'01'01'01'01'01, 0b00'10'00'01'00'01}}}));
    int32_t count;
    // Nothing is kept whole, so each of the three codes becomes a grid with one sign per match.
    const CGridList singles = lib.ReduceMultiple(1, small, 2, count);
    ASSERT_EQ(count, 3);
    for (const CGrid* g : singles) EXPECT_EQ(CountSingleGrids(*g), 1);

    // Level 0, kind 2, 3 trebles and 4 doubles: the trebles and the last 2 doubles stay whole.
    const CGrid big = MakeGrid({SIGN_ALL, d, SIGN_ALL, d, d, SIGN_ALL, d});
    EXPECT_EQ(CSystemsLibrary::KeptMultiples(0, 3, 4), 5);
    // Split takes the five kept multiples out of the grid. Only the doubles on matches 1 and 3 are
    // left to reduce.
    const CGrid base = lib.Split(2, big, 0);
    EXPECT_EQ(base.CountMatchesWithSigns(3), 0);
    EXPECT_EQ(base.CountMatchesWithSigns(2), 2);
    EXPECT_EQ(base.GetSignCount(1), 2);
    EXPECT_EQ(base.GetSignCount(3), 2);
    // Level 0 needs no stored system. The two remaining doubles develop into 4 grids, and each
    // gets the kept 3 trebles and 2 doubles back.
    const CGridList multiples = lib.ReduceMultiple(2, big, 0, count);
    ASSERT_EQ(count, 4);
    for (const CGrid* g : multiples) {
        EXPECT_EQ(g->CountMatchesWithSigns(3), 3);
        EXPECT_EQ(g->CountMatchesWithSigns(2), 2);
        EXPECT_EQ(g->GetSignCount(4), 2);
        EXPECT_EQ(g->GetSignCount(6), 2);
    }
    // Together they are the whole system, once.
    const CPackedGridList all = DevelopGridArray(multiples);
    EXPECT_EQ(all.GetCount(), 27 * 16);
    // Each of the 4 grids has 27 x 4 = 108 singles, 432 together. The number stays the same
    // without duplicates, so no two grids overlap and no single of the system is missing.
    EXPECT_EQ(RemoveDuplicateGrids(all).GetCount(), 27 * 16);
}

TEST_F(SystemsLibraryTest, KeptMultiplesFollowTheSystemSize) {
    // Above level 0 the number kept rises with the singles of the system: 2^8 = 256 keep none, 2^9
    // = 512 keep one, 3^7 = 2187 two, 3^9 three and 3^10 four, while 3^11 and 3^16 both keep five.
    // Level 0 goes by other numbers: a system of only two multiples keeps both.
    const struct {
        int32_t level, trebles, doubles, kept;
    } cases[] = {
        {1, 5, 2, 1},   {1, 0, 9, 1},   {1, 0, 8, 0},   {1, 7, 0, 2},  {1, 9, 0, 3},
        {3, 10, 0, 4},  {1, 11, 0, 5},  {1, 16, 0, 5},  {0, 1, 1, 2},  {0, 6, 6, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSystemsLibrary::KeptMultiples(c.level, c.trebles, c.doubles), c.kept)
            << c.level << " " << c.trebles << " " << c.doubles;
    SetNbMatch(7);
    // In a game of seven matches level 0 keeps 3 of these 6 multiples. Seven trebles at level 1
    // still keep two, as in the longer game.
    EXPECT_EQ(CSystemsLibrary::KeptMultiples(0, 3, 3), 3);
    EXPECT_EQ(CSystemsLibrary::KeptMultiples(1, 7, 0), 2);
}

TEST_F(SystemsLibraryTest, GridCountsPerKindOfReduction) {
    // Only the sizes of the systems count in this test, so the codes are all left at 0.
    ASSERT_TRUE(LoadSystems({{1, 5, 0, std::vector<uint32_t>(27)}, {1, 5, 1, std::vector<uint32_t>(54)},
                             {1, 4, 2, std::vector<uint32_t>(36)}, ThreeDoubles()}));
    int32_t singles;
    EXPECT_EQ(lib.GetGridCount(0, 0, 2, 3, singles), 72);
    EXPECT_EQ(singles, 72);
    EXPECT_EQ(lib.GetGridCount(0, 1, 0, 5, singles), 8);  // derived
    EXPECT_EQ(singles, 8);
    // 6 trebles: 729 singles keep one treble whole, either kind.
    EXPECT_EQ(lib.GetGridCount(1, 1, 6, 0, singles), 27);
    // 27 grids with one treble whole are 27 x 3 = 81 singles.
    EXPECT_EQ(singles, 81);
    EXPECT_EQ(lib.GetGridCount(2, 1, 6, 0, singles), 27);
    // 5 trebles and 2 doubles: kind 1 keeps a double, kind 2 a treble.
    EXPECT_EQ(lib.GetGridCount(1, 1, 5, 2, singles), 54);
    // The two kinds need different stored systems but end at the same number of singles: 54 grids
    // with a double whole are 54 x 2, and 36 with a treble whole are 36 x 3.
    EXPECT_EQ(singles, 108);
    EXPECT_EQ(lib.GetGridCount(2, 1, 5, 2, singles), 36);
    EXPECT_EQ(singles, 108);
    EXPECT_EQ(lib.GetGridCount(1, 2, 5, 2, singles), -1);
    EXPECT_EQ(singles, -1);
    EXPECT_EQ(lib.GetGridCountMultiple(1, 1, 10, 10, singles), -1);  // more multiples than matches
}

}  // namespace

namespace {

// The shipped file: within its limits, and its systems are true covers.
TEST(ShippedSystems, AreCoversWithinTheFileLimits) {
    const std::string path = std::string(KORVELLA_SOURCE_DIR) + "/data/Korvella.dat";
    ASSERT_TRUE(fs::exists(path));
    // There is no fixture here, so the test sets and resets the global settings itself. Sixteen
    // matches leave room for the largest systems a file may hold.
    ResetGridSettings();
    SetNbMatch(16);
    CSystemsLibrary lib;
    ASSERT_TRUE(lib.Load(path));
    const auto& entries = lib.GetStoredEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_LE(entries.size(), 1000u);
    EXPECT_LE(entries.back().offset, CSystemsLibrary::kMaxDataOffset);
    // The grids of the last entry have to end exactly where the file ends.
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(path)), entries.back().offset + 4 * int64_t{entries.back().grids});

    // The classical sizes.
    const struct {
        int32_t level, trebles, doubles, grids;
    } known[] = {{1, 4, 0, 9}, {1, 0, 7, 16}, {2, 11, 0, 729}, {1, 13, 0, 59049}, {3, 8, 0, 27}, {2, 8, 0, 81}};
    for (const auto& k : known) {
        const CSystemEntry* e = lib.FindEntry(k.level, k.trebles, k.doubles, true);
        ASSERT_NE(e, nullptr) << k.trebles << "T " << k.doubles << "D N-" << k.level;
        EXPECT_EQ(e->grids, k.grids) << k.trebles << "T " << k.doubles << "D N-" << k.level;
    }

    // Every small stored system covers its generator grid, trebles and doubles interleaved.
    int checked = 0;
    for (const CSystemEntry& e : entries) {
        const int64_t singles = static_cast<int64_t>(std::pow(3, e.trebles)) << e.doubles;
        // IsCover may compare every single with every grid, so systems with more than three
        // million such pairs are left out.
        if (singles * e.grids > 3000000) continue;
        CGrid grid;
        grid.Clear();
        int t = e.trebles, d = e.doubles;
        for (int m = 0; m < 16; ++m) {
            uint8_t set = SIGN_1;
            // Trebles take the even matches while doubles are left, and once one kind runs out the
            // other fills every match: 2 trebles and 3 doubles give T D T D D. The codes hold the
            // doubles before the trebles, so Expand has to find the right match for each value
            // instead of going straight through.
            if (t > 0 && (m % 2 == 0 || d == 0)) {
                set = SIGN_ALL;
                --t;
            } else if (d > 0) {
                set = SIGN_1 | SIGN_2;
                --d;
            }
            grid.SetSignSet(m, set);
        }
        int32_t count;
        const CPackedGridList list = lib.Expand(grid, e.level, count);
        ASSERT_EQ(count, e.grids);
        EXPECT_TRUE(IsCover(grid, list, e.level)) << e.trebles << "T " << e.doubles << "D N-" << e.level;
        ++checked;
    }
    // Without this, a loop that skipped nearly every entry would still pass.
    EXPECT_GT(checked, 50);
    ResetGridSettings();
}

}  // namespace
