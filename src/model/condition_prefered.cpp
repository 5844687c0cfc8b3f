/*
 * Tests packed grids against a list of preferences using word-wide bit operations, and compares,
 * stores and resets those preferences. IsAccepted reads the sign word each preference caches
 * instead of its grid, so loading, which bypasses the setters, has to rebuild that word itself.
 */
#include "model/condition_prefered.h"

#include <algorithm>

#include "platform/archive.h"

bool CPreference::IsEqual(const CPreference& other) const {
    return m_grid.IsEqual(other.m_grid) && m_minGood == other.m_minGood && m_maxGood == other.m_maxGood &&
           m_enabled == other.m_enabled;
}

void CPreference::Serialize(CArchive& ar, int32_t version) {
    if (ar.IsStoring()) {
        m_grid.Serialize(ar);
        ar << m_name << m_minGood << m_maxGood;
        // Below version 2 the flag is neither written nor read, so a freshly made preference stays
        // enabled.
        if (version >= 2) ar << m_enabled;
        return;
    }
    m_grid.Serialize(ar);
    m_word = m_grid.GetSignWord();
    ar >> m_name >> m_minGood >> m_maxGood;
    if (version >= 2) ar >> m_enabled;
}

bool CConditionPrefered::IsAccepted(const CPackedGrid& grid) const {
    // Matches with no sign or several signs become zero here and cannot count as good.
    const uint64_t singles = SingleSignNibbles(grid.Word()) & PackedMatchMask(GetNbMatch());
    for (const auto& p : m_items) {
        if (!p->IsEnabled()) continue;
        const int32_t good = CountCoveredSigns(p->GetSignWord(), singles);
        if (good < p->GetMinGood() || good > p->GetMaxGood()) return false;
    }
    return true;
}

int32_t CConditionPrefered::AddItem() {
    auto p = std::make_unique<CPreference>();
    p->SetMaxGood(GetNbMatch());
    return m_items.Add(std::move(p));
}

void CConditionPrefered::Reset() {
    for (const auto& p : m_items) {
        p->SetMinGood(0);
        p->SetMaxGood(GetNbMatch());
        p->ClearGrid();
        p->SetEnabled(true);
    }
}

void CConditionPrefered::AdaptToMatchCount(int32_t otherNbMatch) {
    const int32_t n = GetNbMatch();
    const int32_t first = std::clamp(std::min(otherNbMatch, n), 0, kMaxMatches);
    const int32_t last = std::clamp(std::max(otherNbMatch, n), 0, kMaxMatches);
    // Going from 13 to 15 matches clears index 0 on matches 13 and 14, where a cleared grid held a
    // filler "1".
    for (const auto& p : m_items)
        for (int m = first; m < last; ++m) p->SetSign(m, 0, false);
}
