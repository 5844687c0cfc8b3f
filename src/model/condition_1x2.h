#pragma once
#include <cstdint>
#include <memory>

#include "model/condition.h"

// Bounds on twelve statistics of a single grid's sign sequence over the game's matches.
class CCondition1X2 : public CCondition {
public:
    static constexpr int kStatCount = 12;
    enum Statistic {
        STAT_NB_1, STAT_NB_N, STAT_NB_2,
        STAT_RUN_1, STAT_RUN_N, STAT_RUN_2,
        STAT_ALTERNATIONS, STAT_SYMMETRICAL, STAT_DIAGONALS,
        STAT_PAIRS, STAT_TRIPLES, STAT_QUADRUPLES,
    };

    CCondition1X2();

    // Every statistic within its current bounds. One pass over the grid, no allocation.
    bool IsAccepted(const CPackedGrid& grid) const override;
    // The twelve statistics, match by match. A match that holds no single sign counts for
    // no sign, breaks every run and every window, and equals only another such match.
    static void ComputeStatistics(const CPackedGrid& grid, int32_t out[kStatCount]);
    static void ComputeStatistics(const CPackedGrid& grid, int nbMatch, int32_t out[kStatCount]);
    static void ComputeDefaults(int nbMatch, int32_t min[kStatCount], int32_t max[kStatCount]);

    // New defaults for the current number of matches; the current bounds stay.
    void Reset() override;
    // Reset, then the current bounds become the defaults.
    void ResetToDefaults();
    void ResetAll() override { ResetToDefaults(); }
    void AdaptToMatchCount(int32_t otherNbMatch) override;

    void Serialize(CArchive& ar, int32_t version) override;
    void Assign(const CCondition& other) override;
    std::unique_ptr<CCondition> Clone() const override;
    bool IsEqual(const CCondition& other) const override;

    int32_t GetMin(int k) const { return m_min[k]; }
    int32_t GetMax(int k) const { return m_max[k]; }
    void SetMin(int k, int32_t v) { m_min[k] = v; }
    void SetMax(int k, int32_t v) { m_max[k] = v; }
    int32_t GetDefaultMin(int k) const { return m_defaultMin[k]; }
    int32_t GetDefaultMax(int k) const { return m_defaultMax[k]; }

    // How many statistics a file of this version stores per block.
    static int StoredStatCount(int32_t version);

private:
    bool IsWithinBounds(const int32_t stats[kStatCount]) const;

    int32_t m_min[kStatCount];
    int32_t m_max[kStatCount];
    int32_t m_defaultMin[kStatCount];
    int32_t m_defaultMax[kStatCount];
};
