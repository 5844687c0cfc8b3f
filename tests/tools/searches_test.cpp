// The exchange search over the grids and the search over orbits of a group give true covers,
// checked point by point, at the smallest sizes of small systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <string>

#include "systems/cover_space.h"
#include "systems/exchange_search.h"
#include "systems/fibre_exchange.h"
#include "systems/local_search.h"
#include "systems/orbit_search.h"
#include "systems/ternary_codes.h"

using namespace systems;

namespace {

// A system of t trebles and d doubles has 3^t x 2^d grids; each must lie within r changed
// coordinates of a chosen one.
struct SmallCell {
    int t, d, r;
    size_t smallest;  // perfect or proven smallest
};

std::string Name(const SmallCell& c) {
    return std::to_string(c.t) + "T " + std::to_string(c.d) + "D N-" + std::to_string(c.r);
}

// The whole system covers itself at any radius, so it is a valid start of the largest size: 27 x 8
// = 216 grids for 3 trebles and 3 doubles.
Code EveryGrid(int t, int d) {
    const Space sp(t, d);
    Code all;
    for (int64_t i = 0; i < sp.size; ++i) all.push_back(sp.CodeOfIndex(i));
    return all;
}

}  // namespace

TEST(ExchangeSearchTest, ReachesTheSmallestCoversOfSmallSystems) {
    for (const SmallCell& c : {SmallCell{4, 0, 1, 9}, SmallCell{0, 7, 1, 16}, SmallCell{5, 0, 1, 27},
                               SmallCell{2, 2, 1, 6}, SmallCell{5, 0, 2, 8}, SmallCell{3, 3, 1, 24}}) {
        // Starting from every grid, the search has to do all the shrinking itself. For 4 trebles
        // at radius 1 a grid covers 1 + 4 x 2 = 9 of 81 points, so 9 grids is the least possible.
        const Code code = ExchangeGridCover(c.t, c.d, c.r, EveryGrid(c.t, c.d), 10, int64_t(c.smallest), 3);
        EXPECT_EQ(code.size(), c.smallest) << Name(c);
        EXPECT_TRUE(Verify(c.t, c.d, c.r, code)) << Name(c);
    }
}

TEST(ExchangeSearchTest, StartThatDoesNotCoverKeepsItsSizeUntilItDoes) {
    // Nine grids that do not cover four trebles within one: only the Hamming code's shape does.
    const Space sp(4, 0);
    Code start;
    for (int64_t i = 0; i < 9; ++i) start.push_back(sp.CodeOfIndex(i));
    // Guards the premise: if the start already covered, the rest would prove nothing about
    // repairing it.
    ASSERT_FALSE(Verify(4, 0, 1, start));
    const GridUniverse u(4, 0, 1);
    ExchangeSearch search(u, 5);
    std::vector<int32_t> points;
    // The search works on point indices, not on packed grids, so the start is converted here and
    // the result converted back below.
    for (uint32_t c : start) points.push_back(static_cast<int32_t>(sp.IndexOfCode(c)));
    const std::vector<int32_t> found = search.Improve(points, 10, 9);
    ASSERT_EQ(found.size(), 9u);
    Code code;
    for (int32_t p : found) code.push_back(sp.CodeOfIndex(p));
    EXPECT_TRUE(Verify(4, 0, 1, code));
    // The start was no cover and the size is unchanged, so the cover must have come from
    // exchanges.
    EXPECT_GT(search.Swaps(), 0);
}

TEST(ExchangeSearchTest, KeepsTheStartWhenNothingSmallerIsFound) {
    const Code hamming = LinearCode(TernaryHamming(2));
    // The Hamming code has 9 grids and fewer cannot cover, so the very same grids must come back,
    // not merely as many.
    EXPECT_EQ(ExchangeGridCover(4, 0, 1, hamming, 0.2, 1, 1), hamming);
    // Balls too many to list: the search declines and the start stays.
    const GridUniverse u(4, 0, 1);
    // The last argument limits the ball entries: 81 points with 9 in each ball need 729. A limit
    // of 80 is refused, while exactly 729 is still accepted.
    EXPECT_FALSE(ExchangeSearch(u, 1, 80).Ready());
    EXPECT_TRUE(ExchangeSearch(u, 1, 81 * 9).Ready());
}

TEST(OrbitSearchTest, OrbitsSplitTheSystemAndReachEachOtherAlike) {
    const Space sp(2, 2);
    // The two trebles may trade places with each other, and so may the two doubles, but never a
    // treble with a double.
    const Group g = BlockPermutations(sp, {2}, {2});
    const OrbitProblem p(2, 2, 1, g);
    // Value counts: six for the treble block, three for the double block.
    ASSERT_EQ(p.Orbits(), 18u);
    EXPECT_EQ(OrbitCount(sp, g), 18);
    int64_t total = 0;
    for (size_t o = 0; o < p.Orbits(); ++o) {
        total += p.OrbitSize(o);
        // Counting exactly one checks two things at once: the orbit is listed, and it is not
        // listed twice.
        auto reaches = [&](size_t from, int32_t to) {
            const auto& near = p.Near(from);
            return std::count(near.begin(), near.end(), to) == 1;
        };
        EXPECT_TRUE(reaches(o, static_cast<int32_t>(o)));
        // Reach has to be mutual because the group keeps distances: if a point of one orbit is
        // near a point of the other, the reverse holds too.
        for (int32_t e : p.Near(o)) EXPECT_TRUE(reaches(static_cast<size_t>(e), static_cast<int32_t>(o))) << o << " " << e;
    }
    // The orbits share no point and miss none, so their sizes add up to 9 x 4 = 36.
    EXPECT_EQ(total, sp.size);
    std::vector<int32_t> all(p.Orbits());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(static_cast<int64_t>(p.Expand(all).size()), sp.size);
}

TEST(OrbitSearchTest, MapsAreBijections) {
    const Space sp(3, 2);
    // Doubles come first in the coordinates: 0 and 1 are doubles, 2 to 4 trebles. The permutations
    // therefore swap the doubles and cycle the trebles, never mixing the kinds. A generator holds
    // the permutation, the shifts and the negations, and an empty last list negates nothing.
    for (const Generator& g : {Translation(sp, {1, 0, 2, 1, 0}), CoordinatePermutation(sp, {1, 0, 3, 4, 2}),
                               Generator{{1, 0, 3, 4, 2}, {1, 0, 2, 1, 0}, {}},
                               Generator{{1, 0, 3, 4, 2}, {1, 0, 2, 1, 0}, {0, 0, 1, 0, 1}}}) {
        // Sorted images equal to 0, 1, 2 and so on mean that no point is hit twice and none is
        // missed.
        PointMap sorted = MapOf(sp, g);
        std::sort(sorted.begin(), sorted.end());
        for (int64_t i = 0; i < sp.size; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
    }
    // Coordinate 2 (a treble) goes to 3: the grid with a 1 there moves by the trebles' weights.
    uint8_t digits[kMaxCoords] = {0, 0, 1, 0, 0};
    uint8_t moved[kMaxCoords] = {0, 0, 0, 1, 0};
    // Entry j of the permutation is where coordinate j goes, not where it comes from: entry 2 is
    // 3, so the 1 lands on coordinate 3.
    EXPECT_EQ(MapOf(sp, CoordinatePermutation(sp, {0, 1, 3, 4, 2}))[static_cast<size_t>(sp.IndexOfDigits(digits))],
              sp.IndexOfDigits(moved));
    // Moved first, then shifted where it landed.
    uint8_t shifted[kMaxCoords] = {0, 0, 0, 0, 0};
    // The shift of 2 belongs to coordinate 3, the destination: 1 + 2 is 0 modulo 3. Shifting
    // before the move would leave the 1 in place.
    EXPECT_EQ(MapOf(sp, Generator{{0, 1, 3, 4, 2}, {0, 0, 0, 2, 0}, {}})[static_cast<size_t>(sp.IndexOfDigits(digits))],
              sp.IndexOfDigits(shifted));
    // Negated where it landed, before the shift: the 1 becomes 2, and 2 + 2 is 1.
    uint8_t negated[kMaxCoords] = {0, 0, 0, 1, 0};
    // The order shows in the result: shifting first would give 1 + 2 = 0, and negating 0 leaves 0
    // instead of 1.
    EXPECT_EQ(MapOf(sp, Generator{{0, 1, 3, 4, 2}, {0, 0, 0, 2, 0}, {0, 0, 0, 1, 0}})[static_cast<size_t>(
                  sp.IndexOfDigits(digits))],
              sp.IndexOfDigits(negated));
}

// A cover made of whole orbits can only have sizes that are sums of orbit sizes, so each case
// names a group that still allows the smallest cover.
TEST(OrbitSearchTest, UnionsOfOrbitsReachTheSmallestCovers) {
    struct Case {
        SmallCell cell;
        std::string group;
    };
    for (const Case& c : {Case{{0, 7, 1, 16}, "cyclic doubles"}, Case{{3, 3, 1, 24}, "cyclic trebles"},
                          Case{{5, 0, 2, 8}, "blocks 2+1+1+1 | 0"}, Case{{2, 3, 2, 4}, "blocks 1+1 | 2+1"}}) {
        const SmallCell& s = c.cell;
        const std::vector<Group> groups = OrbitGroups(s.t, s.d, 2, 100000);
        // Groups are looked up by name, so a change to how OrbitGroups words its names breaks
        // these cases.
        const auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.name == c.group; });
        ASSERT_NE(g, groups.end()) << c.group;
        const Code code = OrbitCover(s.t, s.d, s.r, *g, 1, 5, int64_t(s.smallest));
        EXPECT_EQ(code.size(), s.smallest) << Name(s) << " " << c.group;
        EXPECT_TRUE(Verify(s.t, s.d, s.r, code)) << Name(s) << " " << c.group;
    }
}

TEST(OrbitSearchTest, RandomGroupsKeepDistancesAndTheirOrbitsCover) {
    const Space sp(3, 2);
    std::mt19937_64 rng(5);
    // The number of coordinates in which two grids differ, the same distance that the covering
    // radius is measured in.
    auto distance = [&](int64_t a, int64_t b) {
        uint8_t x[kMaxCoords], y[kMaxCoords];
        sp.Digits(a, x);
        sp.Digits(b, y);
        int n = 0;
        for (int j = 0; j < sp.n; ++j) n += x[j] != y[j];
        return n;
    };
    for (int i = 0; i < 30; ++i) {
        const Group g = RandomGroup(sp, rng);
        // Without generators the checks in the loop below would pass without testing anything.
        ASSERT_FALSE(g.generators.empty());
        for (const Generator& gen : g.generators) {
            const PointMap map = MapOf(sp, gen);
            PointMap sorted = map;
            std::sort(sorted.begin(), sorted.end());
            for (int64_t p = 0; p < sp.size; ++p) ASSERT_EQ(sorted[static_cast<size_t>(p)], p);
            // Steps of 7 and 5 sample 16 x 22 = 352 pairs out of 108 x 108, which keeps thirty
            // random groups quick to check.
            for (int64_t a = 0; a < sp.size; a += 7)
                for (int64_t b = 0; b < sp.size; b += 5)
                    ASSERT_EQ(distance(map[static_cast<size_t>(a)], map[static_cast<size_t>(b)]), distance(a, b));
        }
        const Code code = OrbitCover(3, 2, 1, g, static_cast<uint64_t>(i), 0.2, 9);
        ASSERT_FALSE(code.empty()) << g.name;
        EXPECT_TRUE(Verify(3, 2, 1, code)) << g.name;
    }
}

TEST(OrbitSearchTest, GroupsComeWithinTheOrbitRange) {
    const Space sp(4, 2);
    const std::vector<Group> groups = OrbitGroups(4, 2, 20, 200);
    ASSERT_FALSE(groups.empty());
    // Starts at the largest value so that the first group passes; after it, orbit counts may stay
    // equal or fall, but not rise.
    int64_t previous = INT64_MAX;
    for (const Group& g : groups) {
        const int64_t n = OrbitCount(sp, g);
        EXPECT_GE(n, 20) << g.name;
        EXPECT_LE(n, 200) << g.name;
        EXPECT_LE(n, previous) << g.name;
        previous = n;
    }
}

// Each point numbered by the least point of its orbit: equal for two groups exactly when their
// orbits are.
std::vector<int32_t> OrbitPartition(const Space& sp, const Group& g) {
    std::vector<int32_t> least(static_cast<size_t>(sp.size));
    for (int64_t i = 0; i < sp.size; ++i) least[static_cast<size_t>(i)] = static_cast<int32_t>(i);
    std::vector<PointMap> maps;
    for (const Generator& gen : g.generators) maps.push_back(MapOf(sp, gen));
    // Joins each point with its image under every generator and gives both the smaller number,
    // until a full pass changes nothing. Numbers only go down, so this ends, and inverses are not
    // needed because the joining works both ways. For a map 0 to 1 to 2 to 0, the first pass
    // labels all three 0 and the second confirms it.
    for (bool changed = true; changed;) {
        changed = false;
        for (const PointMap& m : maps)
            for (int64_t i = 0; i < sp.size; ++i) {
                int32_t& a = least[static_cast<size_t>(i)];
                int32_t& b = least[static_cast<size_t>(m[static_cast<size_t>(i)])];
                if (a != b) {
                    a = b = std::min(a, b);
                    changed = true;
                }
            }
    }
    return least;
}

TEST(OrbitSearchTest, GroupsAreListedByTheirTrueOrbitCount) {
    // Some counts come from formulas; each group must turn up when asked for exactly its count.
    for (const auto& [t, d] : {std::pair{4, 2}, {3, 3}, {5, 0}, {0, 5}, {2, 4}, {6, 1}}) {
        const Space sp(t, d);
        // The upper bound is far above the largest system here, 1458 grids, so no group is cut off
        // for having too many orbits.
        for (const Group& g : OrbitGroups(t, d, 1, int64_t(1) << 40)) {
            const int64_t n = OrbitCount(sp, g);
            // A range of a single value: a group whose count was worked out wrongly would fall
            // outside it and be missing.
            const std::vector<Group> exact = OrbitGroups(t, d, n, n);
            EXPECT_TRUE(std::any_of(exact.begin(), exact.end(), [&](const Group& x) { return x.name == g.name; }))
                << t << "T" << d << "D: " << g.name << " has " << n << " orbits";
        }
    }
}

TEST(OrbitSearchTest, NoTwoListedGroupsHaveTheSameOrbits) {
    // Small cells where rotations, swaps and changes coincide: two doubles, three doubles, two
    // trebles, cycles of coprime lengths.
    for (const auto& [t, d] : {std::pair{4, 2}, {3, 3}, {5, 0}, {0, 5}, {2, 3}, {3, 2}, {2, 2}, {1, 4}, {4, 1}}) {
        const Space sp(t, d);
        const std::vector<Group> groups = OrbitGroups(t, d, 1, int64_t(1) << 40);
        ASSERT_FALSE(groups.empty());
        std::map<std::vector<int32_t>, std::string> seen;
        for (const Group& g : groups) {
            // emplace keeps the first entry, so on a clash at->second names the earlier group with
            // the same orbits.
            const auto [at, fresh] = seen.emplace(OrbitPartition(sp, g), g.name);
            EXPECT_TRUE(fresh) << t << "T" << d << "D: " << g.name << " has the orbits of " << at->second;
        }
    }
}

TEST(SmallFibresTest, SyndromesOfSmallFibresCoverAtTheSmallestSizes) {
    struct Case {
        SmallCell cell;
        // The m ternary and k binary rows split the system into 3^m x 2^k syndromes: 243 / 27 = 9,
        // 128 / 32 = 4 and 216 / 36 = 6 grids in each fibre.
        int m, k;
    };
    // Fibres of 9, 4 and 6 grids.
    for (const Case& c : {Case{{5, 0, 1, 27}, 3, 0}, Case{{0, 7, 1, 16}, 0, 5}, Case{{3, 3, 1, 24}, 2, 2}}) {
        const SmallCell& s = c.cell;
        Code best;
        // One seed may miss the smallest size, so up to twenty are tried and the loop stops at the
        // first that reaches it.
        for (uint64_t seed = 1; seed <= 20 && best.size() != s.smallest; ++seed) {
            const Code code = SmallFibreCover(s.t, s.d, s.r, c.m, c.k, seed, 0.2, int64_t(s.smallest));
            // An empty result only means that this seed found nothing, but any cover returned has
            // to be a true one, whatever its size.
            if (code.empty()) continue;
            ASSERT_TRUE(Verify(s.t, s.d, s.r, code)) << Name(s) << " seed " << seed;
            if (best.empty() || code.size() < best.size()) best = code;
        }
        EXPECT_EQ(best.size(), s.smallest) << Name(s);
    }
}

TEST(SmallFibresTest, ShapesKeepFibresSmallAndCanBeatTheBest) {
    const Space sp(6, 5);
    const auto shapes = SmallFibreShapes(6, 5, 1, 1728);
    ASSERT_FALSE(shapes.empty());
    for (const auto& [m, k] : shapes) {
        const int64_t syndromes = int64_t(std::pow(3, m)) << k, fibre = sp.size / syndromes;
        EXPECT_GE(fibre, 2) << m << "+" << k;
        EXPECT_LE(fibre, 30) << m << "+" << k;
        // One changed coordinate leads from a syndrome to at most 6 x 2 + 5 others, so each covers
        // at most 18 with itself. Rounded up, 3888 syndromes need at least 216, and 216 fibres of
        // 6 grids make 1296, below 1728. A shape whose bound is not below 1728 could not beat it.
        EXPECT_LT((syndromes + 17) / 18 * fibre, 1728) << m << "+" << k;
    }
    EXPECT_EQ(shapes.front(), std::make_pair(5, 4));  // fibres of six grids
}
