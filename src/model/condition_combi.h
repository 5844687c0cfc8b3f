#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/condition.h"
#include "model/grid.h"

// One combination: how many "1", draws and "2" a grid has (their sum is the number of matches).
struct CCombi1X2 {
    int32_t ones = 0;
    int32_t draws = 0;
    int32_t twos = 0;

    std::string GetText() const;
    bool operator==(const CCombi1X2&) const = default;
};

// Lets through only the grids whose counts of "1", draws and "2" form an allowed combination.
// For n matches the table holds the (n + 1)(n + 2) / 2 combinations, ones = 0..n and for each
// draws = 0..n - ones.
class CConditionCombi1X2 : public CCondition {
public:
    // Room for any table a save file may hold (16 matches need 153).
    static constexpr int32_t kMaxCombinations = 272;

    CConditionCombi1X2();

    bool IsAccepted(const CPackedGrid& grid) const override;
    void Serialize(CArchive& ar, int32_t version) override;
    void Assign(const CCondition& other) override;
    std::unique_ptr<CCondition> Clone() const override;
    bool IsEqual(const CCondition& other) const override;

    void ResetAll() override { BuildCombinations(); }
    void AdaptToMatchCount(int32_t /*otherNbMatch*/) override { BuildCombinations(); }
    // The table of the current number of matches, nothing allowed, inactive.
    void BuildCombinations();

    // Where the combination (ones, draws) of n matches lies in the table.
    static int32_t GetIndex(int32_t ones, int32_t draws, int32_t n) {
        return ones * (n + 1) - ones * (ones - 1) / 2 + draws;
    }

    int32_t GetCount() const { return static_cast<int32_t>(m_combinations.size()); }
    const CCombi1X2& GetCombination(int32_t i) const { return m_combinations[static_cast<size_t>(i)]; }
    bool IsAllowed(int32_t i) const { return m_allowed[static_cast<size_t>(i)] != 0; }
    void SetAllowed(int32_t i, bool allowed) { m_allowed[static_cast<size_t>(i)] = allowed ? 1 : 0; }
    bool IsActive() const { return m_active != 0; }
    void SetActive(bool active) { m_active = active ? 1 : 0; }

private:
    std::vector<CCombi1X2> m_combinations;
    std::vector<int32_t> m_allowed;  // file flags as read, 0 = not allowed
    int32_t m_active = 0;
};
