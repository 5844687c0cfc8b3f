#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/concours_players.h"
#include "model/condition.h"

class CGridInfo;

// Bounds on how the contest players of the draw would do if a grid were the result: how
// many have exactly, or at least, N, N-1, N-2 and N-3 good results, and their mean.
class CConditionConcoursLF : public CCondition {
public:
    static constexpr int kRanks = 4;
    // Which of a rank's four bounds.
    enum Bound { EXACT_MIN, EXACT_MAX, AT_LEAST_MIN, AT_LEAST_MAX, kBounds };

    CConditionConcoursLF();

    bool IsAccepted(const CPackedGrid& grid) const override;
    // Counts from 0 to the number of players, mean from 0.01 to the number of matches less
    // 0.01, every switch off.
    void ResetAll() override;
    void AdaptToMatchCount(int32_t otherNbMatch) override;
    void Serialize(CArchive& ar, int32_t version) override;
    void Assign(const CCondition& other) override;
    std::unique_ptr<CCondition> Clone() const override;
    // Bounds, switches and players; not the date.
    bool IsEqual(const CCondition& other) const override;

    // Takes the record's players and download date; an inactive condition also gets bounds
    // for the new number of players. TRUE when the players changed.
    bool UpdatePlayers(const CGridInfo& record);
    void UpdateActive();
    bool IsActive() const { return m_active != 0; }
    std::string GetDownloadDate() const { return m_date; }
    const CConcoursPlayers& GetPlayers() const { return m_players; }

    // rank 0..3 for N .. N-3 good results.
    int32_t GetBound(int rank, Bound b) const { return m_bounds[static_cast<size_t>(b)][static_cast<size_t>(rank)]; }
    void SetBound(int rank, Bound b, int32_t v) { m_bounds[static_cast<size_t>(b)][static_cast<size_t>(rank)] = v; }
    bool GetSwitch(int rank, Bound b) const { return m_switches[static_cast<size_t>(b)][static_cast<size_t>(rank)] != 0; }
    // The caller calls UpdateActive once its switches are set.
    void SetSwitch(int rank, Bound b, bool on) { m_switches[static_cast<size_t>(b)][static_cast<size_t>(rank)] = on ? 1 : 0; }
    double GetMeanMin() const { return m_meanMin; }
    double GetMeanMax() const { return m_meanMax; }
    void SetMeanMin(double v) { m_meanMin = v; }
    void SetMeanMax(double v) { m_meanMax = v; }
    bool GetMeanMinSwitch() const { return m_meanMinSwitch != 0; }
    bool GetMeanMaxSwitch() const { return m_meanMaxSwitch != 0; }
    void SetMeanMinSwitch(bool on) { m_meanMinSwitch = on ? 1 : 0; }
    void SetMeanMaxSwitch(bool on) { m_meanMaxSwitch = on ? 1 : 0; }

private:
    void ResetBounds(int32_t nbMatch);

    CConcoursPlayers m_players;
    std::string m_date;
    // [bound][rank].
    std::array<std::array<int32_t, kRanks>, kBounds> m_bounds{};
    std::array<std::array<int32_t, kRanks>, kBounds> m_switches{};
    double m_meanMin = 0;
    double m_meanMax = 0;
    int32_t m_meanMinSwitch = 0;
    int32_t m_meanMaxSwitch = 0;
    int32_t m_active = 0;
};
