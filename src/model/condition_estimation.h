#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/condition.h"
#include "model/repartition.h"
#include "model/winnings_estimator.h"

class CGridInfo;

// Bounds on the estimated payout of ranks 1 to 4 that a grid would earn if it were the
// result, from the public's distribution of a downloaded draw. Without a distribution
// (amount -1) every grid passes.
class CConditionEstimation : public CCondition {
public:
    static constexpr int kRanks = 4;
    static constexpr uint32_t kDefaultMin = 1;
    static constexpr uint32_t kDefaultMax = 100000;

    CConditionEstimation();

    bool IsAccepted(const CPackedGrid& grid) const override;
    // Every rank back to 1 .. 100000 with its switches off; the distribution stays.
    void ResetAll() override;
    void AdaptToMatchCount(int32_t) override { ResetAll(); }
    // Written from file version 7 on: per rank its five values, then the distribution, the
    // date and the amount, so those three appear four times and the last read stands.
    void Serialize(CArchive& ar, int32_t version) override;
    void Assign(const CCondition& other) override;
    std::unique_ptr<CCondition> Clone() const override;
    // The bounds and switches, and what the estimates come from: another distribution,
    // amount or date can refuse other grids under the same bounds.
    bool IsEqual(const CCondition& other) const override;
    // The twenty bounds and switches only.
    bool HasSameBounds(const CConditionEstimation& other) const;

    // Takes the record's distribution, download date and first-rank amount; TRUE when the
    // distribution or the amount changed.
    bool UpdateDistribution(const CGridInfo& record);
    bool IsActive() const;

    // rank 0..3 for ranks 1..4.
    uint32_t GetMinAmount(int rank) const { return m_min[static_cast<size_t>(rank)]; }
    uint32_t GetMaxAmount(int rank) const { return m_max[static_cast<size_t>(rank)]; }
    bool GetMinSwitch(int rank) const { return m_minSwitch[static_cast<size_t>(rank)] != 0; }
    bool GetMaxSwitch(int rank) const { return m_maxSwitch[static_cast<size_t>(rank)] != 0; }
    bool GetNoneSwitch(int rank) const { return m_noneSwitch[static_cast<size_t>(rank)] != 0; }
    void SetMinAmount(int rank, uint32_t v) { m_min[static_cast<size_t>(rank)] = v; }
    void SetMaxAmount(int rank, uint32_t v) { m_max[static_cast<size_t>(rank)] = v; }
    void SetMinSwitch(int rank, bool on) { m_minSwitch[static_cast<size_t>(rank)] = on ? 1 : 0; }
    void SetMaxSwitch(int rank, bool on) { m_maxSwitch[static_cast<size_t>(rank)] = on ? 1 : 0; }
    void SetNoneSwitch(int rank, bool on) { m_noneSwitch[static_cast<size_t>(rank)] = on ? 1 : 0; }

    const CRepartition& GetRepartition() const { return m_repartition; }
    int32_t GetAmount() const { return m_amount; }
    const std::string& GetDate() const { return m_date; }
    const CWinningsEstimator& GetEstimator() const { return m_estimator; }

private:
    void UpdateEstimator();

    CRepartition m_repartition;
    int32_t m_amount = -1;
    std::string m_date;
    std::array<uint32_t, kRanks> m_min{};
    std::array<uint32_t, kRanks> m_max{};
    std::array<int32_t, kRanks> m_minSwitch{};
    std::array<int32_t, kRanks> m_maxSwitch{};
    std::array<int32_t, kRanks> m_noneSwitch{};
    // Built on the distribution and the amount whenever they change, not per grid.
    CWinningsEstimator m_estimator;
};
