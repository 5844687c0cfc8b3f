// Each construction of the systems maker gives true covers, checked point by point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "systems/amalgamated_search.h"
#include "systems/best_known.h"
#include "systems/column_search.h"
#include "systems/cover_space.h"
#include "systems/cover_table.h"
#include "systems/direct_sum.h"
#include "systems/local_search.h"
#include "systems/matrix_method.h"
#include "systems/puncture.h"
#include "systems/syndromes.h"
#include "systems/systems_file.h"
#include "systems/ternary_codes.h"

using namespace systems;

namespace {

struct TestCell {
    int t, d, r;
};

std::string Name(const TestCell& c) {
    return std::to_string(c.t) + "T " + std::to_string(c.d) + "D N-" + std::to_string(c.r);
}

}  // namespace

TEST(CoverCheckTest, EveryPointMustBeWithinTheRadius) {
    const Space sp(2, 1);  // 18 points
    Code all;
    for (int64_t i = 0; i < sp.size; ++i) all.push_back(sp.CodeOfIndex(i));
    EXPECT_TRUE(Verify(2, 1, 0, all));
    Code missing(all.begin() + 1, all.end());
    EXPECT_FALSE(Verify(2, 1, 0, missing));
    EXPECT_TRUE(Verify(2, 1, 1, missing));
    // A double never takes a third value, nor a grid a coordinate beyond the system.
    EXPECT_FALSE(Verify(0, 2, 1, {0b0010}));
    EXPECT_FALSE(Verify(1, 0, 1, {0, 1u << 2}));
    EXPECT_TRUE(Verify(1, 0, 1, {0, 1}));
    EXPECT_FALSE(Verify(3, 0, 1, {}));
}

TEST(SyndromeGroupTest, AdditionIsDigitByDigit) {
    const SyndromeGroup g(2, 2);  // Z3^2 x Z2^2
    auto digits = [](uint32_t v) {
        return std::array<uint32_t, 4>{v % 3, v / 3 % 3, v / 9 % 2, v / 18 % 2};
    };
    for (uint32_t a = 0; a < g.Size(); ++a) {
        EXPECT_EQ(g.Add(a, g.Neg(a)), 0u) << a;
        for (uint32_t b = 0; b < g.Size(); ++b) {
            const auto x = digits(a), y = digits(b), s = digits(g.Add(a, b));
            EXPECT_EQ(s[0], (x[0] + y[0]) % 3);
            EXPECT_EQ(s[1], (x[1] + y[1]) % 3);
            EXPECT_EQ(s[2], x[2] ^ y[2]);
            EXPECT_EQ(s[3], x[3] ^ y[3]);
        }
    }
}

TEST(SyndromeGroupTest, FibresSplitTheSystemEvenly) {
    std::mt19937_64 rng(5);
    const CheckMap h = RandomCheckMap(3, 2, 2, 1, rng);
    const SyndromeGroup g(2, 1);
    size_t total = 0;
    for (uint32_t s = 0; s < g.Size(); ++s) {
        const Code fibre = FibreUnion(h, {s});
        // 3^3 x 2^2 grids over 3^2 x 2 syndromes, when the columns span.
        EXPECT_EQ(fibre.size(), 6u) << s;
        total += fibre.size();
    }
    EXPECT_EQ(total, static_cast<size_t>(Space(3, 2).size));
}

TEST(TernaryCodesTest, KnownCodesCoverAtTheirRadius) {
    struct Case {
        const char* name;
        Code code;
        TestCell cell;
        size_t words;
    };
    const Case cases[] = {
        {"Hamming [4,2]", LinearCode(TernaryHamming(2)), {4, 0, 1}, 9},
        {"Hamming [13,10]", LinearCode(TernaryHamming(3)), {13, 0, 1}, 59049},
        {"Golay [11,6]", TernaryGolay(), {11, 0, 2}, 729},
        {"[11,5]", LinearCode(TernaryElevenFive()), {11, 0, 3}, 243},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code.size(), c.words) << c.name;
        EXPECT_TRUE(Verify(c.cell.t, c.cell.d, c.cell.r, c.code)) << c.name;
        EXPECT_FALSE(Verify(c.cell.t, c.cell.d, c.cell.r - 1, c.code)) << c.name << " covers at a smaller radius";
    }
    EXPECT_EQ(CoveringRadius(TernaryElevenFive()), 3);
    EXPECT_EQ(CoveringRadius(TernaryHamming(3)), 1);
}

TEST(TernaryCodesTest, SearchedLinearCodesCover) {
    std::mt19937_64 rng(11);
    for (const TestCell c : {TestCell{5, 0, 1}, TestCell{6, 0, 2}, TestCell{0, 7, 1}, TestCell{0, 9, 2}}) {
        const Code code = BestLinear(c.t, c.d, c.r, rng, 300);
        ASSERT_FALSE(code.empty()) << Name(c);
        EXPECT_TRUE(Verify(c.t, c.d, c.r, code)) << Name(c);
    }
}

TEST(MatrixMethodTest, FibreUnionsCover) {
    // {cell, ternary rows, binary rows}
    struct Case {
        TestCell cell;
        int m, k;
    };
    for (const Case& c : {Case{{8, 0, 1}, 5, 0}, Case{{4, 3, 1}, 2, 2}, Case{{5, 2, 2}, 3, 0}, Case{{0, 8, 1}, 0, 5},
                          Case{{6, 2, 3}, 3, 1}}) {
        const Code code = MatrixCover(c.cell.t, c.cell.d, c.cell.r, c.m, c.k, 3, 0.2);
        ASSERT_FALSE(code.empty()) << Name(c.cell);
        EXPECT_TRUE(Verify(c.cell.t, c.cell.d, c.cell.r, code)) << Name(c.cell);
        EXPECT_LT(static_cast<int64_t>(code.size()), Space(c.cell.t, c.cell.d).size) << Name(c.cell);
    }
}

TEST(MatrixMethodTest, SyndromesOutOfReachGiveNoCover) {
    // One treble cannot reach the 9 syndromes of two ternary rows.
    EXPECT_TRUE(MatrixCover(1, 0, 1, 2, 0, 1, 0.05).empty());
}

TEST(ColumnSearchTest, SearchedCheckMapsReachPerfectCodes) {
    // {cell, ternary rows, binary rows, syndromes to start from, size}: perfect or linear
    // covers that only a good choice of columns gives; the first must drop two syndromes.
    struct Case {
        TestCell cell;
        int m, k, count;
        size_t size;
    };
    for (const Case& c : {Case{{4, 0, 1}, 2, 0, 3, 9}, Case{{0, 7, 1}, 0, 3, 1, 16}, Case{{5, 0, 2}, 3, 0, 1, 9},
                          Case{{8, 0, 3}, 5, 0, 1, 27}, Case{{4, 3, 2}, 2, 1, 1, 36}}) {
        const Code code = ColumnSearchCover(c.cell.t, c.cell.d, c.cell.r, c.m, c.k, c.count, 7, 2.0);
        EXPECT_EQ(code.size(), c.size) << Name(c.cell);
        EXPECT_TRUE(Verify(c.cell.t, c.cell.d, c.cell.r, code)) << Name(c.cell);
    }
}

TEST(ColumnSearchTest, ManySyndromesAreChosenGreedilyAndStillCover) {
    // Past a few dozen syndromes the map is judged by a greedy choice of them; the fibres of
    // that choice must cover as well, and never take more grids than the whole system.
    for (const TestCell c : {TestCell{5, 0, 1}, TestCell{4, 2, 1}}) {
        const Code code = ColumnSearchCover(c.t, c.d, c.r, 3, c.d ? 1 : 0, 40, 3, 0.3);
        ASSERT_FALSE(code.empty()) << Name(c);
        EXPECT_TRUE(Verify(c.t, c.d, c.r, code)) << Name(c);
        EXPECT_LT(static_cast<int64_t>(code.size()), Space(c.t, c.d).size) << Name(c);
    }
}

TEST(ColumnSearchTest, TooFewSyndromesGiveNoCover) {
    // Two trebles and two doubles reach 4 of the 6 syndromes of Z3 x Z2 in one step.
    EXPECT_TRUE(ColumnSearchCover(2, 2, 1, 1, 1, 1, 1, 0.05).empty());
    CosetCover found;
    EXPECT_FALSE(SearchCosetCover(2, 2, 1, 1, 1, 1, 1, 0.05, found));
    ASSERT_TRUE(SearchCosetCover(2, 2, 1, 1, 1, 2, 1, 1.0, found));
    EXPECT_TRUE(Verify(2, 2, 1, FibreUnion(found.h, found.syndromes)));
}

TEST(LocalSearchTest, ReachesTheSmallestCoversOfSmallSystems) {
    // Perfect or proven-smallest sizes, which the search must reach in well under its time.
    struct Case {
        TestCell cell;
        size_t size;
    };
    for (const Case& c : {Case{{4, 0, 1}, 9}, Case{{0, 7, 1}, 16}, Case{{5, 0, 1}, 27}, Case{{2, 2, 1}, 6},
                          Case{{5, 0, 2}, 8}}) {
        const Code code = ImproveGridCover(c.cell.t, c.cell.d, c.cell.r, {}, 10, static_cast<int64_t>(c.size), 7);
        EXPECT_EQ(code.size(), c.size) << Name(c.cell);
        EXPECT_TRUE(Verify(c.cell.t, c.cell.d, c.cell.r, code)) << Name(c.cell);
    }
}

TEST(LocalSearchTest, StartThatDoesNotCoverIsCompleted) {
    const Space sp(3, 1);
    const Code start = {sp.CodeOfIndex(0)};
    const Code code = ImproveGridCover(3, 1, 1, start, 0.5, 1, 2);
    ASSERT_FALSE(code.empty());
    EXPECT_TRUE(Verify(3, 1, 1, code));
}

TEST(DirectSumTest, RadiiAddAndSizesMultiply) {
    const Code hamming = LinearCode(TernaryHamming(2));                // 4T N-1
    const Code doubles = ImproveGridCover(0, 3, 1, {}, 2, 2, 1);       // 3D N-1
    const Code sum = DirectSum(hamming, 4, 0, doubles, 0, 3);
    EXPECT_EQ(sum.size(), hamming.size() * doubles.size());
    EXPECT_TRUE(Verify(4, 3, 2, sum));
    // Laid out doubles first: the same sum the other way round covers too.
    EXPECT_TRUE(Verify(4, 3, 2, DirectSum(doubles, 0, 3, hamming, 4, 0)));
}

TEST(DirectSumTest, AmalgamatedSumSharesOneCoordinate) {
    const Code hamming = LinearCode(TernaryHamming(2));
    const Code five = ImproveGridCover(5, 0, 1, {}, 5, 27, 1);
    ASSERT_EQ(five.size(), 27u);
    const Code sum = BestAmalgamatedSum(hamming, 4, 0, five, 5, 0, 2, true);
    ASSERT_FALSE(sum.empty());
    EXPECT_EQ(sum.size(), 81u);  // 9 x 27 / 3 over 8 trebles
    EXPECT_TRUE(Verify(8, 0, 2, sum));
    // Two doubles-and-a-treble covers sharing a double.
    const Code small = ImproveGridCover(1, 2, 1, {}, 1, 3, 1);
    const Code doubled = BestAmalgamatedSum(small, 1, 2, small, 1, 2, 2, false);
    if (!doubled.empty()) {
        EXPECT_TRUE(Verify(2, 3, 2, doubled));
    }
}

TEST(AmalgamatedSearchTest, SearchedPartnerFitsTheKeptPart) {
    const Code hamming = LinearCode(TernaryHamming(2));  // 4T N-1, 9 grids
    const Code repetition = {0x00, 0x15};                // 3D N-1: 000 and 111
    const Code five = ImproveGridCover(3, 0, 1, {}, 2, 5, 1);  // 3T N-1, values 2, 2, 1 per treble
    ASSERT_EQ(five.size(), 5u);
    struct Case {
        const Code* kept;
        int ta, da, ja, tb, db;
        bool treble;
        int r;
        Code start;
        size_t most;
    };
    // 8T N-2 at 9 x 27 / 3, 6T N-3 at 6 and 5D N-2 at 2 are the smallest known; the 6T sum
    // weighs the partner's words by the uneven values of the kept part. With a double, the
    // perfect code leaves its partner little room: only a true cover of a mixed system is asked.
    const Case cases[] = {
        {&hamming, 4, 0, 0, 5, 0, true, 2, {}, 81},
        {&hamming, 4, 0, 2, 5, 0, true, 2, {0x2a}, 81},  // from one grid that fits nothing
        {&hamming, 4, 0, 1, 4, 1, true, 2, {}, 90},
        {&five, 3, 0, 1, 4, 0, true, 3, {}, 6},
        {&repetition, 0, 3, 1, 0, 3, false, 2, {}, 2},
    };
    for (const Case& c : cases) {
        const Code sum = SearchAmalgamatedPartner(*c.kept, c.ta, c.da, c.ja, c.tb, c.db, c.treble, c.r, c.start,
                                                  static_cast<int64_t>(c.most), 1, 2);
        const int t = c.treble ? c.ta + c.tb - 1 : c.ta + c.tb, d = c.treble ? c.da + c.db : c.da + c.db - 1;
        SCOPED_TRACE(Name({t, d, c.r}));
        ASSERT_FALSE(sum.empty());
        EXPECT_LE(sum.size(), c.most);
        EXPECT_TRUE(Verify(t, d, c.r, sum));
    }
    // The kept part's shared coordinate must be of the shared kind, and one grid of 4 trebles is
    // too far from a cover for any partner to make up.
    EXPECT_TRUE(SearchAmalgamatedPartner(hamming, 4, 0, 0, 2, 1, false, 2, {}, 1, 1, 1).empty());
    EXPECT_TRUE(SearchAmalgamatedPartner({0}, 4, 0, 0, 5, 0, true, 2, {}, 1, 1, 1).empty());
}

TEST(PunctureTest, SmallerSystemsFromALargerCover) {
    const Code golay = TernaryGolay();
    EXPECT_TRUE(Verify(10, 0, 2, DropTreble(golay, 11, 0)));
    EXPECT_TRUE(Verify(10, 1, 2, TrebleToDouble(golay, 11, 0)));
    const Code mixed = TrebleToDouble(golay, 11, 0);
    EXPECT_TRUE(Verify(10, 0, 2, DropDouble(mixed, 10, 1)));
    // A treble's third value is not a double's: a wrong mapping would not cover.
    EXPECT_LE(TrebleToDouble(golay, 11, 0).size(), golay.size());
}

TEST(CoverTableTest, EveryCellBuildsToACover) {
    CoverTable table;
    table.Offer(4, 0, 1, LinearCode(TernaryHamming(2)), "Hamming");
    table.Offer(0, 3, 1, ImproveGridCover(0, 3, 1, {}, 1, 2, 1), "search");
    table.Offer(2, 2, 1, ImproveGridCover(2, 2, 1, {}, 1, 6, 1), "search");
    table.Propagate();
    for (int r = 1; r <= kMaxLevel; ++r)
        for (int t = 0; t <= 5; ++t)
            for (int d = 0; t + d <= 6; ++d) {
                const Code code = table.Build(t, d, r);
                EXPECT_EQ(static_cast<int64_t>(code.size()), table.At(t, d, r).size) << Name({t, d, r});
                EXPECT_TRUE(Verify(t, d, r, code)) << Name({t, d, r}) << " by " << table.At(t, d, r).how;
            }
    // The sums reach cells no code was offered for: 4T 3D N-2 as 4T N-1 plus 3D N-1.
    EXPECT_LE(table.At(4, 3, 2).size, 18);
}

TEST(CoverTableTest, RejectsWhatDoesNotCover) {
    CoverTable table;
    const int64_t before = table.At(4, 0, 1).size;
    Code code = LinearCode(TernaryHamming(2));
    code.pop_back();
    EXPECT_FALSE(table.Offer(4, 0, 1, code, "broken"));
    EXPECT_EQ(table.At(4, 0, 1).size, before);
}

TEST(SystemsFileTest, WrittenSystemsReadBackAsCovers) {
    const char* dir = std::getenv("TEST_TMPDIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/systems.dat";
    const std::vector<CellKey> keys = {{4, 0, 1}, {0, 3, 1}, {11, 0, 3}};
    const std::vector<Code> codes = {LinearCode(TernaryHamming(2)), ImproveGridCover(0, 3, 1, {}, 1, 2, 1),
                                     LinearCode(TernaryElevenFive())};
    WriteSystemsFile(path, keys, codes);
    EXPECT_TRUE(CheckThroughLibrary(path));
    const auto read = ReadSystemsFile(path);
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < keys.size(); ++i) {
        Code expected = codes[i], got = read.at(keys[i]);
        Dedupe(expected);
        Dedupe(got);
        EXPECT_EQ(got, expected);
    }
    // A system short of one grid is caught on reading back.
    Code broken = codes[0];
    broken.pop_back();
    WriteSystemsFile(path, {{4, 0, 1}}, {broken});
    EXPECT_FALSE(CheckThroughLibrary(path));
}

TEST(BestKnownTest, GivesTheTablesAndNothingElse) {
    EXPECT_EQ(BestKnown(13, 0, 3), 1215);
    EXPECT_EQ(BestKnown(8, 6, 2), 2817);
    EXPECT_EQ(BestKnown(0, 9, 1), 62);
    EXPECT_EQ(BestKnown(3, 5, 2), 0);  // a blank cell
    EXPECT_EQ(BestKnown(0, 9, 2), 0);
}
