/*
 * Scores a candidate grid against the stored contest players and refuses it when a switched-on
 * limit on the resulting counts or mean is broken. Players arrive through UpdatePlayers or a save
 * file, and IsAccepted has them counted afresh for each grid. Filtering hangs on a cached active
 * flag derived from the switches, so UpdateActive must run after switches change and before grids
 * are tested.
 */
#include "model/condition_concours.h"

#include "model/grid_info.h"
#include "platform/archive.h"

CConditionConcoursLF::CConditionConcoursLF() { ResetAll(); }

void CConditionConcoursLF::ResetAll() { ResetBounds(GetNbMatch()); }

void CConditionConcoursLF::AdaptToMatchCount(int32_t /*otherNbMatch*/) { ResetAll(); }

// Takes the upper count from the players held now, so new players must be assigned first. For 14
// matches the mean range becomes 0.01 to 13.99.
void CConditionConcoursLF::ResetBounds(int32_t nbMatch) {
    const int32_t players = m_players.GetCount();
    m_bounds[EXACT_MIN].fill(0);
    m_bounds[EXACT_MAX].fill(players);
    m_bounds[AT_LEAST_MIN].fill(0);
    m_bounds[AT_LEAST_MAX].fill(players);
    for (auto& block : m_switches) block.fill(0);
    m_meanMin = 0.01;
    m_meanMax = nbMatch - 0.01;
    m_meanMinSwitch = 0;
    m_meanMaxSwitch = 0;
    UpdateActive();
}

void CConditionConcoursLF::UpdateActive() {
    bool any = m_meanMinSwitch != 0 || m_meanMaxSwitch != 0;
    for (const auto& block : m_switches)
        for (const int32_t s : block) any = any || s != 0;
    m_active = any ? 1 : 0;
}

bool CConditionConcoursLF::UpdatePlayers(const CGridInfo& record) {
    // Compared before the assignment below, which would otherwise make the two lists equal. A new
    // date alone does not count as a change.
    const bool changed = !m_players.IsEqual(record.GetPlayers());
    m_players.Assign(record.GetPlayers());
    m_date = record.GetDownloadDate();
    // Bounds the user set stay; unused ones follow the new number of players.
    if (!IsActive()) ResetAll();
    return changed;
}

bool CConditionConcoursLF::IsAccepted(const CPackedGrid& grid) const {
    if (!IsActive()) return true;
    const int n = GetNbMatch();
    CConcoursPlayers::Counts counts;
    m_players.CountGoodResults(grid, n, counts);
    for (int r = 0; r < kRanks; ++r) {
        const int good = n - r;
        // With 2 matches, rank 3 would give -1, which as a size_t would index far outside the
        // counts.
        if (good < 0) break;
        const int32_t exact = counts.exact[static_cast<size_t>(good)];
        const int32_t atLeast = counts.atLeast[static_cast<size_t>(good)];
        // Limits are inclusive: an exact minimum of 2 refuses 0 and 1 but passes 2.
        if (GetSwitch(r, EXACT_MIN) && exact < GetBound(r, EXACT_MIN)) return false;
        if (GetSwitch(r, EXACT_MAX) && exact > GetBound(r, EXACT_MAX)) return false;
        if (GetSwitch(r, AT_LEAST_MIN) && atLeast < GetBound(r, AT_LEAST_MIN)) return false;
        if (GetSwitch(r, AT_LEAST_MAX) && atLeast > GetBound(r, AT_LEAST_MAX)) return false;
    }
    if (GetMeanMinSwitch() && counts.mean < m_meanMin) return false;
    if (GetMeanMaxSwitch() && counts.mean > m_meanMax) return false;
    return true;
}

void CConditionConcoursLF::Serialize(CArchive& ar, int32_t version) {
    if (version < 7) return;
    if (ar.IsStoring()) {
        // The file runs rank by rank, four bounds then four switches, although memory groups them
        // by bound. The loading loop must keep the same order.
        for (size_t r = 0; r < kRanks; ++r) {
            for (const auto& block : m_bounds) ar << block[r];
            for (const auto& block : m_switches) ar << block[r];
        }
        ar << m_meanMin << m_meanMax << m_meanMinSwitch << m_meanMaxSwitch << m_date;
        m_players.Serialize(ar);
        return;
    }
    // Read aside: a damaged file leaves the condition as it was.
    CConditionConcoursLF read;
    for (size_t r = 0; r < kRanks; ++r) {
        for (auto& block : read.m_bounds) ar >> block[r];
        for (auto& block : read.m_switches) ar >> block[r];
    }
    ar >> read.m_meanMin >> read.m_meanMax >> read.m_meanMinSwitch >> read.m_meanMaxSwitch >> read.m_date;
    // The active flag is not stored, so it is derived again from the switches just read.
    read.UpdateActive();
    read.m_players.Serialize(ar);
    Assign(read);
}

void CConditionConcoursLF::Assign(const CCondition& other) {
    const auto* o = dynamic_cast<const CConditionConcoursLF*>(&other);
    // An object of another type, or this one itself, leaves everything unchanged.
    if (o == nullptr || o == this) return;
    m_bounds = o->m_bounds;
    m_switches = o->m_switches;
    m_meanMin = o->m_meanMin;
    m_meanMax = o->m_meanMax;
    m_meanMinSwitch = o->m_meanMinSwitch;
    m_meanMaxSwitch = o->m_meanMaxSwitch;
    m_date = o->m_date;
    m_players.Assign(o->m_players);
    UpdateActive();
}

std::unique_ptr<CCondition> CConditionConcoursLF::Clone() const {
    auto clone = std::make_unique<CConditionConcoursLF>();
    clone->Assign(*this);
    return clone;
}

bool CConditionConcoursLF::IsEqual(const CCondition& other) const {
    const auto* o = dynamic_cast<const CConditionConcoursLF*>(&other);
    return o != nullptr && m_bounds == o->m_bounds && m_switches == o->m_switches && m_meanMin == o->m_meanMin &&
           m_meanMax == o->m_meanMax && m_meanMinSwitch == o->m_meanMinSwitch &&
           m_meanMaxSwitch == o->m_meanMaxSwitch && m_players.IsEqual(o->m_players);
}
