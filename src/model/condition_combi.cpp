/*
 * Filters grids by looking up their counts of "1" and draws in a table of flags. The table is laid
 * out row by row so that a position can be computed instead of searched for, and the build order
 * and the index formula must therefore change together. Rebuilding clears the flags and switches
 * the filter off, while loading and copying replace rows, flags and switch as a whole.
 */
#include "model/condition_combi.h"

#include "platform/archive.h"

std::string CCombi1X2::GetText() const {
    return std::to_string(ones) + "-" + std::to_string(draws) + "-" + std::to_string(twos);
}

CConditionCombi1X2::CConditionCombi1X2() { BuildCombinations(); }

void CConditionCombi1X2::BuildCombinations() {
    const int32_t n = GetNbMatch();
    m_combinations.clear();
    m_combinations.reserve(static_cast<size_t>((n + 1) * (n + 2) / 2));
    // This order is what GetIndex relies on: with n = 16 the rows for 0 and 1 "1" take 17 + 16 =
    // 33 places, so (2, 3, 11) lies at 33 + 3 = 36.
    for (int32_t ones = 0; ones <= n; ++ones)
        for (int32_t draws = 0; draws <= n - ones; ++draws) m_combinations.push_back({ones, draws, n - ones - draws});
    m_allowed.assign(m_combinations.size(), 0);
    m_active = 0;
}

bool CConditionCombi1X2::IsAccepted(const CPackedGrid& grid) const {
    if (m_active == 0) return true;
    const int32_t n = GetNbMatch();
    // A match counts as "1" (or draw) when its sign set is exactly that sign.
    const uint64_t singles = SingleSignNibbles(grid.Word()) & PackedMatchMask(n);
    const int32_t ones = CountMatchBits(singles & 0x1111111111111111ULL);
    const int32_t draws = CountMatchBits((singles >> 1) & 0x1111111111111111ULL);
    // Only two counts are needed, since the third follows from n; ones + draws never exceeds n, so
    // the index stays inside a table built for n.
    const int32_t index = GetIndex(ones, draws, n);
    // A table loaded for another number of matches may be shorter than the index.
    return index < GetCount() && m_allowed[static_cast<size_t>(index)] != 0;
}

void CConditionCombi1X2::Serialize(CArchive& ar, int32_t /*version*/) {
    if (ar.IsStoring()) {
        ar << GetCount() << m_active;
        for (size_t i = 0; i < m_combinations.size(); ++i) {
            const CCombi1X2& c = m_combinations[i];
            ar << c.ones << c.draws << c.twos << m_allowed[i];
        }
        return;
    }
    // The file's table replaces the built one, whatever its length; a damaged file leaves
    // the condition as it was.
    const int32_t count = ar.ReadInt32();
    // A row is four int32 values, 16 bytes; the count is checked before it sizes the vectors.
    ar.CheckCount(count, 16, kMaxCombinations);
    const int32_t active = ar.ReadInt32();
    std::vector<CCombi1X2> combinations(static_cast<size_t>(count));
    std::vector<int32_t> allowed(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CCombi1X2& c = combinations[static_cast<size_t>(i)];
        ar >> c.ones >> c.draws >> c.twos >> allowed[static_cast<size_t>(i)];
    }
    m_combinations = std::move(combinations);
    m_allowed = std::move(allowed);
    m_active = active;
}

void CConditionCombi1X2::Assign(const CCondition& other) {
    const auto* o = dynamic_cast<const CConditionCombi1X2*>(&other);
    if (o == nullptr || o == this) return;
    BuildCombinations();
    m_combinations = o->m_combinations;
    m_allowed = o->m_allowed;
    m_active = o->m_active;
}

std::unique_ptr<CCondition> CConditionCombi1X2::Clone() const {
    auto c = std::make_unique<CConditionCombi1X2>();
    c->Assign(*this);
    return c;
}

bool CConditionCombi1X2::IsEqual(const CCondition& other) const {
    const auto* o = dynamic_cast<const CConditionCombi1X2*>(&other);
    // Flags are compared as stored, so a loaded 2 and a 1 differ although both allow the
    // combination.
    return o != nullptr && m_active == o->m_active && m_combinations == o->m_combinations && m_allowed == o->m_allowed;
}
