/*
 * Tests a grid against sets of stored grids by counting the signs they share. The condition
 * reduces the tested grid once to a word of its single signs, and each active set that holds grids
 * compares that word with its own. A set keeps m_words parallel to m_grids, one sign word per grid
 * at the same index, so every change to one vector must be made to the other. The words are not
 * saved but rebuilt on loading.
 */
#include "model/condition_gridsets.h"

#include "platform/archive.h"

namespace {

constexpr size_t kGridBytes = 64;

}  // namespace

// The index must be that of an existing grid; only RemoveGrid checks its range.
void CGridSet::SetGrid(int32_t i, const CGrid& grid) {
    m_grids[static_cast<size_t>(i)] = grid;
    m_words[static_cast<size_t>(i)] = grid.GetSignWord();
}

int32_t CGridSet::AddGrid(const CGrid& grid) {
    m_grids.push_back(grid);
    m_words.push_back(grid.GetSignWord());
    return GetGridCount() - 1;
}

void CGridSet::RemoveGrid(int32_t i) {
    if (i < 0 || i >= GetGridCount()) return;
    m_grids.erase(m_grids.begin() + i);
    m_words.erase(m_words.begin() + i);
}

void CGridSet::RemoveAllGrids() {
    m_grids.clear();
    m_words.clear();
}

void CGridSet::Reset() {
    RemoveAllGrids();
    m_minGood = 0;
    m_maxGood = GetNbMatch();
    m_mode = kAtLeastOne;
    m_minGrids = m_maxGrids = 0;
    m_active = 1;
}

// With five grids of which three lie within the good bounds, kAtLeastOne accepts, kEvery refuses,
// and kBetween accepts for min and max grids 2..4. A mode outside the enum, which a file can bring
// in, accepts everything.
bool CGridSet::IsAccepted(uint64_t singles) const {
    switch (m_mode) {
        case kAtLeastOne:
            for (uint64_t sets : m_words)
                if (IsWithinBounds(sets, singles)) return true;
            return false;
        case kEvery:
            for (uint64_t sets : m_words)
                if (!IsWithinBounds(sets, singles)) return false;
            return true;
        case kBetween: {
            int32_t j = 0;
            for (uint64_t sets : m_words)
                if (IsWithinBounds(sets, singles)) ++j;
            return j >= m_minGrids && j <= m_maxGrids;
        }
        default:
            return true;
    }
}

bool CGridSet::IsEqual(const CGridSet& other) const {
    if (GetGridCount() != other.GetGridCount() || m_minGood != other.m_minGood || m_maxGood != other.m_maxGood ||
        m_mode != other.m_mode || m_minGrids != other.m_minGrids || m_maxGrids != other.m_maxGrids ||
        m_active != other.m_active)
        return false;
    // Grids are compared by position, so the same grids in another order make the sets unequal.
    for (size_t i = 0; i < m_grids.size(); ++i)
        if (!m_grids[i].IsEqual(other.m_grids[i])) return false;
    return true;
}

void CGridSet::Serialize(CArchive& ar, int32_t /*version*/) {
    if (ar.IsStoring()) {
        ar << GetGridCount() << m_name << m_minGood << m_maxGood << m_mode << m_minGrids << m_maxGrids << m_active;
        for (CGrid& g : m_grids) g.Serialize(ar);
        return;
    }
    const int32_t count = ar.ReadInt32();
    ar >> m_name >> m_minGood >> m_maxGood >> m_mode >> m_minGrids >> m_maxGrids >> m_active;
    // The count is checked before the resize, so that a damaged one cannot ask for a huge
    // allocation.
    ar.CheckCount(count, kGridBytes);
    RemoveAllGrids();
    m_grids.resize(static_cast<size_t>(count));
    m_words.reserve(static_cast<size_t>(count));
    for (CGrid& g : m_grids) {
        g.Serialize(ar);
        m_words.push_back(g.GetSignWord());
    }
}

bool CConditionGridSets::IsAccepted(const CPackedGrid& grid) const {
    const uint64_t singles = SingleSignNibbles(grid.Word()) & PackedMatchMask(GetNbMatch());
    // A set without grids is skipped because kAtLeastOne would refuse every grid on it.
    for (const auto& set : m_items)
        if (set->IsActive() && set->GetGridCount() > 0 && !set->IsAccepted(singles)) return false;
    return true;
}

int32_t CConditionGridSets::AddSet() {
    auto set = std::make_unique<CGridSet>();
    // A fresh set has max good 0 and would accept only grids sharing no sign; Reset opens it to
    // the number of matches.
    set->Reset();
    return m_items.Add(std::move(set));
}

void CConditionGridSets::Reset() {
    for (const auto& set : m_items) set->Reset();
}

void CConditionGridSets::AdaptToMatchCount(int32_t /*otherNbMatch*/) {
    // At most n signs can be shared, so a higher minimum could never be met: going from 15 to 13
    // matches, 14 becomes 13 and 10 stays.
    const int32_t n = GetNbMatch();
    for (const auto& set : m_items)
        if (set->GetMinGood() > n) set->SetMinGood(n);
}
