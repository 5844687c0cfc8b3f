/*
 * Filters grids by the sum or product of the odds attached to the signs they pick. The condition
 * reduces a grid to its single signs once, then asks each enabled row, and one refusal is enough.
 * A row keeps its match flags a second time as a nibble mask for fast testing, so code that
 * changes the flags must refresh the mask. The free functions at the end prepare a row: they turn
 * percentages into odds, derive bounds from the odds, and write or read them as text.
 */
#include "model/condition_odds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/format.h"
#include "base/import_export.h"
#include "platform/archive.h"

namespace {

}  // namespace

void COddsFilter::SetMatchFlag(int m, bool on) {
    m_flags[m] = on ? 1 : 0;
    UpdateMatchNibbles();
}

void COddsFilter::UpdateMatchNibbles() {
    m_matchNibbles = 0;
    for (int m = 0; m < kMaxMatches; ++m)
        if (m_flags[m] != 0) m_matchNibbles |= uint64_t{0xF} << (4 * m);
}

// The name stays. With no match flagged the sum is 0, which lies within 0 to 0, so a reset row
// accepts every grid.
void COddsFilter::Reset() {
    m_enabled = 1;
    std::memset(m_odds, 0, sizeof m_odds);
    std::memset(m_flags, 0, sizeof m_flags);
    m_matchNibbles = 0;
    m_min = m_max = 0.0;
    m_product = 0;
}

void COddsFilter::ClearMatchFlags(int first, int last) {
    // The range excludes last and is clipped to the arrays, so an empty or oversized range does no
    // harm.
    for (int m = std::max(first, 0); m < last && m < kMaxMatches; ++m) m_flags[m] = 0;
    UpdateMatchNibbles();
}

bool COddsFilter::IsAccepted(uint64_t singles) const {
    // One bit per flagged match holding a single sign, at 4m + its sign index: in match
    // order, so the rounding is the same as a walk over the matches. A match without a
    // single sign adds no weight.
    uint64_t bits = singles & m_matchNibbles;
    // The table is read as one flat array with four places per match: bit 13 is match index 3,
    // sign index 1.
    const double* weights = &m_odds[0][0];
    double x;
    // Each step clears the lowest set bit. Odds of 2.0 and 1.5 give 3.0 as a product and 3.5 as a
    // sum; with no bit set the result is 1 or 0.
    if (m_product != 0) {
        for (x = 1.0; bits != 0; bits &= bits - 1) x *= weights[std::countr_zero(bits)];
    } else {
        for (x = 0.0; bits != 0; bits &= bits - 1) x += weights[std::countr_zero(bits)];
    }
    // NaN is tested apart because both comparisons would be false for it and let the grid through.
    return !(std::isnan(x) || x > m_max || x < m_min);
}

bool COddsFilter::IsEqual(const COddsFilter& other) const {
    return m_enabled == other.m_enabled && m_min == other.m_min && m_max == other.m_max &&
           m_product == other.m_product && std::memcmp(m_flags, other.m_flags, sizeof m_flags) == 0 &&
           std::equal(&m_odds[0][0], &m_odds[0][0] + kMaxMatches * 4, &other.m_odds[0][0]);
}

void COddsFilter::Serialize(CArchive& ar, int32_t /*version*/) {
    if (ar.IsStoring()) {
        ar << m_name << m_enabled << m_min << m_max << m_product;
        // All kMaxMatches entries are written whatever the size of the game, with three of the
        // four places of each; the loading loop mirrors this.
        for (int m = 0; m < kMaxMatches; ++m) ar << m_flags[m] << m_odds[m][0] << m_odds[m][1] << m_odds[m][2];
        return;
    }
    ar >> m_name >> m_enabled >> m_min >> m_max >> m_product;
    for (int m = 0; m < kMaxMatches; ++m) ar >> m_flags[m] >> m_odds[m][0] >> m_odds[m][1] >> m_odds[m][2];
    // The mask is not in the file and would otherwise still describe the old flags.
    UpdateMatchNibbles();
}

bool CConditionOdds::IsAccepted(const CPackedGrid& grid) const {
    const uint64_t singles = SingleSignNibbles(grid.Word()) & PackedMatchMask(GetNbMatch());
    for (const auto& row : m_items)
        if (row->IsEnabled() && !row->IsAccepted(singles)) return false;
    return true;
}

void CConditionOdds::Reset() {
    // Blanks the rows but keeps them in the list, unlike ResetAll, which deletes them.
    for (const auto& row : m_items) row->Reset();
}

void CConditionOdds::AdaptToMatchCount(int32_t otherNbMatch) {
    const int32_t n = GetNbMatch();
    // Clears the matches that only one of the two games has: going from 14 to 16 or back clears
    // indexes 14 and 15.
    for (const auto& row : m_items) row->ClearMatchFlags(std::min(otherNbMatch, n), std::max(otherNbMatch, n));
}

namespace {

// One match's conversion; false when its total is out of reach.
bool ConvertMatch(double (&p)[3]) {
    const double total = p[0] + p[1] + p[2];
    // Written so that a total that is not a number is out of reach too.
    if (!(total >= 90 && total <= 110)) return false;
    double v[3];
    // A floor of 4 keeps the divisions below away from zero and limits the odds. The total stays
    // that of the raw values.
    for (int k = 0; k < 3; ++k) v[k] = std::max(p[k], 4.0);
    const double half = total * 0.5;
    int major = -1;
    for (int k = 0; k < 3 && major < 0; ++k)
        if (v[k] > half) major = k;
    int out[3];
    if (major < 0) {
        // Percentages 50, 30 and 20 give 180, 300 and 450, that is odds of 1.80, 3.00 and 4.50.
        for (int k = 0; k < 3; ++k) out[k] = static_cast<int>(total * 0.9 / v[k] * 100);
    } else {
        // The two others, in the order that the odds were always computed.
        static constexpr int kOthers[3][2] = {{1, 2}, {0, 2}, {1, 0}};
        // The cases below treat a and b differently, so swapping a pair in the table would change
        // the odds.
        const int a = kOthers[major][0], b = kOthers[major][1];
        if (4 * v[b] < v[a]) {
            const int x = static_cast<int>((total - v[major]) / total + half);
            out[a] = static_cast<int>(x / v[a] * 110);
            out[b] = static_cast<int>(x / v[b] * 70);
        } else if (4 * v[a] < v[b]) {
            out[a] = static_cast<int>(total / v[a] * 110);
            out[b] = static_cast<int>(total / v[b] * 70);
        } else {
            // For 55, 25 and 20 the two others become 3.60 and 4.50, and the major sign, cut off
            // rather than rounded, 1.81.
            out[a] = static_cast<int>(total / v[a] * 90);
            out[b] = static_cast<int>(total / v[b] * 90);
        }
        out[major] = static_cast<int>(total / v[major] * 100);
    }
    // Divided, not multiplied by 0.01: the double nearest the two-decimal odd, which shows as such.
    for (int k = 0; k < 3; ++k) p[k] = out[k] / 100.0;
    return true;
}

}  // namespace

COddsConversion ConvertPercentagesToOdds(COddsFilter& row, int nbMatch) {
    COddsConversion result;
    for (int m = 0; m < nbMatch && m < kMaxMatches; ++m) {
        if (!row.GetMatchFlag(m)) continue;
        ++result.flagged;
        double p[3] = {row.GetOdd(m, 0), row.GetOdd(m, 1), row.GetOdd(m, 2)};
        // A match out of reach keeps its values and counts as flagged only, so the caller can tell
        // how many were skipped. Running this again on 1.80, 3.00 and 4.50 changes nothing, as
        // their total is far below 90.
        if (!ConvertMatch(p)) continue;
        for (int k = 0; k < 3; ++k) row.SetOdd(m, k, p[k]);
        ++result.converted;
    }
    return result;
}

void SetBoundsFromOdds(COddsFilter& row, int nbMatch, bool product) {
    // Starts from the neutral value, which is also the result when no match is flagged. Odds 1.5,
    // 3, 5 and 2, 3, 4 give 3.5 to 9 as a sum, 3 to 20 as a product. The row's own mode is neither
    // read nor set here.
    double low = product ? 1.0 : 0.0, high = low;
    for (int m = 0; m < nbMatch && m < kMaxMatches; ++m) {
        if (!row.GetMatchFlag(m)) continue;
        const double a = row.GetOdd(m, 0), b = row.GetOdd(m, 1), c = row.GetOdd(m, 2);
        const double smallest = std::min({a, b, c}), largest = std::max({a, b, c});
        if (product) {
            low *= smallest;
            high *= largest;
        } else {
            low += smallest;
            high += largest;
        }
    }
    row.SetMin(low);
    row.SetMax(high);
}

void WriteOddsFile(CFile& file, const COddsFilter& row, int nbMatch) {
    for (int m = 0; m < nbMatch && m < kMaxMatches; ++m) {
        if (!row.GetMatchFlag(m)) continue;
        // Match numbers are 1-based in the file. Odds pass through float, the precision
        // ReadOddsFile also uses.
        WriteLine(file, FormatText("%i;%.2f;%.2f;%.2f;", {m + 1, static_cast<double>(static_cast<float>(row.GetOdd(m, 0))),
                                                            static_cast<double>(static_cast<float>(row.GetOdd(m, 1))),
                                                            static_cast<double>(static_cast<float>(row.GetOdd(m, 2)))}));
    }
}

void ReadOddsFile(CFile& file, int nbMatch, COddsFilter& row) {
    float staging[kMaxMatches][3] = {};
    for (;;) {
        const int32_t match = ReadInteger(file);
        // The first number outside the game ends the reading; what was staged before it is still
        // applied.
        if (match < 1 || match > nbMatch || match > kMaxMatches) break;
        std::string line = ReadLine(file);
        for (int k = 0; k < 3; ++k) {
            const size_t end = line.find(';');
            // A value counts only when a semicolon follows it; the rest of a short line keeps what
            // was staged, 0 at first.
            if (end == std::string::npos) break;
            staging[match - 1][k] = ParseFloat(line.substr(0, end));
            line.erase(0, end + 1);
        }
    }
    // Overwrites the odds of every match of the game, flagged or not, so matches absent from the
    // file end at 0. The flags stay.
    for (int m = 0; m < nbMatch && m < kMaxMatches; ++m)
        for (int k = 0; k < 3; ++k) row.SetOdd(m, k, staging[m][k]);
}
