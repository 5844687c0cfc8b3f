#include "model/condition_odds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/archive.h"

namespace {

// The weight column of a packed sign set; -1 when the match holds no single sign.
constexpr int8_t kSignColumn[16] = {-1, 0, 1, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

}  // namespace

void COddsFilter::SetMatchFlag(int m, bool on) {
    m_flags[m] = on ? 1 : 0;
    UpdateMatchBits();
}

void COddsFilter::UpdateMatchBits() {
    m_matchBits = 0;
    for (int m = 0; m < kMaxMatches; ++m)
        if (m_flags[m] != 0) m_matchBits |= 1u << m;
}

void COddsFilter::Reset() {
    m_enabled = 1;
    std::memset(m_odds, 0, sizeof m_odds);
    std::memset(m_flags, 0, sizeof m_flags);
    m_matchBits = 0;
    m_min = m_max = 0.0;
    m_product = 0;
}

void COddsFilter::ClearMatchFlags(int first, int last) {
    for (int m = std::max(first, 0); m < last && m < kMaxMatches; ++m) m_flags[m] = 0;
    UpdateMatchBits();
}

bool COddsFilter::IsAccepted(uint64_t word, int n) const {
    uint32_t bits = m_matchBits & ((n >= 32 ? 0u : 1u << n) - 1);
    double x = m_product != 0 ? 1.0 : 0.0;
    // In match order, so the rounding is the same whatever the flags.
    while (bits != 0) {
        const int m = std::countr_zero(bits);
        bits &= bits - 1;
        const int column = kSignColumn[(word >> (4 * m)) & 0x0F];
        if (column < 0) continue;
        if (m_product != 0)
            x *= m_odds[m][column];
        else
            x += m_odds[m][column];
    }
    return !(std::isnan(x) || x > m_max || x < m_min);
}

bool COddsFilter::IsEqual(const COddsFilter& other) const {
    return m_enabled == other.m_enabled && m_min == other.m_min && m_max == other.m_max &&
           m_product == other.m_product && std::memcmp(m_flags, other.m_flags, sizeof m_flags) == 0 &&
           std::equal(&m_odds[0][0], &m_odds[0][0] + kMaxMatches * 3, &other.m_odds[0][0]);
}

void COddsFilter::Serialize(CArchive& ar, int32_t /*version*/) {
    if (ar.IsStoring()) {
        ar << m_name << m_enabled << m_min << m_max << m_product;
        for (int m = 0; m < kMaxMatches; ++m) ar << m_flags[m] << m_odds[m][0] << m_odds[m][1] << m_odds[m][2];
        return;
    }
    ar >> m_name >> m_enabled >> m_min >> m_max >> m_product;
    for (int m = 0; m < kMaxMatches; ++m) ar >> m_flags[m] >> m_odds[m][0] >> m_odds[m][1] >> m_odds[m][2];
    UpdateMatchBits();
}

bool CConditionOdds::IsAccepted(const CPackedGrid& grid) const {
    const uint64_t word = grid.Word();
    const int n = GetNbMatch();
    for (const auto& row : m_items)
        if (row->IsEnabled() && !row->IsAccepted(word, n)) return false;
    return true;
}

void CConditionOdds::Reset() {
    for (const auto& row : m_items) row->Reset();
}

void CConditionOdds::AdaptToMatchCount(int32_t otherNbMatch) {
    const int32_t n = GetNbMatch();
    for (const auto& row : m_items) row->ClearMatchFlags(std::min(otherNbMatch, n), std::max(otherNbMatch, n));
}
