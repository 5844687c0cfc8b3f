/*
 * Turns the share of players behind each sign into payout estimates by rank, then builds
 * statistics and expected winnings on them. Refresh spreads the repartition into tables by match
 * and sign set, so it must run after each change of m_repartition; the amount is read afresh at
 * each estimate. An estimate multiplies table values into one product, derives the ranks from it,
 * and bounds a rank by the next better rank of a neighbouring grid. Statistics need
 * ResetStatistics, then AddGrid for each grid, then ComputeMeans once; ComputeStatistics runs that
 * whole sequence.
 */
#include "model/winnings_estimator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/grid_factory.h"

namespace {

// Lower bounds of the classes: class c holds values from its own limit up to, but not including,
// the next one. The last class is open-ended.
constexpr int32_t kClassLimits[CWinningsEstimator::kClasses] = {1,    3,    10,    30,    100,   300,
                                                                1000, 3000, 10000, 30000, 100000};

bool IsSingleSign(uint8_t set) { return set == SIGN_1 || set == SIGN_N || set == SIGN_2; }

// Valid only after IsSingleSign has said yes, since any other set also gives 2. The index matches
// the order of the three percentages of a match.
int SignIndexOf(uint8_t single) { return single == SIGN_1 ? 0 : single == SIGN_N ? 1 : 2; }

// The first-rank amount taken into 150000 .. 500000, and how many times 500000 it holds.
int32_t Cap(int32_t amount) { return std::clamp<int32_t>(amount, 150000, 500000); }
// Integer division: 1200000 gives 2, while 700000 still gives 1. The result never drops to 0, so
// it can multiply any estimate.
int32_t Factor(int32_t amount) { return amount > 500000 ? amount / 500000 : 1; }

}  // namespace

CWinningsEstimator::CWinningsEstimator() { Refresh(); ResetStatistics(); }

CWinningsEstimator::CWinningsEstimator(const CRepartition& repartition, int32_t amount)
    : m_amount(amount), m_repartition(repartition) {
    Refresh();
    ResetStatistics();
}

void CWinningsEstimator::SetRepartition(const CRepartition& repartition) {
    m_repartition = repartition;
    Refresh();
}

// Fills the tables for all 16 sign sets, so that the estimates need one lookup per match and no
// test on the kind of set.
void CWinningsEstimator::Refresh() {
    for (size_t k = 0; k < kMaxMatches; ++k) {
        const std::array<double, 3>& p = m_repartition.GetMatch(static_cast<int>(k));
        const double highest = std::max(std::max(p[0], p[1]), p[2]);
        for (uint8_t set = 0; set < 16; ++set) {
            // Default for doubles and for the empty set: the best-played sign of the match stands
            // for them.
            double v = highest;
            int32_t truncated = 1000;  // never a neighbour's match
            if (IsSingleSign(set)) {
                v = p[static_cast<size_t>(SignIndexOf(set))];
                // Only values below 100 take part; keep the conversion defined for any input.
                truncated = v < 100 && v > -1e9 ? static_cast<int32_t>(v) : 100;
            } else if ((set & SIGN_ALL) == SIGN_ALL) {
                v = 100;
            }
            m_percent[k][set] = v;
            // The floor at 1 keeps a match at 0 % from zeroing the product, which is later divided
            // by and raised to negative powers.
            m_factor[k][set] = std::max(1.0, v);
            m_truncated[k][set] = truncated;
        }
        int most = 0;
        // Strict comparisons, so on a tie the lower index wins.
        if (p[1] > p[static_cast<size_t>(most)]) most = 1;
        if (p[2] > p[static_cast<size_t>(most)]) most = 2;
        m_mostPlayed[k] = static_cast<uint8_t>(1 << most);
    }
}

double CWinningsEstimator::Product(uint64_t grid, int matches) const {
    double x = 1;
    for (int k = 0; k < matches; ++k, grid >>= 4) x *= m_factor[static_cast<size_t>(k)][grid & 15];
    return x;
}

// Replaces the least played single sign by the most played sign of its match. The key is
// percentage * 16 + match: 12 % at match 3 gives 195, and 195 & 15 gives 3 back. Sets of several
// signs carry 1000 and percentages from 100 up carry 100, so neither gets under the limit of 1600;
// if no match does, neighbour is left unset.
bool CWinningsEstimator::FindNeighbour(uint64_t grid, int matches, uint64_t& neighbour) const {
    // The lowest truncated percentage, the first match on ties: one key per match,
    // compared without branches.
    int64_t best = int64_t{100} * 16;
    uint64_t w = grid;
    for (int k = 0; k < matches; ++k, w >>= 4)
        best = std::min(best, int64_t{m_truncated[static_cast<size_t>(k)][w & 15]} * 16 + k);
    if (best >= int64_t{100} * 16) return false;
    const int found = static_cast<int>(best & 15);
    const int shift = 4 * found;
    // The four bits of the match are cleared before the new sign goes in. When the sign found is
    // already the most played, the neighbour equals the grid and the result is still true.
    neighbour = (grid & ~(uint64_t{15} << shift)) | (uint64_t{m_mostPlayed[static_cast<size_t>(found)]} << shift);
    return true;
}

// Rarer grids give a smaller x and higher payouts. With fourteen single signs at 40 %, x is about
// 2.68e22 and rank 1 comes from its formula; at 30 %, x is about 4.78e20, so rank 1 is -1 and rank
// 2 is halfCap.
void CWinningsEstimator::Estimate15Base(uint64_t grid, int ranks, CEstimates& r) const {
    const int32_t cap = Cap(m_amount);
    const int32_t factor = Factor(m_amount);
    const double halfCap = cap / 2;
    // Fourteen matches only: the fifteenth enters further down as a divisor.
    const double x = Product(grid, 14);

    // Each power is taken only where its value survives: the product decides beforehand
    // which ranks say nobody or take a cap, and ranks the caller will not read are skipped.
    double r1 = -1;
    if (x >= 2.5e22) {
        const double y = std::pow(x, -1.28);
        r1 = std::max(9e33 * y / (4.500000000000001e28 * y + 0.9975), 1.0);
    } else if (x >= 8e21) {
        r1 = cap;
    }
    double r2 = -1;
    if (x >= 8e20) {
        if (ranks >= 2) r2 = std::max(4.800000000000001e23 * std::pow(x, -0.9096), 1.0);
    } else if (x >= 3e20) {
        r2 = halfCap;
    }
    double r3 = ranks >= 3 ? 4.166666666666667e21 * std::pow(x, -0.8689) : -1;
    double r4 = ranks >= 4 ? 1e17 * std::pow(x, -0.6978) : -1;
    double r5 = -1;
    // Rank 5 has a value only where rank 2 has none, that is for x below 3e20. It is built on r4,
    // which is always computed when five ranks are asked for.
    if (ranks >= 5 && r2 == -1) r5 = std::min(std::max(0.227 * std::pow(r4, 0.9457), 1.0), halfCap);
    // Only rank 1 grows with the factor: an amount of 1200000 gives a cap of 500000 and a factor
    // of 2.
    if (r1 != -1) r1 = r1 * factor;

    if (GetNbMatch() == 15) {
        double q = m_percent[14][(grid >> 56) & 15];
        // Read as 100, a zero leaves the values unchanged instead of dividing by zero. A share of
        // 40 % multiplies them by 2.5.
        if (q == 0) q = 100;
        if (r1 != -1) r1 = r1 * 100 / q;
        if (r2 != -1) r2 = r2 * 100 / q;
        // A skipped rank is scaled too and becomes some other negative number; the tests for > 0
        // in the merge and the caps pass over it.
        r3 = r3 * 100 / q;
        r4 = r4 * 100 / q;
        if (r5 != -1) r5 = std::min(std::max(r5 * 100 / q, 1.0), halfCap);
    }
    r = {r1, r2, r3, r4, r5};
}

// Holds each rank from 2 to 5 below the next better rank of the neighbour n. Ranks of n that are
// not positive set no bound, and a -1 in r survives since the minimum keeps it.
void CWinningsEstimator::Estimate15Merge(const CEstimates& n, CEstimates& r) const {
    if (n[0] > 0) r[1] = std::min(r[1], 0.495 * n[0]);
    if (n[1] > 0) r[2] = std::min(r[2], 0.995 * n[1]);
    if (n[2] > 0) r[3] = std::min(r[3], 0.995 * n[2]);
    if (n[3] > 0) r[4] = std::min(r[4], 0.995 * n[3]);
}

// Must follow the merge, whose result can fall below 1 for ranks 3 and 4. Rank 5 is not touched,
// as Estimate15Base has already held it to halfCap.
void CWinningsEstimator::Estimate15Caps(CEstimates& r) const {
    const int32_t cap = Cap(m_amount);
    const double halfCap = cap / 2;
    // -1 stays -1 through every minimum: nobody else wins, whatever the caps.
    r[0] = std::min(r[0], static_cast<double>(static_cast<int64_t>(cap) * Factor(m_amount)));
    r[1] = std::min(r[1], halfCap);
    for (int i = 2; i <= 3; ++i) {
        if (r[i] > 0) r[i] = std::max(r[i], 1.0);
        r[i] = std::min(r[i], halfCap);
    }
}

void CWinningsEstimator::Estimate15Reference(const CPackedGrid& grid, int depth, CEstimates& r) const {
    Estimate15Reference(grid.Word(), depth, r);
}

void CWinningsEstimator::Estimate15Reference(uint64_t grid, int depth, CEstimates& r) const {
    Estimate15Base(grid, kRanks, r);
    uint64_t neighbour;
    // Four steps down are enough: rank 5 depends on rank 4 of the neighbour, and so on to rank 1
    // of the fourth one.
    if (depth < 4 && FindNeighbour(grid, 14, neighbour)) {
        CEstimates n;
        Estimate15Reference(neighbour, depth + 1, n);
        Estimate15Merge(n, r);
    }
    Estimate15Caps(r);
}

void CWinningsEstimator::Estimate15(const CPackedGrid& grid, int depth, CEstimates& r) const {
    // The recursion unrolled: first the chain of neighbours, then the values from the
    // deepest back up. Rank j of a level only reads rank j - 1 of the level below, so the
    // k-th grid of the chain needs its first 5 - k ranks; a grid that is its own neighbour
    // keeps its values down the chain.
    const int levels = kRanks - std::clamp(depth, 0, kRanks - 1);
    uint64_t chain[kRanks];
    CEstimates base[kRanks];
    chain[0] = grid.Word();
    Estimate15Base(chain[0], kRanks, base[0]);
    int length = 1;
    while (length < levels && FindNeighbour(chain[length - 1], 14, chain[length])) {
        if (chain[length] == chain[length - 1])
            base[length] = base[length - 1];
        else
            Estimate15Base(chain[length], kRanks - length, base[length]);
        ++length;
    }
    // The deepest grid has no neighbour to merge, so it is only capped. From here on r holds the
    // finished values of the level below.
    r = base[length - 1];
    Estimate15Caps(r);
    for (int i = length - 2; i >= 0; --i) {
        // Works on a copy because the merge reads r, the level below, while it changes the level
        // above.
        CEstimates above = base[i];
        Estimate15Merge(r, above);
        Estimate15Caps(above);
        r = above;
    }
}

// Ranks 1 and 2 only, with a single neighbour step: the inner call passes depth 1 and so goes no
// further.
void CWinningsEstimator::Estimate7(const CPackedGrid& grid, int depth, double& r1, double& r2) const {
    const double x = Product(grid.Word(), 7);
    r1 = (3.15e13 / x) / (9.45e8 / x + 1);
    // Taken from r1 before the next line compresses it; swapping the two would change rank 2.
    r2 = std::pow(r1, -0.234) * 0.302 * r1;
    // Above 1999 only a third of the excess counts: 4999 becomes 2999. Rank 2 does the same with
    // half of the excess over 141.
    if (r1 >= 1999) r1 = 1999 + (r1 - 1999) * 0.3333333333333333;
    if (r2 >= 141) r2 = 141 + (r2 - 141) / 2;
    uint64_t neighbourWord;
    if (depth == 0 && FindNeighbour(grid.Word(), 7, neighbourWord)) {
        CPackedGrid neighbour;
        neighbour.SetWord(neighbourWord);
        double n1, n2;
        Estimate7(neighbour, 1, n1, n2);
        r2 = std::min(r2, 0.995 * n1);
    }
    r1 = std::max(r1, 1.0);
    r2 = std::max(r2, 1.0);
}

void CWinningsEstimator::Estimate(const CPackedGrid& grid, CEstimates& r) const {
    if (GetNbMatch() == 7) {
        Estimate7(grid, 0, r[0], r[1]);
        r[2] = r[3] = r[4] = -1;
    } else {
        Estimate15(grid, 0, r);
    }
}

void CWinningsEstimator::Estimate(const CPackedGrid& grid, double& r1, double& r2, double& r3, double& r4,
                                  double& r5) const {
    CEstimates r;
    Estimate(grid, r);
    r1 = r[0];
    r2 = r[1];
    r3 = r[2];
    r4 = r[3];
    r5 = r[4];
}

// The rank is zero-based. Precision is picked before rounding: 0.5 gives 0.50, 4.26 gives 4.3 and
// 45.7 gives 46.
std::string CWinningsEstimator::FormatEstimate(int rank, double value) {
    if (value == -1) return rank <= 1 ? "Personne" : "-";
    const int precision = value < 1 ? 2 : value < 10 ? 1 : 0;
    // Always a point, whatever the user's locale, as the program has always shown it.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    std::string text = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("-");
    return text + " \u20AC";
}

// Fills all five texts, even those beyond the number returned.
int CWinningsEstimator::GetEstimateTexts(const CPackedGrid& grid, std::string texts[kRanks]) const {
    CEstimates r;
    Estimate(grid, r);
    for (int i = 0; i < kRanks; ++i) texts[i] = FormatEstimate(i, r[static_cast<size_t>(i)]);
    return GetNbMatch() == 7 ? 2 : 4;
}

void CWinningsEstimator::ResetStatistics() {
    std::copy(std::begin(kClassLimits), std::end(kClassLimits), m_limits.begin());
    for (auto& c : m_counts) c.fill(0);
    // The amount doubles as the mark for "no value yet" that ComputeMeans looks for, so a change
    // of amount calls for a new reset before grids are added.
    m_min.fill(m_amount);
    m_max.fill(0);
    m_mean.fill(0);
    m_gridCount = 0;
}

void CWinningsEstimator::AddGrid(const CPackedGrid& grid) {
    const int ranks = GetNbMatch() == 7 ? 2 : kRanks;
    CEstimates r;
    Estimate(grid, r);
    for (int rank = 0; rank < ranks; ++rank) {
        const size_t i = static_cast<size_t>(rank);
        const double v = r[i];
        // For ranks 1 and 2, -1 is a win without sharing: it counts in the top class and adds the
        // whole amount, or half of it for rank 2.
        const bool nobody = v == -1 && rank <= 1;
        if (nobody || v >= 100000) {
            ++m_counts[kClasses - 1][i];
            m_mean[i] += nobody ? (rank == 0 ? m_amount : m_amount / 2) : v;
        } else if (v != -1) {
            // A value of 45 lands in the class from 30 to 100. One below 1 fits no class but still
            // adds to the mean.
            for (int c = 0; c + 1 < kClasses; ++c)
                if (m_limits[static_cast<size_t>(c)] <= v && v < m_limits[static_cast<size_t>(c) + 1])
                    ++m_counts[static_cast<size_t>(c)][i];
            m_mean[i] += v;
        }
        // Once a grid wins alone, the maximum stays at -1 for the rest of the run.
        if (m_max[i] != -1) m_max[i] = nobody ? -1 : std::max(m_max[i], v);
        if (v != -1)
            m_min[i] = std::min(m_min[i], v);
        else if (rank == 4)
            m_min[i] = 0;
    }
    ++m_gridCount;
}

void CWinningsEstimator::ComputeMeans() {
    if (m_gridCount != 0)
        for (double& m : m_mean) m /= m_gridCount;
    // Rank 5 was never updated, as in a game of 7 matches or with no grids, so all three figures
    // become -1.
    if (m_min[4] == m_amount) m_min[4] = m_max[4] = m_mean[4] = -1;
}

int32_t CWinningsEstimator::ComputeStatistics(const CPackedGridList& grids, int32_t count) {
    count = std::clamp<int32_t>(count, 0, grids.size());
    ResetStatistics();
    for (int32_t i = 0; i < count; ++i) AddGrid(*grids[i]);
    ComputeMeans();
    return count;
}

// The count limits the multiple grids taken, not the single grids they develop into.
int32_t CWinningsEstimator::ComputeStatisticsOfGrids(const CGridList& grids, int32_t count) {
    count = std::clamp<int32_t>(count, 0, grids.size());
    CGridList first = CGridList::MakeEmpty();
    for (int32_t i = 0; i < count; ++i) first.AddShared(grids[i]);
    CPackedGridList singles = DevelopGridArray(first);
    const int32_t n = ComputeStatistics(singles, singles.size());
    singles.Free();
    return n;
}

// Adds up what each single grid would win if the open matches ended as it predicts, then averages
// over those endings.
double CWinningsEstimator::ExpectedWinnings(const CGrid& result, const CGrid& grid) const {
    const int n = GetNbMatch();
    CPackedGridList singles = DevelopGrid(grid, false);
    int unplayed = 0;
    for (int m = 0; m < n; ++m)
        if (result.GetSignSet(m) == 0) ++unplayed;

    double total = 0;
    CEstimates e;
    for (const CPackedGrid* s : singles) {
        // The result as it would stand if the open matches ended as this grid says.
        CPackedGrid completed = *s;
        for (int m = 0; m < n; ++m) {
            const int sign = result.GetSignIndex(m, 0);
            if (sign >= 0) completed.SetSign(m, static_cast<uint8_t>(1 << sign));
        }
        completed.ResetKey();
        Estimate(completed, e);
        // Open matches are taken off the error count, which leaves the errors on played matches.
        // With two open, a count of 3 gives 1, the index of rank 2.
        const int errors = result.CountErrors(*s) - unplayed;
        if (errors < kRanks) {
            const double v = e[static_cast<size_t>(errors)];
            if (v != -1)
                total += v;
            else if (errors <= 1)
                total += m_amount;
        }
    }
    singles.Free();

    int32_t spread = 1;
    for (int m = 0; m < n; ++m)
        if (result.GetSignSet(m) == 0 && grid.GetSignCount(m) >= 2) spread *= grid.GetSignCount(m);
    // Only one ending of the open matches can happen: an open double and an open triple give 6
    // endings, so the sum is divided by 6. Grids that differ only on played matches still add up.
    if (spread > 1) total /= spread;
    return std::min(total, static_cast<double>(m_amount));
}

double CWinningsEstimator::ExpectedWinningsOfPacked(const CGrid& result, const CPackedGrid& grid) const {
    CGrid g;
    PackedGridToGrid(&grid, g);
    return ExpectedWinnings(result, g);
}
