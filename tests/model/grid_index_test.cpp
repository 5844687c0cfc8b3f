/*
 * Checks CGridIndex, which finds the grids of a list that equal a query or lie exactly d matches
 * away from it. Sign sets are developed into lists of single grids, the index is built over such a
 * list, and FindAll turns the output buffer of a search into a vector. Expected answers come from
 * combinatorial counts or from a slow index built here, and are compared in order where both
 * indexes run. The number of matches is global, so it is set before the grids are developed and
 * reset around each test.
 */
#include "model/grid_index.h"

#include "model/grid_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

class GridIndexTest : public testing::Test {
protected:
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }
};

// Every single grid of a system given as one sign set per match.
CPackedGridList Develop(const std::vector<uint8_t>& sets) {
    CGrid g;
    for (size_t m = 0; m < sets.size(); ++m) g.SetSignSet(static_cast<int>(m), sets[m]);
    return DevelopGrid(g, false);
}

// The plain index: buckets on the key's low 12 bits, so every bucket holds its grids in
// list order. The fast index must answer exactly as this one does.
class ReferenceIndex {
public:
    ReferenceIndex(const CPackedGridList& grids, const std::vector<int32_t>* active)
        : m_grids(grids), m_active(active), m_buckets(4096) {
        // Collects the single signs that the grids of the list play on each match, so that Signs
        // can skip candidates no grid equals.
        CGrid unionGrid;
        for (int32_t i = 0; i < grids.size(); ++i) {
            // Each match takes two bits of the key, so 12 bits cover the first 6 matches and give
            // 4096 buckets. Indices are pushed in ascending order, which is why equal grids come
            // out in list order.
            m_buckets[static_cast<size_t>(grids[i]->GetKey() & 0xFFF)].push_back(i);
            unionGrid.SetFromPacked(*grids[i]);
        }
        for (int m = 0; m < kMaxMatches; ++m) m_union[m] = unionGrid.GetSignSet(m);
    }

    std::vector<int32_t> FindEqual(const CPackedGrid& g) const {
        std::vector<int32_t> out;
        for (int32_t i : m_buckets[static_cast<size_t>(g.GetKey() & 0xFFF)])
            if ((m_active == nullptr || (*m_active)[static_cast<size_t>(i)]) && m_grids[i]->IsEqual(g)) out.push_back(i);
        return out;
    }

    // Uncapped.
    std::vector<int32_t> Find(const CPackedGrid& q, int d) const {
        std::vector<int32_t> out;
        // Distance 0 yields at most one index, the first active equal grid, even when the list
        // holds duplicates. Larger distances return each active copy.
        if (d == 0) {
            auto eq = FindEqual(q);
            if (!eq.empty()) out.push_back(eq.front());
            return out;
        }
        const int n = GetNbMatch();
        std::vector<int> chosen;
        Choose(q, d, 0, n, chosen, out);
        return out;
    }

private:
    // Walks the sets of d matches in lexicographic order, for n = 4 and d = 2: 01, 02, 03, 12, 13,
    // 23. Starting the loop at from visits each set once, so no index is reported twice.
    void Choose(const CPackedGrid& q, int d, int from, int n, std::vector<int>& chosen, std::vector<int32_t>& out) const {
        if (static_cast<int>(chosen.size()) == d) {
            CPackedGrid cand = q;
            Signs(q, chosen, 0, cand, out);
            return;
        }
        for (int m = from; m < n; ++m) {
            chosen.push_back(m);
            Choose(q, d, m + 1, n, chosen, out);
            chosen.pop_back();
        }
    }
    // Gives each chosen match a sign other than the query's, in the order 1, N, 2, with the last
    // chosen match changing fastest. A query match without a single sign equals none of the three,
    // so all signs of the union are tried there.
    void Signs(const CPackedGrid& q, const std::vector<int>& chosen, size_t at, CPackedGrid& cand,
               std::vector<int32_t>& out) const {
        if (at == chosen.size()) {
            // SetSign leaves the cached key as it was, so without the reset the lookup could go to
            // the bucket of another grid.
            cand.ResetKey();
            for (int32_t i : FindEqual(cand)) out.push_back(i);
            return;
        }
        const int m = chosen[at];
        for (uint8_t s = SIGN_1; s <= SIGN_2; s = static_cast<uint8_t>(s << 1)) {
            if (!(m_union[m] & s) || q.GetSign(m) == s) continue;
            cand.SetSign(m, s);
            Signs(q, chosen, at + 1, cand, out);
        }
        cand.SetSign(m, q.GetSign(m));
    }

    // The list and the flags are referenced, not copied, so both must outlive this object.
    const CPackedGridList& m_grids;
    const std::vector<int32_t>* m_active;
    std::vector<std::vector<int32_t>> m_buckets;
    uint8_t m_union[kMaxMatches];
};

// The buffer has room for the cap of kMaxFindResults. A negative answer comes out as an empty
// vector, so the test of unsupported distances calls Find directly.
std::vector<int32_t> FindAll(const CGridIndex& index, const CPackedGrid& g, int d) {
    std::vector<int32_t> out(kMaxFindResults, -7);
    const int32_t n = index.Find(g, d, out.data());
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::vector<uint8_t> Trebles(int trebles, int singles) {
    std::vector<uint8_t> sets(static_cast<size_t>(trebles), SIGN_ALL);
    sets.insert(sets.begin(), static_cast<size_t>(singles), SIGN_N);
    return sets;
}

TEST_F(GridIndexTest, NeighbourCountsOnTrebleSystems) {
    struct Case {
        int nbMatch, singles, trebles;
    };
    // Trebles after singles puts every grid in one bucket of the plain index.
    for (const Case c : {Case{15, 12, 3}, Case{15, 0, 3}, Case{6, 0, 6}, Case{8, 3, 5}}) {
        SetNbMatch(c.nbMatch);
        std::vector<uint8_t> sets = Trebles(c.trebles, c.singles);
        sets.resize(static_cast<size_t>(c.nbMatch), SIGN_1);
        const CPackedGridList grids = Develop(sets);
        const CGridIndex index(grids, true);
        const int t = c.trebles;
        // A grid at distance d picks d of the t trebles and one of the 2 other signs on each: C(t,
        // d) * 2^d. For t = 3 that is 1, 6, 12 and 8, together the 27 grids of the system.
        const int expected[4] = {1, 2 * t, 4 * t * (t - 1) / 2, 8 * t * (t - 1) * (t - 2) / 6};
        for (int32_t i = 0; i < grids.size(); ++i) {
            for (int d = 0; d <= 3; ++d) EXPECT_EQ(FindAll(index, *grids[i], d).size(), size_t(expected[d])) << i << " d=" << d;
            EXPECT_EQ(index.FindExact(*grids[i]), i);
        }
        EXPECT_EQ(index.GetUnionGrid().GetSignSet(c.singles), SIGN_ALL);
        if (c.singles > 0) {
            EXPECT_EQ(index.GetUnionGrid().GetSignSet(0), SIGN_N);
        }
    }
}

TEST_F(GridIndexTest, UnsupportedDistanceWritesNothing) {
    const CPackedGridList grids = Develop(Trebles(3, 12));
    const CGridIndex index(grids, false);
    int32_t out[kMaxFindResults] = {-7};
    EXPECT_EQ(index.Find(*grids[0], 4, out), -1);
    EXPECT_EQ(index.Find(*grids[0], -1, out), -1);
    EXPECT_EQ(out[0], -7);
}

TEST_F(GridIndexTest, ClearedFlagsHideGrids) {
    const CPackedGridList grids = Develop(Trebles(3, 12));
    CGridIndex index(grids, true);
    ASSERT_NE(index.GetActiveFlags(), nullptr);
    index.GetActiveFlags()[5] = 0;
    EXPECT_EQ(index.FindExact(*grids[5]), -1);
    EXPECT_TRUE(FindAll(index, *grids[5], 0).empty());
    // Three trebles give 6 neighbours at distance 1; grid 5 is one of them and hidden, which
    // leaves 5.
    EXPECT_EQ(FindAll(index, *grids[4], 1).size(), 5u);  // grid 4 and 5 differ on the first treble
    for (int32_t i : FindAll(index, *grids[4], 2)) EXPECT_NE(i, 5);
    // Without flags nothing is hidden.
    const CGridIndex plain(grids, false);
    EXPECT_EQ(plain.GetActiveFlags(), nullptr);
    EXPECT_EQ(plain.FindExact(*grids[5]), 5);
}

TEST_F(GridIndexTest, EqualGridsComeOutInListOrder) {
    CPackedGridList grids = CPackedGridList::MakeEmpty();
    const CPackedGridList base = Develop(Trebles(2, 13));
    // Two trebles give 9 grids, so the copies of base grid 4 stand at 4, 4 + 9 = 13 and 4 + 18 =
    // 22.
    for (int rep = 0; rep < 3; ++rep)
        for (CPackedGrid* g : base) grids.Add(*g);
    CGridIndex index(grids, true);
    int32_t out[kMaxFindResults];
    ASSERT_EQ(index.FindEqual(*base[4], out), 3);
    EXPECT_EQ(std::vector<int32_t>(out, out + 3), (std::vector<int32_t>{4, 13, 22}));
    EXPECT_EQ(index.FindEqual(*base[4], out, 2), 2);
    index.SetActive(4, false);
    EXPECT_EQ(index.FindExact(*base[4]), 13);
    // Matches outside the game are not compared.
    CPackedGrid outside = *base[4];
    outside.SetSign(15, SIGN_2);
    EXPECT_EQ(index.FindExact(outside), 13);
}

TEST_F(GridIndexTest, ResultsAreCappedAt1024) {
    SetNbMatch(11);
    const CPackedGridList grids = Develop(Trebles(11, 0));
    const CGridIndex index(grids, true);
    const ReferenceIndex reference(grids, nullptr);
    // All 3^11 grids are present, so distance 3 has 165 choices of matches times 2^3 signs = 1320
    // answers, above the cap. The capped answer must be the start of this list, not an arbitrary
    // part of it.
    const std::vector<int32_t> all = reference.Find(*grids[100], 3);
    ASSERT_EQ(all.size(), 165u * 8u);
    const std::vector<int32_t> capped = FindAll(index, *grids[100], 3);
    ASSERT_EQ(capped.size(), size_t(kMaxFindResults));
    EXPECT_TRUE(std::equal(capped.begin(), capped.end(), all.begin()));
}

// Random lists with duplicates, missing grids, used grids and queries that hold no
// single sign somewhere: the same indices in the same order as the plain index.
TEST_F(GridIndexTest, AnswersLikeThePlainIndex) {
    std::mt19937 rng(7);
    for (int nbMatch : {3, 5, 8, 13, 16}) {
        SetNbMatch(nbMatch);
        for (int round = 0; round < 3; ++round) {
            std::vector<uint8_t> sets(static_cast<size_t>(nbMatch));
            for (uint8_t& s : sets) s = static_cast<uint8_t>(1 + rng() % 7);
            CPackedGridList full = Develop(sets);
            while (full.size() > 3000) full.RemoveAt(static_cast<int32_t>(rng() % static_cast<uint32_t>(full.size())));
            CPackedGridList grids = CPackedGridList::MakeEmpty();
            // Drops about a quarter of the grids and enters about a fifth of the kept ones twice
            // in a row. Queries are drawn from full, so some have no equal grid in the index.
            for (CPackedGrid* g : full) {
                if (rng() % 4 == 0) continue;
                grids.Add(*g);
                if (rng() % 5 == 0) grids.Add(*g);
            }
            CGridIndex index(grids, true);
            std::vector<int32_t> active(static_cast<size_t>(grids.size()), 1);
            for (int32_t i = 0; i < grids.size(); ++i)
                if (rng() % 6 == 0) active[static_cast<size_t>(i)] = 0, index.SetActive(i, false);
            const ReferenceIndex reference(grids, &active);
            for (int q = 0; q < 40; ++q) {
                CPackedGrid query = *full[static_cast<int32_t>(rng() % static_cast<uint32_t>(full.size()))];
                // Every fifth query is altered on a random match: q = 0, 10, 20 and 30 get the
                // double {1N}, q = 5, 15, 25 and 35 an empty set.
                if (q % 5 == 0) query.SetSign(static_cast<int>(rng() % static_cast<uint32_t>(nbMatch)), (q % 2) ? 0 : SIGN_1 | SIGN_2);
                for (int d = 0; d <= 3; ++d) {
                    std::vector<int32_t> expected = reference.Find(query, d);
                    if (expected.size() > size_t(kMaxFindResults)) expected.resize(kMaxFindResults);
                    ASSERT_EQ(FindAll(index, query, d), expected) << "n=" << nbMatch << " q=" << q << " d=" << d;
                }
            }
        }
    }
}

TEST_F(GridIndexTest, EmptyAndReleasedIndexFindNothing) {
    CGridIndex empty(CPackedGridList::MakeEmpty(), true);
    CPackedGrid g;
    EXPECT_EQ(empty.FindExact(g), -1);
    EXPECT_TRUE(FindAll(empty, g, 1).empty());
    const CPackedGridList grids = Develop(Trebles(3, 12));
    CGridIndex index(grids, true);
    index.Release();
    EXPECT_EQ(index.FindExact(*grids[0]), -1);
    EXPECT_TRUE(FindAll(index, *grids[0], 2).empty());
    EXPECT_EQ(index.GetActiveFlags(), nullptr);
}

}  // namespace
