#include "model/condition_odds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

void COddsFilter::Reset() {
    m_enabled = 1;
    std::memset(m_odds, 0, sizeof m_odds);
    std::memset(m_flags, 0, sizeof m_flags);
    m_matchNibbles = 0;
    m_min = m_max = 0.0;
    m_product = 0;
}

void COddsFilter::ClearMatchFlags(int first, int last) {
    for (int m = std::max(first, 0); m < last && m < kMaxMatches; ++m) m_flags[m] = 0;
    UpdateMatchNibbles();
}

bool COddsFilter::IsAccepted(uint64_t singles) const {
    // One bit per flagged match holding a single sign, at 4m + its sign index: in match
    // order, so the rounding is the same as a walk over the matches. A match without a
    // single sign adds no weight.
    uint64_t bits = singles & m_matchNibbles;
    const double* weights = &m_odds[0][0];
    double x;
    if (m_product != 0) {
        for (x = 1.0; bits != 0; bits &= bits - 1) x *= weights[std::countr_zero(bits)];
    } else {
        for (x = 0.0; bits != 0; bits &= bits - 1) x += weights[std::countr_zero(bits)];
    }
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
        for (int m = 0; m < kMaxMatches; ++m) ar << m_flags[m] << m_odds[m][0] << m_odds[m][1] << m_odds[m][2];
        return;
    }
    ar >> m_name >> m_enabled >> m_min >> m_max >> m_product;
    for (int m = 0; m < kMaxMatches; ++m) ar >> m_flags[m] >> m_odds[m][0] >> m_odds[m][1] >> m_odds[m][2];
    UpdateMatchNibbles();
}

bool CConditionOdds::IsAccepted(const CPackedGrid& grid) const {
    const uint64_t singles = SingleSignNibbles(grid.Word()) & PackedMatchMask(GetNbMatch());
    for (const auto& row : m_items)
        if (row->IsEnabled() && !row->IsAccepted(singles)) return false;
    return true;
}

void CConditionOdds::Reset() {
    for (const auto& row : m_items) row->Reset();
}

void CConditionOdds::AdaptToMatchCount(int32_t otherNbMatch) {
    const int32_t n = GetNbMatch();
    for (const auto& row : m_items) row->ClearMatchFlags(std::min(otherNbMatch, n), std::max(otherNbMatch, n));
}
