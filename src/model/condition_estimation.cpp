/*
 * Filters grids by the payouts an estimator predicts for four ranks. The estimator holds its own
 * settings, taken from the distribution and the amount, so the paths here that replace either one
 * finish with UpdateEstimator. IsAccepted then only reads the estimates and compares them with the
 * switched-on limits.
 */
#include "model/condition_estimation.h"

#include "model/grid_info.h"
#include "platform/archive.h"

CConditionEstimation::CConditionEstimation() {
    // ResetAll touches limits and switches only, so the estimator needs its own first feed, here
    // with the amount still at -1.
    ResetAll();
    UpdateEstimator();
}

void CConditionEstimation::ResetAll() {
    m_min.fill(kDefaultMin);
    m_max.fill(kDefaultMax);
    m_minSwitch.fill(0);
    m_maxSwitch.fill(0);
    m_noneSwitch.fill(0);
}

// IsAccepted does not ask this; with no switch on, its tests simply all fall through to true.
bool CConditionEstimation::IsActive() const {
    for (int r = 0; r < kRanks; ++r)
        if (GetMinSwitch(r) || GetMaxSwitch(r) || GetNoneSwitch(r)) return true;
    return false;
}

void CConditionEstimation::UpdateEstimator() {
    m_estimator.SetRepartition(m_repartition);
    m_estimator.SetAmount(m_amount);
}

bool CConditionEstimation::UpdateDistribution(const CGridInfo& record) {
    const CRepartition repartition = record.GetRepartition(false);
    // Must precede the assignments below, or old and new would compare equal. The date is taken
    // over but does not affect the result.
    const bool changed = !repartition.IsEqual(m_repartition) || record.GetFirstRank() != m_amount;
    m_repartition = repartition;
    m_date = record.GetDownloadDate();
    m_amount = record.GetFirstRank();
    UpdateEstimator();
    return changed;
}

bool CConditionEstimation::IsAccepted(const CPackedGrid& grid) const {
    if (m_amount == -1) return true;
    CWinningsEstimator::CEstimates e;
    m_estimator.Estimate(grid, e);
    // -1 at ranks 1 and 2: nobody else would win, so the grid takes the whole rank.
    for (int r = 0; r < 2; ++r) {
        const double v = e[static_cast<size_t>(r)];
        // This switch demands -1 and overrides the rank's minimum and maximum, which are then not
        // looked at.
        if (GetNoneSwitch(r)) {
            if (v != -1) return false;
            continue;
        }
        // -1 acts as an unlimited payout: it meets a minimum of 1000, where 500 fails, but breaks
        // even a maximum of 100000.
        if (GetMinSwitch(r) && v != -1 && v < GetMinAmount(r)) return false;
        if (GetMaxSwitch(r) && (v == -1 || v > GetMaxAmount(r))) return false;
    }
    // A game of 7 matches has no rank 3 or 4.
    if (GetNbMatch() == 7) return true;
    // These ranks have no special case for -1; estimates are compared as plain numbers, limits
    // included.
    for (int r = 2; r < kRanks; ++r) {
        const double v = e[static_cast<size_t>(r)];
        if (GetMinSwitch(r) && v < GetMinAmount(r)) return false;
        if (GetMaxSwitch(r) && v > GetMaxAmount(r)) return false;
    }
    return true;
}

void CConditionEstimation::Serialize(CArchive& ar, int32_t version) {
    if (version < 7) return;
    if (ar.IsStoring()) {
        // The distribution, date and amount belong inside the loop: moving them out would shift
        // every later value for the loading loop, which expects the same layout.
        for (size_t r = 0; r < kRanks; ++r) {
            ar << m_min[r] << m_max[r] << m_minSwitch[r] << m_maxSwitch[r] << m_noneSwitch[r];
            m_repartition.Serialize(ar);
            ar << m_date << m_amount;
        }
        return;
    }
    // Read aside: a damaged file leaves the condition as it was.
    CConditionEstimation read;
    for (size_t r = 0; r < kRanks; ++r) {
        ar >> read.m_min[r] >> read.m_max[r] >> read.m_minSwitch[r] >> read.m_maxSwitch[r] >> read.m_noneSwitch[r];
        read.m_repartition.Serialize(ar);
        ar >> read.m_date >> read.m_amount;
    }
    // Assign also feeds the estimator, which reading the fields alone does not do.
    Assign(read);
}

void CConditionEstimation::Assign(const CCondition& other) {
    const auto* o = dynamic_cast<const CConditionEstimation*>(&other);
    if (o == nullptr || o == this) return;
    m_repartition = o->m_repartition;
    m_date = o->m_date;
    m_amount = o->m_amount;
    m_min = o->m_min;
    m_max = o->m_max;
    m_minSwitch = o->m_minSwitch;
    m_maxSwitch = o->m_maxSwitch;
    m_noneSwitch = o->m_noneSwitch;
    UpdateEstimator();
}

std::unique_ptr<CCondition> CConditionEstimation::Clone() const {
    auto clone = std::make_unique<CConditionEstimation>();
    clone->Assign(*this);
    return clone;
}

bool CConditionEstimation::HasSameBounds(const CConditionEstimation& other) const {
    return m_min == other.m_min && m_max == other.m_max && m_minSwitch == other.m_minSwitch &&
           m_maxSwitch == other.m_maxSwitch && m_noneSwitch == other.m_noneSwitch;
}

bool CConditionEstimation::IsEqual(const CCondition& other) const {
    const auto* o = dynamic_cast<const CConditionEstimation*>(&other);
    // The estimator is left out because it follows from the distribution and amount compared here.
    return o != nullptr && HasSameBounds(*o) && m_amount == o->m_amount && m_date == o->m_date &&
           m_repartition.IsEqual(o->m_repartition);
}
